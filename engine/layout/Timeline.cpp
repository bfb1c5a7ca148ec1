/*
 * Plays a parsed timeline on a node. Each step advance() moves the frame, wraps or ends it at the
 * current range, and calls apply(), which resolves the track paths to nodes and sets the sampled
 * values on them. play() and gotoFrameAndPause() choose range and frame and may be called before
 * the timeline runs; start() then shows that frame. The parsed data is shared and never changed,
 * while frame, range and resolved nodes belong to each Timeline.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {
// One shared instance stands in for null data, so data_ can be dereferenced without a check.
const std::shared_ptr<const TimelineData>& emptyData() {
    static const std::shared_ptr<const TimelineData> empty = std::make_shared<TimelineData>();
    return empty;
}

Node* search(Node* root, const std::vector<std::string>& segments) {
    Node* at = root;
    for (const auto& name : segments) {
        at = at->childNamed(name);
        if (!at) return nullptr;
    }
    return at;
}

// The node still sits at these names below root.
bool stillAt(const Node* node, const Node* root, const std::vector<std::string>& segments) {
    // Walks up from the node, matching names from last to first. A rename, a removal or a move
    // anywhere along the path makes this fail and leads to a new search.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!node || node->name() != *it) return false;
        node = node->parent();
    }
    return node == root;
}

unsigned char channel(double v) {
    // Clamped before narrowing, because 256 would wrap to 0 in an unsigned char.
    return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
}

void applyTrack(Node& node, const Track& track, double frame) {
    const SampledValue v = sampleTrack(track, frame);
    const auto& n = v.numbers;
    switch (track.property) {
        case TrackProperty::Position:
            node.setPosition(n[0], n[1]);
            break;
        case TrackProperty::Scale:
            node.setScale(n[0], n[1]);
            break;
        case TrackProperty::Rotation:
            node.setRotation(n[0]);
            break;
        case TrackProperty::Opacity:
            node.setOpacity(static_cast<int>(std::lround(n[0])));
            break;
        case TrackProperty::Color:
            node.setColor({channel(n[0]), channel(n[1]), channel(n[2])});
            break;
        case TrackProperty::Visible:
            node.setVisible(n[0] >= 0.5);
            break;
        case TrackProperty::Texture:
            // Only sprites show a picture; setting it only on change keeps the
            // texture cache out of every step.
            if (auto* sprite = dynamic_cast<Sprite*>(&node); sprite && v.text && sprite->textureName() != *v.text)
                sprite->setTexture(*v.text);
            break;
    }
}
}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new Timeline(std::move(data));
    timeline->autorelease();
    return timeline;
}

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(data ? std::move(data) : emptyData()) {
    rangeEnd_ = data_->duration;
    std::map<std::vector<std::string>, std::size_t> known;
    for (const auto& track : data_->tracks) {
        // Tracks with equal paths share one entry: paths a, a, b give pathOfTrack_ {0, 0, 1}. The
        // stored segment pointers stay valid because data_ keeps the tracks alive.
        auto [it, added] = known.emplace(track.segments, paths_.size());
        if (added) paths_.push_back({&track.segments, nullptr});
        pathOfTrack_.push_back(it->second);
    }
}

Node* Timeline::resolve(ResolvedPath& path) {
    // The target itself is never held: it holds this timeline.
    if (path.segments->empty()) return target_;
    if (path.node && stillAt(path.node.get(), target_, *path.segments)) return path.node.get();
    // Paths that do not resolve are searched again next time: the node may
    // be added later.
    path.node = search(target_, *path.segments);
    return path.node.get();
}

void Timeline::start(Node* target) {
    Action::start(target);
    // If no frame was chosen, the node keeps its own look until playback begins.
    if (positioned_) apply();
}

double Timeline::advance(double dt) {
    if (stopped_ || !playing_) return 0;
    frame_ += dt * data_->fps;
    if (frame_ >= rangeEnd_ - kTimeTolerance) {
        // For range 10 to 30, frame 75 is 65 past the start, and 65 mod 20 leaves 5, so play goes
        // on at 15. An empty range must not come here, as fmod by 0 gives NaN; it stops instead.
        if (looping_ && rangeEnd_ > rangeStart_) {
            const double span = rangeEnd_ - rangeStart_;
            double into = std::fmod(frame_ - rangeStart_, span);
            if (into > span - kTimeTolerance) into = 0;  // landed on the end: that is the start again
            frame_ = rangeStart_ + into;
        } else {
            frame_ = rangeEnd_;
            playing_ = false;
        }
    }
    apply();
    return 0;
}

void Timeline::gotoFrameAndPause(int frame) {
    frame_ = frame;
    playing_ = false;
    looping_ = false;
    animation_.clear();
    // Back to the whole timeline, so a later resume() is not bound by the animation just left.
    rangeStart_ = 0;
    rangeEnd_ = data_->duration;
    positioned_ = true;
    apply();
}

void Timeline::play(const std::string& name, bool loop) {
    const AnimationRange* range = data_->animation(name);
    if (!range) {
        logAssetProblem("timeline of \"" + data_->file + "\" has no animation \"" + name + "\"");
        return;
    }
    animation_ = range->name;
    rangeStart_ = range->start;
    rangeEnd_ = range->end;
    frame_ = range->start;
    looping_ = loop;
    playing_ = true;
    positioned_ = true;
    apply();
}

void Timeline::stop() {
    Action::stop();
    // Otherwise a stopped timeline that someone still holds would keep these nodes alive.
    for (auto& path : paths_) path.node = nullptr;
}

void Timeline::pause() {
    playing_ = false;
}

void Timeline::resume() {
    if (playing_) return;
    if (!looping_ && frame_ >= rangeEnd_ - kTimeTolerance) return;  // nothing left to play
    playing_ = true;
    positioned_ = true;
}

int Timeline::currentFrame() const {
    return static_cast<int>(std::floor(frame_ + kTimeTolerance));
}

bool Timeline::hasAnimation(const std::string& name) const {
    return data_->animation(name) != nullptr;
}

void Timeline::apply() {
    // A stopped timeline may outlive its node (someone kept a pointer).
    if (!target_ || stopped_) return;
    // A member, so its storage is reused from step to step. The raw pointers are backed by the
    // references in paths_, except for the target itself.
    std::vector<Node*>& nodes = resolvedNow_;
    nodes.resize(paths_.size());
    for (std::size_t i = 0; i < paths_.size(); ++i) nodes[i] = resolve(paths_[i]);
    const auto& tracks = data_->tracks;
    // Tracks apply in file order, so of two that set the same property on one node the later wins.
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (Node* node = nodes[pathOfTrack_[i]]) applyTrack(*node, tracks[i], frame_);
}

Timeline* timelineOf(const Node* node) {
    if (!node) return nullptr;
    const auto& actions = node->actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        if (auto* timeline = dynamic_cast<Timeline*>(it->get()); timeline && !timeline->isStopped()) return timeline;
    return nullptr;
}

}  // namespace engine

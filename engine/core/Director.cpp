/*
 * Drives a run of the game in fixed steps, so the same input and seed meet the same clock. Each
 * step passes through the queue, input, scheduler, scene switch, drawing and captures, and a call
 * to end() from one phase makes the later ones skip. A switch keeps two entered scenes alive at
 * once, with event dispatch disabled, until its time has passed and the outgoing scene is torn
 * down. Drawing flattens the scene tree into a sorted list, then lays the switch's black over it.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawPosition.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Fonts.h"
#include "engine/services/Host.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"
#include "engine/services/WebPages.h"

namespace engine {

// These are defined here because the header only forward-declares the service classes, and
// destroying or moving a unique_ptr member needs the complete type.
Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

namespace {
// Holds the single director in a pointer rather than as a plain static object, so reset() can
// destroy it and the next instance() call builds a new one.
std::unique_ptr<Director>& slot() {
    static std::unique_ptr<Director> director;
    return director;
}
}  // namespace

Director& Director::instance() {
    auto& s = slot();
    if (!s) s.reset(new Director());
    return *s;
}

void Director::reset() {
    auto& s = slot();
    if (!s) return;
    s.reset();
    // The destructor drains the pool too, but before its listeners, services and other members go.
    // This drain takes whatever was autoreleased after that.
    AutoreleasePool::instance().drain();
    engineRandom().reseed();  // headless runs repeat exactly
}

Director::Director() {
    static long made = 0;
    serial_ = ++made;
    trace_.setClock([this] { return time_; }, [this] { return frame_; });
}

Director::~Director() {
    // Scenes go first, while the scheduler and dispatcher still exist.
    if (incoming_) {
        // An incoming scene has already had onEnter from replaceScene, so it is owed onExit and
        // cleanup just like the running one.
        incoming_->onExit();
        incoming_->cleanup();
        incoming_ = nullptr;
    }
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_ = nullptr;
    }
    AutoreleasePool::instance().drain();
    dispatcher_.removeAllListeners();
    if (services_.settings) services_.settings->flushIfChanged();
    services_.http.reset();  // joins transfers before the queue goes
    // Last: no scene, listener or transfer is left that could reach it.
    application_.reset();
}

void Director::setApplication(std::unique_ptr<Application> application) {
    application_ = std::move(application);
}

void Director::installServices(Services services) {
    // Only the services present are taken over; a null member leaves the current one in place.
    // Replacing a service destroys the old one, so references obtained earlier from audio(),
    // settings() and the like must not be kept across this call.
    if (services.audio) services_.audio = std::move(services.audio);
    if (services.settings) services_.settings = std::move(services.settings);
    if (services.http) services_.http = std::move(services.http);
    if (services.host) services_.host = std::move(services.host);
    if (services.urls) services_.urls = std::move(services.urls);
    if (services.fonts) services_.fonts = std::move(services.fonts);
    if (services.webPages) services_.webPages = std::move(services.webPages);
}

AudioPlayer& Director::audio() {
    if (!services_.audio) services_.audio = std::make_unique<AudioPlayer>(nullptr, trace_);
    return *services_.audio;
}
SettingsStore& Director::settings() {
    if (!services_.settings) services_.settings = std::make_unique<SettingsStore>(nullptr, trace_);
    return *services_.settings;
}
HttpClient& Director::http() {
    if (!services_.http) services_.http = std::make_unique<HttpClient>(nullptr, mainQueue_, trace_);
    return *services_.http;
}
HostBridge& Director::host() {
    if (!services_.host) services_.host = std::make_unique<HostBridge>(nullptr, trace_);
    return *services_.host;
}
UrlOpener& Director::urls() {
    if (!services_.urls) services_.urls = std::make_unique<UrlOpener>(nullptr, trace_);
    return *services_.urls;
}
FontBackend& Director::fonts() {
    if (!services_.fonts) services_.fonts = std::make_unique<NullFontBackend>();
    return *services_.fonts;
}

WebPages& Director::webPages() {
    if (!services_.webPages) services_.webPages = std::make_unique<WebPages>(nullptr);
    return *services_.webPages;
}

// --- clock --------------------------------------------------------------------------
void Director::step() {
    // While stopped, frame and time stand still, and queued tasks, input and captures wait for the
    // next active step.
    if (!animating_ || ended_) return;
    ++frame_;
    // Multiplied from the frame count rather than summed, so rounding errors do not build up over
    // a long run.
    time_ = frame_ * interval_;
    // Any phase may end the game; the rest of the step is skipped then, so
    // nothing that follows the end reaches the host, the store or the screen:
    // the flush below is all that is left.
    mainQueue_.drain();
    if (!ended_) dispatchInput();
    if (!ended_) scheduler_.step(interval_, frame_);
    if (!ended_) stepSwitch(interval_);
    if (!ended_ && renderer_ && (renderEveryFrame_ || !captures_.empty())) render();
    if (!ended_ && !captures_.empty()) {
        auto captures = std::move(captures_);
        // A moved-from vector is only guaranteed to be in a valid state, so it is emptied
        // explicitly.
        captures_.clear();
        // One read serves every pending capture. Without a renderer the image is empty and each
        // capture reports ok as false.
        Image frame = renderer_ ? renderer_->readPixels() : Image{};
        for (auto& c : captures) {
            std::string path = c.path;
            if (!std::filesystem::path(path).is_absolute()) path = files_.writablePath() + path;
            bool ok = !frame.empty() && savePng(frame, path);
            if (!ok) log(LogLevel::Warning, "capture", "could not save the screen to " + path);
            trace_.emit("capture", {{"file", path}, {"ok", ok}});
            auto done = std::move(c.done);
            // Posted rather than called, so done runs in the queue phase of the next step. A
            // capture it requests is then served by that same step.
            mainQueue_.post([done, ok, path] {
                if (done) done(ok, path);
            });
        }
    }
    if (services_.settings) services_.settings->flushIfChanged();
    AutoreleasePool::instance().drain();
}

void Director::advance(double seconds) {
    // Rounds to the nearest whole step: at 1/30 s, 1 second gives 30 steps, 0.04 gives 1 and 0.01
    // gives none. With the animation stopped the loop still counts, but no virtual time passes.
    const long steps = std::lround(seconds / interval_);
    for (long i = 0; i < steps && !ended_; ++i) step();
}

// --- input --------------------------------------------------------------------------
void Director::dispatchInput() {
    long droppedFingers = 0;
    while (!input_.empty() && !ended_) {
        // Copied and removed before dispatch, because a handler may queue more input. Such events
        // are handled in this same loop, which runs until the queue is empty.
        InputEvent e = input_.front();
        input_.pop_front();
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::TouchBegan: {
                Touch t;
                t.id = e.touchId;
                t.viewLocation = t.viewPrevious = t.viewStart = e.viewPoint;
                t.designLocation = t.designPrevious = t.designStart = viewToDesign(e.viewPoint);
                // A repeated press replaces the entry with the same id. Doing this before the
                // limit check matters: with 20 fingers held, pressing one of them again leaves 19,
                // so it is accepted.
                std::erase_if(touches_, [&](auto& o) { return o.id == e.touchId; });
                // Fingers beyond any hand's are dropped whole: their moves and
                // releases find no press and are ignored too.
                if (touches_.size() >= kMostFingers) {
                    ++droppedFingers;
                    break;
                }
                touches_.push_back(t);
                dispatcher_.dispatchTouch(TouchPhase::Began, touches_.back());
                break;
            }
            case K::TouchMoved:
            case K::TouchEnded:
            case K::TouchCancelled: {
                auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& o) { return o.id == e.touchId; });
                if (it == touches_.end()) break;  // a move or release without a press: ignored
                // The previous position is the one from this finger's last event, not from the
                // last step, so several moves in one step each carry their own distance.
                it->viewPrevious = it->viewLocation;
                it->designPrevious = it->designLocation;
                it->viewLocation = e.viewPoint;
                it->designLocation = viewToDesign(e.viewPoint);
                // The handler gets a copy, and a lifted finger leaves the list first. The touch
                // therefore stays valid even if the handler switches scenes at once, which clears
                // the list.
                Touch t = *it;
                if (e.kind != K::TouchMoved) touches_.erase(it);
                dispatcher_.dispatchTouch(e.kind == K::TouchMoved   ? TouchPhase::Moved
                                          : e.kind == K::TouchEnded ? TouchPhase::Ended
                                                                    : TouchPhase::Cancelled,
                                          t);
                break;
            }
            case K::KeyPressed:
                dispatcher_.dispatchKeyPressed(e.key);
                break;
            case K::KeyReleased:
                dispatcher_.dispatchKeyReleased(e.key);
                break;
            case K::Acceleration:
                dispatcher_.dispatchAcceleration(e.acceleration);
                break;
        }
    }
    if (droppedFingers > 0)
        log(LogLevel::Warning, "input",
            std::to_string(droppedFingers) + " finger(s) beyond the " + std::to_string(kMostFingers) +
                " held at once were dropped");
}

// --- scenes ---------------------------------------------------------------------------
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene, 0);
        return;
    }
    // The first scene has nothing to fade from, so it becomes the running scene and gets both
    // enter calls straight away.
    running_ = scene;
    trace_.emit("switch", {{"name", scene->layerClassName()}});
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    trace_.emit("ready", {{"name", scene->layerClassName()}});
}

void Director::replaceScene(Scene* scene, double seconds) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Holds the scene through the steps below, even when it is the same object as the pending
    // scene being dropped.
    RefPtr<Scene> keep(scene);
    if (incoming_) {
        // A switch during a switch: the pending scene leaves, the new one takes its place.
        RefPtr<Scene> dropped = incoming_;
        incoming_ = nullptr;
        dropped->onExit();
        dropped->cleanup();
    }
    trace_.emit("switch", {{"name", scene->layerClassName()}});
    running_->onExitTransitionDidStart();
    incoming_ = scene;
    switchElapsed_ = 0;
    switchFrame_ = frame_;
    switchDuration_ = std::max(0.0, seconds);
    // Dispatch stays off until finishSwitch turns it back on.
    dispatcher_.setEnabled(false);
    scene->onEnter();
    // A switch without a fade completes inside this call. The old scene is cleaned up and may be
    // destroyed before the call returns, so code running in that scene must not touch it
    // afterwards unless it holds a reference.
    if (switchDuration_ <= kTimeTolerance) finishSwitch();
}

void Director::stepSwitch(double dt) {
    // Like an action, the fade counts time from the step after its request.
    if (!incoming_ || frame_ <= switchFrame_) return;
    switchElapsed_ += dt;
    if (switchElapsed_ >= switchDuration_ - kTimeTolerance) finishSwitch();
}

void Director::finishSwitch() {
    // Keeps the old scene alive after running_ moves on, so its exit calls run on a live object
    // while runningScene() already answers the new one.
    RefPtr<Scene> outgoing = running_;
    running_ = incoming_;
    incoming_ = nullptr;
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    outgoing = nullptr;  // the replaced scene and its tree go now
    dispatcher_.setEnabled(true);
    // Fingers held through the switch are forgotten: their later moves and releases find no press,
    // so the new scene hears only of fresh ones.
    touches_.clear();
    running_->onEnterTransitionDidFinish();
    trace_.emit("ready", {{"name", running_->layerClassName()}});
}

void Director::end(int code) {
    if (ended_) return;
    // Set before the handler runs, so the first call wins and its exit code stands, even if the
    // handler calls end() again.
    ended_ = true;
    exitCode_ = code;
    trace_.emit("exit", {{"code", code}});
    if (services_.settings) services_.settings->flushIfChanged();
    if (endHandler_) endHandler_(code);
}

// --- view -------------------------------------------------------------------------------
Vec2 Director::viewToDesign(Vec2 view) const {
    // With a 1920x1280 frame and a 960x640 design, both scales are 2, so view (200, 100) becomes
    // design (100, 590). Both sizes must be non-zero in each direction.
    const double sx = frameSize_.width / design_.width, sy = frameSize_.height / design_.height;
    return {view.x / sx, design_.height - view.y / sy};
}

Vec2 Director::designToView(Vec2 design) const {
    const double sx = frameSize_.width / design_.width, sy = frameSize_.height / design_.height;
    return {design.x * sx, (design_.height - design.y) * sy};
}

// --- drawing ---------------------------------------------------------------------------
namespace {
// One node flattened out of the tree with its inherited state resolved. The pointer holds no
// reference, so a list is good only while the tree stays unchanged.
struct DrawItem {
    Node* node;
    Affine world;
    double opacity;
    DrawTier tier;
};

void collect(Node* node, const Affine& parentWorld, double parentOpacity, bool parentCascades, DrawTier parentTier,
             bool includeHidden, std::vector<DrawItem>& out) {
    // A hidden node takes its whole subtree with it, visible children included.
    if (!includeHidden && !node->isVisible()) return;
    Affine world = parentWorld * node->nodeToParent();
    // Parent opacity counts only if the parent cascades. With both at 128, a child ends at about
    // 0.25 under a cascading parent and about 0.5 otherwise.
    double opacity = (node->opacity() / 255.0) * (parentCascades ? parentOpacity : 1.0);
    const DrawTier tier = DrawTier::of(*node, parentTier);
    auto children = node->sortedChildren();
    std::size_t i = 0;
    // Children with negative local z go before their parent and the rest after it. The split
    // relies on sortedChildren being in ascending local z.
    for (; i < children.size() && children[i]->localZ() < 0; ++i)
        collect(children[i], world, opacity, node->cascadesOpacity(), tier, includeHidden, out);
    out.push_back({node, world, opacity, tier});
    for (; i < children.size(); ++i)
        collect(children[i], world, opacity, node->cascadesOpacity(), tier, includeHidden, out);
}

std::vector<DrawItem> drawList(Scene* scene, bool includeHidden) {
    std::vector<DrawItem> items;
    if (!scene) return items;
    collect(scene, Affine::identity(), 1.0, false, DrawTier{}, includeHidden, items);
    // The sort must be stable: nodes of equal tier keep the tree order that collect gave them.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.tier < b.tier; });
    return items;
}
}  // namespace

std::vector<Node*> Director::drawOrder(bool includeHidden) const {
    std::vector<Node*> out;
    // Lists the running scene only; during a switch the incoming scene is not included.
    for (auto& item : drawList(running_.get(), includeHidden)) out.push_back(item.node);
    return out;
}

void Director::render() {
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0});
    // During a switch the outgoing scene shows until the picture is black.
    Scene* shown = running_.get();
    double black = 0;
    // The duration check also keeps the divisions by half below away from zero.
    if (incoming_ && switchDuration_ > 0) {
        double half = switchDuration_ / 2;
        if (switchElapsed_ >= half) shown = incoming_.get();
        // Black rises to full at the midpoint, where the scenes change places unseen, then falls.
        // In a 1 s switch, 0.25 s shows the old scene at half black and 0.75 s the new one at half
        // black.
        black = switchElapsed_ < half ? switchElapsed_ / half : (switchDuration_ - switchElapsed_) / half;
        black = std::clamp(black, 0.0, 1.0);
    }
    RenderContext ctx(*renderer_);
    for (auto& item : drawList(shown, false)) item.node->draw(ctx, item.world, item.opacity);
    if (black > 0) {
        Quad fade;
        fade.size = design_;
        fade.color = {0, 0, 0};
        fade.opacity = black;
        ctx.draw(fade);
    }
    renderer_->endFrame();
}

Image Director::snapshot() {
    // Works while the loop is stopped, since it draws directly without a step; with no renderer
    // the image is empty.
    if (!renderer_) return {};
    render();
    return renderer_->readPixels();
}

void Director::captureNextFrame(const std::string& path, std::function<void(bool, const std::string&)> done) {
    // Only records the request; the next active step draws and saves it. If the game ends first,
    // done is never called.
    captures_.push_back({path, std::move(done)});
}

}  // namespace engine

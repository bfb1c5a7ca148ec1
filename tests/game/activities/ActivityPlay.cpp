/*
 * Plays one activity through the harness and records what happens on the way. The constructors
 * launch the scene and hang sample() on the harness's steps, so animations, effects, takes and the
 * popup are noted whichever method moves time on. sample() works by comparing the present state
 * with what it kept from the step before. The play methods repeat one cycle: step until a row is
 * armed, perform its gesture, look again. The frame is looked up afresh each time because a step
 * may replace the running scene.
 */
#include "ActivityPlay.h"

#include <cmath>
#include <stdexcept>

#include "activities/ActivitySequence.h"
#include "app/AssetPaths.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/services/Audio.h"
#include "game/activities/FrameProbe.h"
#include "screens/LevelUp.h"

namespace activity_test {

using engine::Node;
using engine::Vec2;

namespace {
constexpr double kStep = 1.0 / 30;

// Throws on an unknown path, so a wrong name fails the test with a message instead of passing a
// null node on.
Vec2 centreOf(const ActivityFrame& frame, const std::string& path) {
    Node* n = frame.findNode(path);
    if (!n) throw std::runtime_error("the activity has no node \"" + path + "\"");
    return n->worldBoundingBox().center();
}

// Items count from 1, and 0 stands for the row as a whole: item 2 reads items[1]. An item without
// a node of its own falls back to the row's node.
const std::string& touchedBy(const StepRow& row, int item) {
    if (item > 0 && !row.items[static_cast<std::size_t>(item - 1)].node.empty())
        return row.items[static_cast<std::size_t>(item - 1)].node;
    return row.node;
}

// A row that is not counted gives {0}; a counted one with three items gives {1, 2, 3}.
std::vector<int> itemsOf(const StepRow& row) {
    if (!row.isCounted()) return {0};
    std::vector<int> items;
    for (std::size_t i = 1; i <= row.items.size(); ++i) items.push_back(static_cast<int>(i));
    return items;
}
}  // namespace

ActivityPlay::ActivityPlay(int number, harness::Options options)
    : run_(std::make_unique<harness::Harness>(std::move(options))) {
    start([number] { return createActivityScene(number); });
}

ActivityPlay::ActivityPlay(const std::function<engine::Scene*()>& makeScene, harness::Options options)
    : run_(std::make_unique<harness::Harness>(std::move(options))) {
    start(makeScene);
}

void ActivityPlay::start(const std::function<engine::Scene*()>& makeScene) {
    addGameSearchPaths(engine::Director::instance().files());
    run_->launchScene(makeScene());
    // Set only once the scene is launched, so sampling begins with the steps the test itself
    // causes.
    run_->setStepHook([this] { sample(); });
}

// Gives null when nothing runs or when the scene's first child is not an activity frame, so
// callers that may outlive the activity have to check.
ActivityFrame* ActivityPlay::frame() const {
    auto* running = engine::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<ActivityFrame*>(running->children().front().get());
}

Node* ActivityPlay::fill() const {
    ActivityFrame* f = frame();
    Node* bar = f ? f->findNode(f->config().rubBar) : nullptr;
    return bar ? bar->findNamed(f->config().rubFill) : nullptr;
}

Vec2 ActivityPlay::placeOf(const std::string& path) const {
    Node* n = node(path);
    if (!n) throw std::runtime_error("no node \"" + path + "\"");
    // A node's position is relative to its parent, so it is the parent that converts it; a node
    // without one is already in world coordinates.
    return n->parent() ? n->parent()->toWorldSpace(n->position()) : n->position();
}

int ActivityPlay::plays(const std::string& file) const {
    int n = 0;
    for (const auto& e : run_->trace("effect")) n += e["op"] == "play" && e["file"] == file;
    return n;
}

// Counts the loops that are on now, while plays() counts starts: a loop started twice and stopped
// once gives 1 here and 2 there.
int ActivityPlay::loopsOf(const std::string& file) const {
    int n = 0;
    for (const auto& e : engine::Director::instance().audio().loopingEffects()) n += e.file == file;
    return n;
}

// --- recording ---------------------------------------------------------------------------
void ActivityPlay::sample() {
    ActivityFrame* f = frame();
    if (!f) return;
    const double t = run_->time();
    for (const auto& [name, timeline] : FrameProbe(f).timelines()) {
        if (!timeline) continue;
        // A timeline seen for the first time gets an empty name and false, so its first animation
        // counts as a start.
        auto& [animation, playing] = lastAnimation_[name];
        // A start is either a new animation name or a change from stopped to playing since the
        // last sample.
        if (timeline->isPlaying() && (timeline->currentAnimation() != animation || !playing))
            events_.push_back({t, (name == "main" ? "anim " : name + " ") + timeline->currentAnimation()});
        animation = timeline->currentAnimation();
        playing = timeline->isPlaying();
    }

    // A take: a row that its own gesture disarms is disarmed (a pick that
    // stays armed is no take, nor is its disarming by a later step).
    std::set<std::pair<int, int>> armed;
    for (const StepRow& row : f->steps())
        for (int item : row.isTap() && !row.disarms ? std::vector<int>{} : itemsOf(row))
            if (f->isArmed(row.step, item)) armed.insert({row.step, item});
    // Whatever was armed at the last sample and no longer is has been taken, at the time of this
    // sample.
    for (const auto& [step, item] : armedSeen_)
        if (!armed.count({step, item})) takes_.push_back({step, item, t});
    armedSeen_ = std::move(armed);

    const auto effects = run_->trace("effect");
    // The index carries on from the last sample, so each effect is looked at once, including those
    // skipped below.
    for (; seenTrace_ < effects.size(); ++seenTrace_) {
        const auto& e = effects[seenTrace_];
        if (e["op"] != "play") continue;
        const std::string file = e["file"];
        if (file == kSelectionSound) continue;
        const bool praise = file.rfind(f->config().praiseVoices, 0) == 0;
        // Uses the effect's own time from the trace, not the time of the sample. Praise is tested
        // first, so a praise voice is never listed as a loop or a once.
        events_.push_back({e["t"].get<double>(), praise                  ? "praise"
                                                 : e["loop"].get<bool>() ? "loop " + file
                                                                         : "once " + file});
    }
    if (!popupSeen_ && hasPopup()) {
        popupSeen_ = true;
        events_.push_back({t, "popup"});
    }
}

bool ActivityPlay::happened(const std::string& what, double at) const {
    // Allows one step either way, plus a little for rounding: an event at 2.00 matches 2.03 but
    // not 2.05.
    for (const PlayEvent& e : events_)
        if (e.what == what && std::abs(e.t - at) <= kStep + 1e-6) return true;
    return false;
}

bool ActivityPlay::hasPopup() const {
    ActivityFrame* f = frame();
    if (!f) return false;
    for (const auto& child : f->children())
        if (dynamic_cast<LevelUp*>(child.get())) return true;
    return false;
}

// --- playing -------------------------------------------------------------------------------
bool ActivityPlay::waitArmed(int step, int item, double seconds) {
    // Thirty steps make a second, so a limit of 2 seconds gives at most 60 steps. The frame is
    // checked before each one, as the activity may end while waiting.
    for (int i = 0; i < seconds * 30 && frame() && !frame()->isArmed(step, item); ++i) run_->step();
    return frame() && frame()->isArmed(step, item);
}

// Returns the first row with this step number. The pointer leads into the frame's own rows, so it
// must not be used once the activity is gone.
const StepRow* ActivityPlay::rowOf(int step) const {
    for (const StepRow& row : frame()->steps())
        if (row.step == step) return &row;
    return nullptr;
}

void ActivityPlay::take(int step, int item) {
    if (!waitArmed(step, item)) throw std::runtime_error("step " + std::to_string(step) + " never armed");
    const StepRow* row = rowOf(step);
    if (!row) throw std::runtime_error("no row for step " + std::to_string(step));
    perform(*row, item);
}

void ActivityPlay::perform(const StepRow& row, int item) {
    ActivityFrame& f = *frame();
    const Vec2 touched = centreOf(f, touchedBy(row, item));
    switch (row.gesture) {
        case StepRow::Gesture::Tap:
            run_->tap(touched);
            break;
        case StepRow::Gesture::Drag:
            run_->drag(touched, centreOf(f, row.zone), 0.5);
            break;
        case StepRow::Gesture::Rub:
            // Does its own pressing and releasing, so here the point worked out above only proves
            // that the node exists.
            rubToTheEnd(row.step, item);
            break;
    }
    lastTaken_ = &row;
}

// Presses without releasing, so the caller has to go on with moves or lift the finger.
void ActivityPlay::grab(int step, int item) {
    const StepRow* row = rowOf(step);
    if (!row) throw std::runtime_error("no row for step " + std::to_string(step));
    run_->down(centreOf(*frame(), touchedBy(*row, item)));
}

void ActivityPlay::rubMovesOf(int step, int moves) {
    const StepRow* row = rowOf(step);
    if (!row) throw std::runtime_error("no row for step " + std::to_string(step));
    rubMoves(moves, row->zone);
}

int ActivityPlay::rubToTheEnd(int step, int item) {
    const StepRow* row = rowOf(step);
    if (!row) throw std::runtime_error("no row for step " + std::to_string(step));
    grab(step, item);
    int moves = 0;
    // The rub is over when the activity itself lets go of the drag. The cap of 2000 keeps a rub
    // that never finishes from hanging the test.
    while (frame() && FrameProbe(frame()).isDragging(step, item) && moves < 2000) {
        rubMoves(1, row->zone);
        ++moves;
    }
    run_->up(centreOf(*frame(), row->zone));
    return moves;
}

void ActivityPlay::rubMoves(int moves, const std::string& zone) {
    // With no zone given, the row of the rub now being held supplies it.
    std::string around = zone;
    if (around.empty())
        for (const StepRow& row : frame()->steps())
            if (row.gesture == StepRow::Gesture::Rub && FrameProbe(frame()).isDragging(row.step)) around = row.zone;
    if (around.empty()) throw std::runtime_error("no rub is held");
    const Vec2 centre = centreOf(*frame(), around);
    for (int i = 0; i < moves; ++i) {
        // Eight points on a circle of radius 8 around the zone's centre: i = 0 lies 8 to the
        // right, i = 2 lies 8 along y, and i = 8 starts over.
        const double angle = 2 * 3.14159265358979 * (i % 8) / 8.0;
        run_->move(centre + Vec2{std::cos(angle), std::sin(angle)} * 8.0);
    }
}

ActivityPlay::Next ActivityPlay::nextArmed() const {
    ActivityFrame* f = frame();
    if (!f) return {};
    for (const StepRow& row : f->steps()) {
        if (avoided_.count(row.step)) continue;
        // A row that stays armed after its tap (a pick) is not taken twice running.
        if (&row == lastTaken_ && row.isTap() && !row.disarms) continue;
        for (int item : itemsOf(row))
            if (f->isArmed(row.step, item)) return {&row, item};
    }
    return {};
}

void ActivityPlay::playWhile(const std::function<bool(const Next&)>& goOn) {
    for (;;) {
        Next next;
        // Waits up to 1800 steps, a minute of game time, and starts counting again for every move.
        for (int i = 0; i < 60 * 30 && !hasPopup() && frame(); ++i) {
            next = nextArmed();
            if (next.row) break;
            run_->step();
        }
        // The null test has to come first, because goOn reads the row. A popup ends play even if a
        // row is armed.
        if (!next.row || hasPopup() || !goOn(next)) return;
        // Copied before the gesture, which may end the activity and take the row with it.
        const int step = next.row->step;
        perform(*next.row, next.item);
        if (step == stopAfter_) return;
    }
}

// Stops with the step armed but not performed. It also returns on a popup or when nothing arms in
// time, so returning does not prove the step was reached.
void ActivityPlay::playUntil(int step) {
    stopAfter_ = -1;
    playWhile([step](const Next& next) { return next.row->step != step; });
}

void ActivityPlay::playUntilTaken(int step) {
    // Performs the step as well, since the stop is tested after the gesture; -1 means no such
    // stop.
    stopAfter_ = step;
    playWhile([](const Next&) { return true; });
    stopAfter_ = -1;
}

}  // namespace activity_test

// The frame's rows: touches and hit tests handed to the step machine, and
// the effects it answers performed on the scene (scripts, flights, hints,
// the rub task).
#include "activities/ActivityFrame.h"
#include "engine/actions/Action.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

// The rows are handed over on every access, so each call into the machine works on what steps()
// returns at that moment.
StepMachine& ActivityFrame::fingers() {
    machine_.setRows(&steps());
    return machine_;
}

// A node that cannot be found counts as a miss. Without a panel the point is compared as it comes
// with the node's world box; a row that names a panel goes through hitsOnPanel instead.
bool ActivityFrame::hits(const Target& t, Vec2 point) const {
    Node* target = node(t.nodePath());
    if (!target) return false;
    if (t.row->panel.empty()) return target->worldBoundingBox().contains(point);
    return hitsOnPanel(target, node(t.row->panel), point);
}

// The button's box is in its parent's space, so the point goes from the frame to the world and
// then into the panel's space; the two agree when the panel is the button's parent. A null button
// or panel is a miss, which lets hits pass its lookup on unchecked.
bool ActivityFrame::hitsOnPanel(const Node* button, const Node* panel, Vec2 point) const {
    return button && panel && button->boundingBox().contains(panel->toNodeSpace(toWorldSpace(point)));
}

// What the finger drags need not be what it touched: a row may name another node to carry.
Node* ActivityFrame::heldNode(const Target& t) const {
    return node(t.row->held.empty() ? t.nodePath() : t.row->held);
}

// A name that finds no node falls back just like an empty one, so the script still has a node to
// run on.
Node* ActivityFrame::runOnNode(const StepRow& row, Node* byDefault) const {
    if (row.runOn.empty()) return byDefault;
    Node* on = node(row.runOn);
    return on ? on : byDefault;
}

// For a counted target the item's own cues come first, then the row's. With three items, the first
// two run onDone + onEach and the third, flagged last, runs onDone + onLast.
Script ActivityFrame::successScript(const Target& t, bool last) const {
    const CountedItem* item = t.counted();
    if (!item) return t.row->isTap() ? t.row->onTap : t.row->onDrop;
    return item->onDone + (last ? t.row->onLast : t.row->onEach);
}

// Arming may answer effects, which are performed at once; disarming has none to perform here.
void ActivityFrame::cueArm(int step, int item, bool on) {
    if (on)
        perform(fingers().arm(step, item));
    else
        fingers().disarm(step, item);
}

// Gives the finger already down to another target without a new touch. The effects go through the
// same perform as those of a real touch.
void ActivityFrame::beginDrag(int step, int item) {
    perform(fingers().handOver(finger_, step, item));
}

// --- the touches --------------------------------------------------------------------------
bool ActivityFrame::sceneTouchBegan(Vec2 point) {
    // Each row's effect is performed before the rows below it are tried: a
    // tap's first cues may arm or move what the next row hits.
    return fingers().down(
        finger_, [this, point](const Target& t) { return hits(t, point); },
        [this, point](const Effect& e) { perform(e, point); });
}

void ActivityFrame::sceneTouchMoved(Vec2 point) {
    perform(fingers().move(finger_), point);
}

void ActivityFrame::sceneTouchEnded(Vec2 point) {
    perform(fingers().up(finger_), point);
}

void ActivityFrame::perform(const StepMachine::Effects& effects, Vec2 point) {
    for (const Effect& e : effects) perform(e, point);
}

// Performing one effect can ask the machine for more: Follow may report a success, whose effects
// come back through here before the first call returns.
void ActivityFrame::perform(const Effect& e, Vec2 point) {
    using K = Effect::Kind;
    switch (e.kind) {
        case K::Tap:
            return tapRow(e);
        case K::Grab:
            return grabTool(e);
        case K::Follow:
            return follow(e.target, point);
        case K::Succeed:
            return succeed(e);
        case K::LetGo:
            return letGo(e);
        case K::Landed:
            return landHome(e);
        case K::HintAgain:
            startHint(e.target);
            enableSceneTouch();  // closed since the let-go
            return;
        case K::StartHint:
            return startHint(e.target);
        case K::TrailAgain:
            if (config_.trailAgainAfterRows) chrome_.trailAt(point, true);
            return;
    }
}

// --- taps, grabs, moves ---------------------------------------------------------------------------
void ActivityFrame::tapRow(const Effect& e) {
    const StepRow& row = *e.target.row;
    if (!row.sound.empty()) playEffect(row.sound, false);
    // The hint stops before the script starts: stopHint clears every action of the pulsing node,
    // and would take the script's own with it if it came later.
    stopHint(e.target);
    if (row.hand == StepRow::Hand::Hide) chrome_.setHandVisible(false);
    if (row.hand == StepRow::Hand::Show) cueHand(true);
    if (row.celebrates) restartCelebration();
    // The script runs on the frame unless the row names a node; a drop's script in succeed
    // defaults to the tool instead.
    runScript(successScript(e.target, e.last), runOnNode(row, this));
}

// A tool taken while it flies home stays where the finger took it: the
// flight stops, and the rest pose its hint stops at does not pull it home.
// Taken while it waits for its hint, the hint does not come.
void ActivityFrame::grabTool(const Effect& e) {
    const Target& t = e.target;
    const StepRow& row = *t.row;
    if (!row.sound.empty()) playEffect(row.sound, false);
    Node* tool = heldNode(t);
    // Read before the hint stops and the grab's cues run, since both can move the tool; it is put
    // back at the end.
    const Vec2 where = tool->position();
    const bool flying = e.was == StepMachine::ToolState::FlyingHome;
    if (flying) {
        auto it = flightsHome_.find(t.key());
        // Only the flight is stopped, so other actions running on the tool go on.
        if (it != flightsHome_.end()) tool->stopAction(it->second.get());
    }
    flightsHome_.erase(t.key());
    // What the let-go's landing would have done last.
    if (e.was != StepMachine::ToolState::AtRest) enableSceneTouch();
    stopHint(t);
    // The row's cues come before the item's here; landHome joins them the other way round.
    runScript(t.counted() ? row.onGrab + t.counted()->onGrab : row.onGrab);
    if (flying) tool->setPosition(where);
}

void ActivityFrame::follow(const Target& t, Vec2 point) {
    const StepRow& row = *t.row;
    Node* tool = heldNode(t);
    Node* zone = node(row.zone);  // looked up again on every move
    // With the tool or the zone missing, the move is dropped whole: nothing is dragged and the
    // trail is left alone.
    if (!tool || !zone) return;
    moveTo(tool, point);
    chrome_.stopTrail();
    if (row.gesture == StepRow::Gesture::Rub) {
        // A rub succeeds through the progress RubTask keeps, so touching the zone is not enough
        // and the overlap test below is skipped.
        rubMove(t, tool, zone);
        return;
    }
    // A drop succeeds as soon as the two boxes overlap during the drag, with the finger still
    // down; it does not wait for the release.
    if (!tool->worldBoundingBox().intersects(zone->worldBoundingBox())) return;
    chrome_.setHandVisible(false);
    perform(fingers().succeeded(finger_), point);
}

void ActivityFrame::rubMove(const Target& t, Node* tool, Node* zone) {
    const StepRow& row = *t.row;
    Node* bar = node(config_.rubBar);
    Node* fill = bar ? bar->findNamed(config_.rubFill) : nullptr;
    // Null when the row names no emitter or the node is not a particle system; the uses below
    // check for it.
    auto* emitter = row.emitter.empty() ? nullptr : dynamic_cast<ParticleSystem*>(node(row.emitter));
    RubValues values;
    values.sound = row.rub.sound;
    values.fillStep = row.rub.fillStep;
    values.onContact = [this, &row, emitter] {
        chrome_.setHandVisible(false);
        // Restarted only when idle, so contact that goes on does not begin the particles anew.
        if (emitter && !emitter->isActive()) emitter->restart();
        runNow(row.rub.onContact);
    };
    values.onStep = [this, &row] { runNow(row.rub.onStep); };
    values.onComplete = [this, &row] {
        runNow(row.rub.onFinal);
        restartCelebration();
    };
    // Until the rub completes, a move ends here and the machine hears nothing of it.
    if (rub_.move(*this, values, tool, zone, bar, fill) != RubTask::Outcome::Completed) return;
    if (emitter) emitter->stop();
    perform(fingers().succeeded(finger_));
}

void ActivityFrame::succeed(const Effect& e) {
    const Target& t = e.target;
    const StepRow& row = *t.row;
    Node* tool = heldNode(t);
    // A finished rub sends the tool to doneHome, or to its usual home when none is set, and runs
    // onRubDone on arrival. This flight is not entered in flightsHome_, so grabTool and landHome
    // do not find it there.
    if (row.gesture == StepRow::Gesture::Rub)
        flyThen(tool, row.doneHome.value_or(t.home()), row.flight, row.onRubDone);
    else
        runScript(successScript(t, e.last), runOnNode(row, tool));
}

// --- the let-go -------------------------------------------------------------------------------
void ActivityFrame::letGo(const Effect& e) {
    const Target& t = e.target;
    const StepRow& row = *t.row;
    rub_.release();
    // Touches stay closed through the flight and the wait for the hint. HintAgain opens them
    // again, or grabTool when the tool is taken before that.
    disableSceneTouch();
    chrome_.setHandVisible(false);
    // Old effects are cut before onLetGo runs, so a sound it starts is not cut with them.
    stopAllEffect();
    if (!row.emitter.empty())
        if (auto* emitter = dynamic_cast<ParticleSystem*>(node(row.emitter))) emitter->stop();
    runNow(row.onLetGo);
    // Kept under the target's key so that a grab or the landing can stop exactly this flight.
    flightsHome_[t.key()] = flyThen(heldNode(t), t.home(), row.flight, {});
    const auto [step, item] = t.key();
    // A grab stops the flight but not this timer, so the callback still comes. It carries the trip
    // number back for the machine to tell this flight from a later one. Key and trip are copied
    // because the effect may be gone by then.
    const int trip = e.trip;
    after(row.flight, [this, step, item, trip] { perform(fingers().landed(step, item, trip)); });
}

void ActivityFrame::landHome(const Effect& e) {
    const Target& t = e.target;
    // The landing is timed on the layer, which may step before the tool's
    // own last step: the tool is put where its flight ends.
    auto flight = flightsHome_.find(t.key());
    if (flight != flightsHome_.end()) {
        Node* tool = heldNode(t);
        // The flight is stopped before the tool is placed, otherwise its remaining step could move
        // the tool again.
        tool->stopAction(flight->second.get());
        moveTo(tool, t.home());
        flightsHome_.erase(flight);
    }
    runScript(t.counted() ? t.counted()->onHome + t.row->onHome : t.row->onHome);
    const auto [step, item] = t.key();
    const int trip = e.trip;
    auto hintDue = [this, step, item, trip] { perform(fingers().hintDue(step, item, trip)); };
    const StepHint& hint = t.hint();
    // A hint with a delay of 2 is reported due two seconds after landing; with no hint or no delay
    // it is reported at once. The call is made even without a hint, because the touch gate reopens
    // on HintAgain.
    if (hint.isSet() && hint.delay > 0)
        after(hint.delay, hintDue);
    else
        hintDue();
}

void ActivityFrame::after(double seconds, std::function<void()> fn) {
    // The timer is an action of the frame itself, so stopping all the frame's actions also drops
    // the callbacks still pending.
    runAction(seq({wait(seconds), call(std::move(fn))}));
}

// --- hints ----------------------------------------------------------------------------------
void ActivityFrame::startHint(const Target& t) {
    const StepHint& hint = t.hint();
    // A pulse takes precedence: when both are set, the timeline is not started, and stopHint
    // chooses in the same order.
    if (!hint.pulse.empty()) {
        stopHint(t);  // a pulse started again does not pile up on the one before
        runner_.apply(cue::pulse(hint.pulse));
    } else if (!hint.timeline.empty()) {
        runner_.apply(cue::loop(hint.timeline, hint.animation));
    }
}

void ActivityFrame::stopHint(const Target& t) {
    const StepHint& hint = t.hint();
    if (!hint.pulse.empty()) {
        Node* pulsing = node(hint.pulse);
        pulsing->stopAllActions();
        // The pulse may be stopped while the node is enlarged, so its scale is set back to 1.
        pulsing->setScale(1.0);
    } else if (!hint.timeline.empty() && hint.restFrame) {
        // A timeline hint without a rest frame is not paused here and keeps playing.
        runner_.apply(cue::pause(hint.timeline, *hint.restFrame));
    }
}

// --- moving tools ----------------------------------------------------------------------------
Action* ActivityFrame::flyThen(Node* tool, Vec2 to, double seconds, const Script& script) {
    // The goal comes in the frame's coordinates, but MoveTo works in those of the tool's parent.
    if (Node* parent = tool->parent()) to = parent->toNodeSpace(toWorldSpace(to));
    std::vector<Action*> actions{MoveTo::create(seconds, to)};
    // The script joins the same sequence, so it begins when the tool arrives, and stopping the
    // returned action also cancels whatever of it has not run. An empty script leaves just the
    // flight.
    runner_.append(script, actions);
    Action* flight = seq(actions);
    tool->runAction(flight);
    return flight;
}

void ActivityFrame::moveTo(Node* node, Vec2 point) {
    Node* parent = node->parent();
    // The point is taken as a world position and converted for the parent; a node without a parent
    // gets it unchanged.
    node->setPosition(parent ? parent->toNodeSpace(point) : point);
}

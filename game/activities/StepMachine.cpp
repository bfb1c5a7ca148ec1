/*
 * Decides what touches mean for a table of steps: which steps are armed, which finger holds a tool
 * and where that tool is. It does not move nodes itself but gives out effects, which down() hands
 * to its sink one by one and the other event methods return. A tool becomes Held in down() or
 * handOver(), then goes back to rest through succeeded(), or through up(), landed() and hintDue()
 * in that order. Each grab and let-go takes a new trip number, so callbacks of an earlier flight
 * are recognised and dropped. After leave() the events have no effect.
 */
#include "activities/StepMachine.h"

using Effect = StepMachine::Effect;
using Kind = StepMachine::Effect::Kind;

// --- targets ---------------------------------------------------------------------------
const CountedItem* StepMachine::Target::counted() const {
    // Items count from 1 and 0 means the row as a whole, so item 2 is items[1]. The upper end is
    // not tested here: targets come from targetsOf() or rowOf(), which keep to the row's size.
    return item > 0 ? &row->items[static_cast<std::size_t>(item - 1)] : nullptr;
}

const std::string& StepMachine::Target::nodePath() const {
    const CountedItem* c = counted();
    return c && !c->node.empty() ? c->node : row->node;
}

engine::Vec2 StepMachine::Target::home() const {
    // A counted item always uses its own home, unlike the node and the hint, which fall back to
    // the row's.
    return counted() ? counted()->home : row->home;
}

const StepHint& StepMachine::Target::hint() const {
    const CountedItem* c = counted();
    return c && c->hint.isSet() ? c->hint : row->hint;
}

std::vector<StepMachine::Target> StepMachine::targetsOf(const StepRow& row) const {
    if (!row.isCounted()) return {Target{&row, 0}};
    std::vector<Target> targets;
    for (std::size_t i = 1; i <= row.items.size(); ++i) targets.push_back(Target{&row, static_cast<int>(i)});
    return targets;
}

const StepRow* StepMachine::rowOf(int step, int item) const {
    if (!rows_) return nullptr;
    // Rows may share a step number, and the first that fits wins: item 3 skips a row of two items,
    // while item 0 takes any row of the step.
    for (const StepRow& row : *rows_)
        if (row.step == step && (item == 0 || item <= static_cast<int>(row.items.size()))) return &row;
    return nullptr;
}

// --- arming ----------------------------------------------------------------------------
StepMachine::Effects StepMachine::arm(int step, int item) {
    if (left_) return {};
    // The key is armed even when the table has no such row; only the hint depends on finding one.
    armed_.insert({step, item});
    const StepRow* row = rowOf(step, item);
    if (!row) return {};
    const Target t{row, item};
    if (!t.hint().isSet()) return {};
    return {Effect{Kind::StartHint, t}};
}

StepMachine::Effects StepMachine::disarm(int step, int item) {
    // A tool already in the hand stays Held. move() stops following it, and up() still sends it
    // home.
    armed_.erase({step, item});
    return {};
}

int StepMachine::countOf(int step) const {
    auto it = counts_.find(step);
    return it == counts_.end() ? 0 : it->second;
}

StepMachine::ToolState StepMachine::toolState(int step, int item) const {
    auto it = tools_.find({step, item});
    // Only tools away from their place have an entry, so erasing one puts the tool at rest.
    return it == tools_.end() ? ToolState::AtRest : it->second.state;
}

bool StepMachine::isHeld(int step, int item) const {
    return toolState(step, item) == ToolState::Held;
}

StepMachine::FingerState StepMachine::fingerState(int finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? FingerState::Idle : it->second.state;
}

int StepMachine::holder() const {
    // At most one finger holds a tool, because down() and handOver() turn other fingers away
    // meanwhile. The -1 for none relies on finger ids not being negative.
    for (const auto& [id, f] : fingers_)
        if (f.state == FingerState::Holding || f.state == FingerState::Rubbing) return id;
    return -1;
}

bool StepMachine::isOtherFinger(int finger) const {
    const int h = holder();
    return h >= 0 && h != finger;
}

bool StepMachine::lastOf(const Target& t) {
    if (!t.counted()) return false;
    // Every call counts one item as done, so it must run once per tap or success. For three items
    // the answers are false, false, true, and the count is back at 0 for the next round.
    int& count = counts_[t.row->step];
    const bool last = ++count >= static_cast<int>(t.row->items.size());
    if (last) count = 0;
    return last;
}

// --- the fingers -----------------------------------------------------------------------
bool StepMachine::down(int finger, const HitTest& hits, const Sink& perform) {
    if (left_ || isOtherFinger(finger)) return false;
    // A finger that goes down again without lifting (a lost touch-end) keeps what it holds.
    if (holder() != finger) fingers_[finger] = Finger{FingerState::Pressing, {}};
    if (!rows_) return true;
    const std::vector<StepRow>& rows = *rows_;  // the table of this touch, even if a tap switches tables
    for (const StepRow& row : rows) {
        for (const Target& t : targetsOf(row)) {
            // The effect just performed may have called leave(), so this is tested again before
            // each target.
            if (left_) return false;
            if (!isArmed(row.step, t.item) || !hits(t)) continue;
            if (row.isTap()) {
                // Disarming and counting both come before the tap is performed, so its effect can
                // arm the same step again without losing that.
                if (row.disarms) armed_.erase(t.key());
                perform(Effect{Kind::Tap, t, ToolState::AtRest, lastOf(t)});
            } else if (fingerState(finger) == FingerState::Pressing) {
                // One tool a finger: a second tool under the same touch stays where it is.
                const ToolState was = toolState(row.step, t.item);
                // A new trip number outdates the flight this grab may interrupt: let go as trip 4
                // and caught as trip 5, the tool ignores a landing reported for 4.
                tool(t) = Tool{ToolState::Held, ++trips_};
                fingers_[finger] =
                    Finger{row.gesture == StepRow::Gesture::Rub ? FingerState::Rubbing : FingerState::Holding, t};
                perform(Effect{Kind::Grab, t, was});
            }
            // The outcome holds even if the tool was not taken because the finger already has one.
            // With neither Claim nor Refuse, the rows below get the same touch.
            if (row.outcome == StepRow::Outcome::Claim) return true;
            if (row.outcome == StepRow::Outcome::Refuse) return false;
            break;  // one item of a counted row per touch
        }
    }
    perform(Effect{Kind::TrailAgain, {}});
    return true;
}

StepMachine::Effects StepMachine::handOver(int finger, int step, int item) {
    if (left_ || isOtherFinger(finger)) return {};
    const StepRow* row = rowOf(step, item);
    if (!row || row->isTap()) return {};
    const Target t{row, item};
    // There is no hit test and no check that the step is armed, but move() follows the tool only
    // while it is.
    tool(t) = Tool{ToolState::Held, ++trips_};
    fingers_[finger] = Finger{row->gesture == StepRow::Gesture::Rub ? FingerState::Rubbing : FingerState::Holding, t};
    return {};
}

StepMachine::Effects StepMachine::move(int finger) {
    if (left_) return {};
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    const Finger& f = it->second;
    if (f.state != FingerState::Holding && f.state != FingerState::Rubbing) return {};
    // A cue may have disarmed the step under the finger: the tool stays where it is.
    if (!isArmed(f.target.row->step, f.target.item)) return {};
    return {Effect{Kind::Follow, f.target}};
}

StepMachine::Effects StepMachine::succeeded(int finger) {
    if (left_) return {};
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    Finger& f = it->second;
    if (f.state != FingerState::Holding && f.state != FingerState::Rubbing) return {};
    // Copied first, as the next line clears the finger's target. The finger stays down as
    // Pressing, so lifting it later sends nothing home.
    const Target t = f.target;
    f = Finger{FingerState::Pressing, {}};
    tools_.erase(t.key());
    armed_.erase(t.key());
    return {Effect{Kind::Succeed, t, ToolState::Held, lastOf(t)}};
}

StepMachine::Effects StepMachine::up(int finger) {
    if (left_) return {};
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    const Finger f = it->second;
    fingers_.erase(it);
    if (f.state != FingerState::Holding && f.state != FingerState::Rubbing) return {};
    Tool& held = tool(f.target);
    // The trip number goes out with the effect, and the caller must pass it back to landed() and
    // hintDue() for them to accept the call.
    held = Tool{ToolState::FlyingHome, ++trips_};
    Effect letGo{Kind::LetGo, f.target};
    letGo.trip = held.trip;
    return {letGo};
}

// --- the let-go ------------------------------------------------------------------------
StepMachine::Effects StepMachine::landed(int step, int item, int trip) {
    auto it = tools_.find({step, item});
    if (left_ || it == tools_.end() || it->second.state != ToolState::FlyingHome || it->second.trip != trip) return {};
    const StepRow* row = rowOf(step, item);
    // The table may have changed during the flight; dropping the entry keeps the tool from staying
    // in FlyingHome.
    if (!row) {
        tools_.erase(it);
        return {};
    }
    // The trip number stays the same for the wait, so one number covers the flight and the hint
    // after it.
    it->second.state = ToolState::WaitingForHint;
    Effect e{Kind::Landed, Target{row, item}};
    e.trip = trip;
    return {e};
}

StepMachine::Effects StepMachine::hintDue(int step, int item, int trip) {
    auto it = tools_.find({step, item});
    if (left_ || it == tools_.end() || it->second.state != ToolState::WaitingForHint || it->second.trip != trip)
        return {};
    // The tool is at rest from here on, whether or not a hint follows.
    tools_.erase(it);
    const StepRow* row = rowOf(step, item);
    if (!row) return {};
    const Target t{row, item};
    if (!t.hint().isSet()) return {};
    return {Effect{Kind::HintAgain, t}};
}

void StepMachine::leave() {
    // Callbacks still pending find this flag set and do nothing.
    left_ = true;
    fingers_.clear();
    tools_.clear();
}

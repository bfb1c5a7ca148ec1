#pragma once
// What the fingers may do with the rows of an activity, without a scene: the
// frame hands it each touch (and, for a touch-began, a hit test of the rows'
// nodes), performs the effects it answers, and tells it when a flight home
// lands, when the wait before a hint is over, when a dragged tool meets its
// zone and when a rub completes.
//
// A finger is idle, pressing (down on a tap or on nothing), holding a tool
// (a drag) or rubbing (a rub's tool). A tool is at rest (its hint on), held,
// flying home after a let-go, or landed and waiting for its hint. While a
// finger holds a tool, another finger (a palm, the other hand) does
// nothing at all. A tool taken again while it flies home or waits for its
// hint cancels the rest of that let-go and stays under the finger. Once the
// activity leaves, nothing happens any more.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "activities/StepRow.h"

class StepMachine {
public:
    // A row, or one item of a counted row (1, 2, ...; 0 for a plain row).
    struct Target {
        const StepRow* row = nullptr;
        int item = 0;

        std::pair<int, int> key() const { return {row->step, item}; }
        const CountedItem* counted() const;
        const std::string& nodePath() const;
        engine::Vec2 home() const;
        const StepHint& hint() const;
        bool operator==(const Target& o) const { return row == o.row && item == o.item; }
    };
    enum class FingerState { Idle, Pressing, Holding, Rubbing };
    enum class ToolState { AtRest, Held, FlyingHome, WaitingForHint };

    struct Effect {
        enum class Kind {
            Tap,         // a tap row took the touch: its sound, hand, celebration and script
            Grab,        // the finger takes a drag's or a rub's tool: its hint stops, its grab script runs
            Follow,      // the held tool goes to the finger (then the frame tests the zone or rubs)
            Succeed,     // a drag met its zone, or a rub completed: the step is done
            LetGo,       // let go early: its cues now, the flight home starts (`trip` names it)
            Landed,      // the flight home is over: the home script, the gate opens, the wait for the hint
            HintAgain,   // the wait after the landing is over: the hint starts again
            StartHint,   // a step (or item) was armed: its hint starts
            TrailAgain,  // no row claimed the touch-began
        };
        Kind kind;
        Target target;
        // Grab: what the tool was doing when taken (a flight or a wait to cancel).
        ToolState was = ToolState::AtRest;
        // Tap, Succeed: this success completes its counted step.
        bool last = false;
        int trip = 0;
    };
    using Effects = std::vector<Effect>;
    using HitTest = std::function<bool(const Target&)>;
    using Sink = std::function<void(const Effect&)>;

    // The rows the fingers act on now (a scene may switch between tables).
    void setRows(const std::vector<StepRow>* rows) { rows_ = rows; }

    // --- arming (cues, a scene) -----------------------------------------------------
    Effects arm(int step, int item = 0);
    Effects disarm(int step, int item = 0);
    bool isArmed(int step, int item = 0) const { return armed_.count({step, item}) > 0; }
    bool isHeld(int step, int item = 0) const;
    int countOf(int step) const;
    ToolState toolState(int step, int item = 0) const;
    FingerState fingerState(int finger) const;

    // --- the fingers -----------------------------------------------------------------
    // A touch-began: the armed rows the touch hits, in table order, each
    // effect handed to `perform` before the next row is tried (a tap's first
    // cues may arm the row below). Answers whether the touch is claimed;
    // another finger while a tool is held is not.
    bool down(int finger, const HitTest& hits, const Sink& perform);
    Effects move(int finger);
    Effects up(int finger);
    Effects cancel(int finger) { return up(finger); }
    // The frame saw the held tool on its zone (a drag) or its rub complete.
    Effects succeeded(int finger);
    // A drag row's tool put in the finger without a touch on it (a pick from
    // a panel hands the finger a floating item).
    Effects handOver(int finger, int step, int item = 0);
    // The finger that holds a tool, or -1.
    int holder() const;
    bool isOtherFinger(int finger) const;

    // --- the let-go's moments, reported by the frame's actions ----------------------
    Effects landed(int step, int item, int trip);
    Effects hintDue(int step, int item, int trip);

    // Home, next, the popup's buttons: every finger lets go of everything and
    // no touch, flight or cue does anything any more.
    void leave();
    bool hasLeft() const { return left_; }

private:
    struct Finger {
        FingerState state = FingerState::Idle;
        Target target;
    };
    struct Tool {
        ToolState state = ToolState::AtRest;
        int trip = 0;
    };
    std::vector<Target> targetsOf(const StepRow& row) const;
    const StepRow* rowOf(int step, int item) const;
    bool lastOf(const Target& t);
    Tool& tool(const Target& t) { return tools_[t.key()]; }

    const std::vector<StepRow>* rows_ = nullptr;
    std::set<std::pair<int, int>> armed_;
    std::map<std::pair<int, int>, Tool> tools_;
    std::map<int, Finger> fingers_;
    std::map<int, int> counts_;
    int trips_ = 0;
    bool left_ = false;
};

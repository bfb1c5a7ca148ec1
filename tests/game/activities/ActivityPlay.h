#pragma once
// Any activity played as a child plays it: a fresh harness with the game's
// search paths, the scene launched, and each step taken once its hint is up
// (its row armed) with the row's own gesture on the row's own nodes: a tap,
// a drag onto the zone, or a rub around the zone until the bar is full.
//
// While it plays it records what a child sees and hears, one event a step:
// "anim NAME" (the main timeline starts an animation), "TIMELINE NAME" (any
// other registered timeline, e.g. "hint hand1"), "once FILE" / "loop FILE"
// (effects, the selection sound left out), "praise" (a line of the praise
// folder), "popup" (the level-complete popup), and the moment each step was
// taken. Tests assert on those events, the trace, the settings file and the
// nodes, not on how the frame keeps its flags.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"
#include "desktop/harness/Harness.h"

namespace activity_test {

struct PlayEvent {
    double t;
    std::string what;
};

struct Take {
    int step;
    int item;
    double t;  // when the step was disarmed
};

class ActivityPlay {
public:
    // Activity `number` through the game's activity table.
    explicit ActivityPlay(int number, harness::Options options = {});
    explicit ActivityPlay(const std::function<engine::Scene*()>& makeScene, harness::Options options = {});

    harness::Harness& h() { return *run_; }
    ActivityFrame* frame() const;
    template <class Activity>
    Activity* scene() const {
        return dynamic_cast<Activity*>(frame());
    }
    engine::Node* node(const std::string& path) const { return run_->findNode(path); }
    // Where a node stands (its position) in design space.
    engine::Vec2 placeOf(const std::string& path) const;
    // The rub bar's fill.
    engine::Node* fill() const;

    // Steps until the step (or its item) is armed; false when it never is within `seconds`.
    bool waitArmed(int step, int item = 0, double seconds = 60);
    // Takes one step with its row's gesture; throws when it never arms.
    void take(int step, int item = 0);
    // Puts the finger down on what a drag or rub row's finger takes (and keeps it there).
    void grab(int step, int item = 0);
    // Holds a rub row's tool and rubs it around its zone until it completes,
    // then lets go; the number of moves it took.
    int rubToTheEnd(int step, int item = 0);
    // Moves in contact with a zone, around its middle (the zone of the rub
    // being held when none is named).
    void rubMoves(int moves, const std::string& zone = "");
    // The same around the zone of a step's row.
    void rubMovesOf(int step, int moves);

    // Steps never taken by the play loops (the other diapers of the grid, "play again").
    void avoid(std::set<int> steps) { avoided_ = std::move(steps); }
    // Takes whatever step arms first (in table order), until `step` is the one
    // armed (not taken), the ending, or nothing arms for 60 s.
    void playUntil(int step);
    // The same, until `step` has been taken.
    void playUntilTaken(int step);
    // To the ending.
    void playThrough() { playUntil(-1); }

    // Plays of an effect so far, and its loops still sounding.
    int plays(const std::string& file) const;
    int loopsOf(const std::string& file) const;

    const std::vector<PlayEvent>& events() const { return events_; }
    const std::vector<Take>& takes() const { return takes_; }
    // An event `what` within one step of time `at`.
    bool happened(const std::string& what, double at) const;
    bool hasPopup() const;

private:
    struct Next {
        const StepRow* row = nullptr;
        int item = 0;
    };
    void start(const std::function<engine::Scene*()>& makeScene);
    void sample();
    Next nextArmed() const;
    const StepRow* rowOf(int step) const;
    // Takes the next armed step while `goOn` agrees, until the ending or
    // nothing arms for 60 s.
    void playWhile(const std::function<bool(const Next&)>& goOn);
    void perform(const StepRow& row, int item);

    std::unique_ptr<harness::Harness> run_;
    std::set<int> avoided_;
    std::vector<PlayEvent> events_;
    std::vector<Take> takes_;
    std::map<std::string, std::pair<std::string, bool>> lastAnimation_;  // timeline -> animation, playing
    std::set<std::pair<int, int>> armedSeen_;
    std::size_t seenTrace_ = 0;
    bool popupSeen_ = false;
    const StepRow* lastTaken_ = nullptr;
    int stopAfter_ = -1;
};

}  // namespace activity_test

#pragma once
// The room cleaning played as a child plays it: a fresh harness with the
// game's search paths, the scene launched, and each step taken once it is
// armed, with taps, drags and rubs on the named nodes.
#include <memory>
#include <string>

#include "activities/cleaning/GamePlaySceneCleaning.h"
#include "desktop/harness/Harness.h"

namespace cleaning_test {

using Step = GamePlaySceneCleaning::Step;
using Baby = GamePlaySceneCleaning::Baby;

// What the finger takes to rub a step's tool, and where it rubs.
struct RubPlace {
    const char* trigger;
    const char* target;
};
RubPlace rubPlace(int step);

class CleaningPlay {
public:
    CleaningPlay();

    harness::Harness& h() { return *run_; }
    GamePlaySceneCleaning* scene() const;
    engine::Node* node(const std::string& path) const;
    engine::Node* fill() const { return node("bar/inner"); }
    engine::Node* skin(Baby baby, const std::string& name) const {
        return node(GamePlaySceneCleaning::skinPath(baby, name));
    }
    // Where a node stands in the design space (the room and "Spa" sit at the origin).
    engine::Vec2 placeOf(const std::string& path) const;

    // Steps until the step (or one of its items) is armed; false when it never is within 60 s.
    bool waitArmed(int step, int item = 0);
    // Takes one step the way the child does; the toys go into the box 1 to 5.
    void take(int step);
    // Takes every step from where the play stands (after the last step taken
    // with take) up to, not including, `until`; after the boy's towel the
    // bath steps are the girl's.
    void playUntil(int until);
    // Holds a rub step's tool through its trigger (the finger stays down).
    void grab(int step);
    // Moves around the middle of the step's target, in contact with it.
    void rubMoves(int step, int moves);
    // Grabs, rubs until the rub completes and lets go; the moves it took.
    int rubToTheEnd(int step);
    // A play effect of this file so far.
    int plays(const std::string& file) const;
    // Looping effects of this file still sounding.
    int loopsOf(const std::string& file) const;

private:
    void advancePast(int step);

    std::unique_ptr<harness::Harness> run_;
    std::size_t next_ = 0;  // in the order of play
};

}  // namespace cleaning_test

#pragma once
// The diaper change played as a child plays it: a fresh harness with the
// game's search paths, the scene launched, and each step taken once its hint
// is up (armed), with taps, drags and rubs on the named nodes.
#include <memory>
#include <string>

#include "activities/diaper/GamePlaySceneDiper.h"
#include "desktop/harness/Harness.h"

namespace diaper_test {

using Step = GamePlaySceneDiper::Step;
using Baby = GamePlaySceneDiper::Baby;

class DiaperPlay {
public:
    explicit DiaperPlay(harness::Options options = {});

    harness::Harness& h() { return *run_; }
    GamePlaySceneDiper* scene() const;
    engine::Node* node(const std::string& name) const;
    engine::Node* fill() const;
    engine::Node* skin(Baby baby, const std::string& name) const { return scene()->skin(baby, name); }

    // Steps until the step is armed; false when it never is within 60 s.
    bool waitArmed(int step);
    // Takes one step the way the child does (the pick picks diaper 3).
    void take(int step);
    // Takes every step from the current one up to (not including) `until`,
    // for the baby whose turn it is; the pass of the boy starts with the light.
    void playUntil(int until);
    // Holds the tool of a rub step (through its trigger) and rubs it over the
    // care zone until the rub completes; the number of moves it took.
    int rubToTheEnd(int step);
    // Moves that stay in contact with the care zone, around its middle.
    void rubMoves(int moves);

private:
    std::unique_ptr<harness::Harness> run_;
};

}  // namespace diaper_test

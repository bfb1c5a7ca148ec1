#pragma once
// A seeded random player for the game: taps (anywhere on the screen and on
// whatever is on it), drags, rubs, keys, background and foreground, as a
// child who has not understood the game would. The same seed gives the same
// moves on the same game.
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace harness {
class Harness;
}

namespace random_play {

class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : random_(seed) {}
    // The run played next (a game that ends is started again).
    void playOn(harness::Harness& h) { h_ = &h; }
    // Plays until `seconds` of game time have passed or the game ends.
    void play(double seconds);
    // The last moves, for a failure message.
    std::string lastMoves() const;

private:
    int between(int low, int high);
    double real(double low, double high);
    void note(std::string move);
    engine::Vec2 anywhere();
    engine::Vec2 onSomething();
    void tap(engine::Vec2 at);
    void drag();
    void rub();
    void key();
    void backgroundAndBack();
    void wait();

    harness::Harness* h_ = nullptr;
    std::mt19937 random_;
    std::vector<std::string> moves_;
};

// Puts the first scene of a run up: the launch (splash, then the menu) for
// 0, activity n for n (the launch when the build has no such activity).
void startFor(harness::Harness& h, int activity);

}  // namespace random_play

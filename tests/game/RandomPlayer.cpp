/*
 * Plays the game by drawing weighted random moves and sending them through the harness until the
 * game time is used up or the game ends. Moves, places and durations all come from one generator,
 * so adding, removing or reordering a draw changes everything that follows for a given seed. A
 * harness has to be set with playOn before play is called. Moves are noted before they are carried
 * out, so the list also holds the one during which something went wrong.
 */
#include "RandomPlayer.h"

#include <algorithm>

#include "activities/ActivitySequence.h"
#include "app/AssetPaths.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/scene/Scene.h"

namespace random_play {
namespace {

// The part of a box on the screen, where a finger can reach it.
engine::Rect onScreen(const engine::Rect& box) {
    // Cuts the box to the 960 by 640 screen: x -50 with width 100 becomes x 0 with width 50. A box
    // wholly outside gets a negative size, such as -40 for x 1000 with width 50, which the
    // caller's size test rejects.
    const double left = std::max(box.x, 0.0), bottom = std::max(box.y, 0.0);
    const double right = std::min(box.x + box.width, 960.0), top = std::min(box.y + box.height, 640.0);
    return {left, bottom, right - left, top - bottom};
}

// Visible nodes of the running scene with something on screen to touch.
void collectTouchable(engine::Node* node, std::vector<engine::Node*>& out) {
    // A hidden node hides its children too, so the walk stops here. A node merely off the screen
    // does not stop it, since a child may lie outside its parent's box.
    if (!node->isVisible()) return;
    const engine::Rect box = onScreen(node->worldBoundingBox());
    if (box.width > 1 && box.height > 1) out.push_back(node);
    for (const auto& child : node->children()) collectTouchable(child.get(), out);
}

}  // namespace

void RandomPlayer::play(double seconds) {
    const double end = h_->time() + seconds;
    // Checked only between moves, so the last one may run past the end.
    while (h_->time() < end && !h_->hasEnded()) {
        // The bounds below are cumulative: 30 in 100 moves tap anywhere, 25 tap a node, 15 drag,
        // 10 rub, 8 press a key, 5 go to the background and 7 wait.
        const int pick = between(0, 99);
        if (pick < 30)
            tap(anywhere());
        else if (pick < 55)
            tap(onSomething());
        else if (pick < 70)
            drag();
        else if (pick < 80)
            rub();
        else if (pick < 88)
            key();
        else if (pick < 93)
            backgroundAndBack();
        else
            wait();
    }
}

std::string RandomPlayer::lastMoves() const {
    std::string text;
    for (const auto& move : moves_) text += "\n  " + move;
    return text;
}

// Both ends are included, so between(0, 1) is a coin toss and an index needs size minus one.
int RandomPlayer::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}
double RandomPlayer::real(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

void RandomPlayer::note(std::string move) {
    // Keeps the last 12 notes. A tap on a node uses two of them, one for the node and one for the
    // tap.
    if (moves_.size() == 12) moves_.erase(moves_.begin());
    moves_.push_back("t=" + std::to_string(h_->time()) + " " + move);
}

// A little past the screen's edges too: fingers slip off.
engine::Vec2 RandomPlayer::anywhere() {
    // Braces fix the order, x drawn before y, which the arguments of a plain function call would
    // not.
    return {real(-20, 980), real(-20, 660)};
}

engine::Vec2 RandomPlayer::onSomething() {
    // Collected anew on each call, because the pointers are only good while the scene keeps its
    // nodes.
    std::vector<engine::Node*> touchable;
    if (auto* scene = engine::Director::instance().runningScene()) collectTouchable(scene, touchable);
    if (touchable.empty()) return anywhere();
    engine::Node* node = touchable[between(0, static_cast<int>(touchable.size()) - 1)];
    const engine::Rect box = onScreen(node->worldBoundingBox());
    note("on \"" + node->name() + "\"");
    return {box.x + real(0, box.width), box.y + real(0, box.height)};
}

void RandomPlayer::tap(engine::Vec2 at) {
    note("tap " + std::to_string(at.x) + "," + std::to_string(at.y));
    h_->tap(at);
}

void RandomPlayer::drag() {
    const engine::Vec2 from = between(0, 1) ? onSomething() : anywhere();
    const engine::Vec2 to = anywhere();
    const double seconds = real(0.05, 1.5);
    note("drag to " + std::to_string(to.x) + "," + std::to_string(to.y));
    h_->drag(from, to, seconds);
}

void RandomPlayer::rub() {
    const engine::Vec2 at = onSomething();
    const int moves = between(1, 90);
    note("rub " + std::to_string(moves));
    h_->rub(at, moves);
}

void RandomPlayer::key() {
    const int codes[] = {engine::kKeyBack, engine::kKeyBackspace, 0, 13, 32, 1000, -1};
    // Covers all seven codes; the upper bound has to change along with the list.
    const int code = codes[between(0, 6)];
    note("key " + std::to_string(code));
    h_->key(code);
}

void RandomPlayer::backgroundAndBack() {
    note("background");
    h_->background();
    h_->wait(real(0, 2));
    h_->foreground();
    h_->step();
}

void RandomPlayer::wait() {
    const double seconds = real(0, 1.5);
    note("wait " + std::to_string(seconds));
    h_->wait(seconds);
}

void startFor(harness::Harness& h, int activity) {
    harness::connectLifecycle(h);
    if (activity == 0 || !hasActivityScene(activity)) {
        h.launch(harness::launchGame);
        return;
    }
    // The paths have to be in place before the scene is created on the next line.
    addGameSearchPaths(engine::Director::instance().files());
    h.launchScene(createActivityScene(activity));
}

}  // namespace random_play

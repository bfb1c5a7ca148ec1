/*
 * Plays the diaper scene on a harness it owns, turning each step of the scene into taps, drags or
 * rubs on named nodes. playUntil calls take for one step after another, and take first waits in
 * waitArmed, because a step can be played only once its hint is up. The scene is looked up again
 * at each use. A step that never arms, or an unknown one, ends in a runtime_error.
 */
#include "DiaperPlay.h"

#include <cmath>
#include <stdexcept>

#include "app/AssetPaths.h"
#include "engine/core/Director.h"

namespace diaper_test {

using engine::Vec2;

DiaperPlay::DiaperPlay(harness::Options options) : run_(std::make_unique<harness::Harness>(std::move(options))) {
    addGameSearchPaths(engine::Director::instance().files());
    run_->launchScene(GamePlaySceneDiper::createScene());
}

GamePlaySceneDiper* DiaperPlay::scene() const {
    auto* running = engine::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<GamePlaySceneDiper*>(running->children().front().get());
}

engine::Node* DiaperPlay::node(const std::string& name) const {
    return run_->findNode(name);
}

engine::Node* DiaperPlay::fill() const {
    return run_->findNode("bar/inner");
}

bool DiaperPlay::waitArmed(int step) {
    for (int i = 0; i < 60 * 30 && !scene()->isArmed(step); ++i) run_->step();
    return scene()->isArmed(step);
}

void DiaperPlay::rubMoves(int moves) {
    const Vec2 centre = run_->targetPoint("dummy");
    for (int i = 0; i < moves; ++i) {
        // The contact points lie on a circle of radius 8, an eighth of a turn apart, so i = 2 is a
        // quarter turn and i = 8 is back at the start.
        const double angle = 2 * 3.14159265358979 * (i % 8) / 8.0;
        run_->move(centre + Vec2{std::cos(angle), std::sin(angle)} * 8.0);
    }
}

int DiaperPlay::rubToTheEnd(int step) {
    run_->down(step == Step::kTissue ? "tissueBox" : "handDown");
    int moves = 0;
    // The completing move ends the drag and with it the loop; the limit of 1000 keeps a rub that
    // never completes from hanging the test.
    while (scene()->isDragging(step) && moves < 1000) {
        rubMoves(1);
        ++moves;
    }
    run_->up("dummy");
    return moves;
}

void DiaperPlay::take(int step) {
    if (!waitArmed(step)) throw std::runtime_error("step " + std::to_string(step) + " never armed");
    auto& h = *run_;
    switch (step) {
        case Step::kLight:
            h.tap("light");
            break;
        case Step::kDirtyDiaper:
            h.drag("itemDrop", "binFront");
            break;
        case Step::kTissue:
            rubToTheEnd(step);
            break;
        case Step::kPowder:
            h.drag("powder", "dummy");
            break;
        case Step::kCream:
            h.drag("careem", "dummy");
            break;
        case Step::kCreamRub:
            rubToTheEnd(step);
            break;
        case Step::kDiaperButton:
            h.tap("diperBtn");
            for (int i = 0; i < 90 && !scene()->isSelectable(3); ++i) h.step();
            h.tap("gridDiper/selectDiper3");
            break;
        case Step::kTick:
            h.tap("tickBtn");
            break;
        case Step::kNewDiaper:
            h.drag("diperChange", "dummy");
            break;
        case Step::kGirl:
            h.tap("girlSelect");
            break;
        default:
            throw std::runtime_error("no such step");
    }
}

void DiaperPlay::playUntil(int until) {
    // Only the untouched scene, where neither baby has its turn, starts at the light. Call this at
    // the start of a pass: midway through one it would begin again at the dirty diaper.
    int first = Step::kDirtyDiaper;
    if (!scene()->isBoysTurn() && !scene()->isGirlsTurn()) first = Step::kLight;
    for (int step = first; step < until; ++step) take(step);
}

}  // namespace diaper_test

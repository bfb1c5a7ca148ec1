/*
 * Drives the room cleaning scene through a harness, turning step numbers into the taps, drags and
 * rubs a test needs. Taking a step waits until the scene arms it, performs the gesture and then
 * moves a cursor along the order of play, which playing up to a given step follows. Rubs hold the
 * tool and circle over its target until the scene itself ends the drag. Sounds are judged from two
 * sources: the effect trace for what was played, and the audio service for what still loops.
 */
#include "CleaningPlay.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "app/AssetPaths.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"

namespace cleaning_test {

using engine::Vec2;

// Steps done by tapping or dropping have no rub place and throw, so a wrong step number shows at
// once.
RubPlace rubPlace(int step) {
    switch (step) {
        case Step::kWall:
            return {"grid/btn2", "dummy1"};
        case Step::kTable:
            return {"grid/btn3", "tableDust1"};
        case Step::kWindow:
            return {"grid/btn4", "dummy1"};
        case Step::kFloor:
            return {"wiper", "floorDust4"};
        case Step::kSoap:
            return {"Spa/soap", "Spa/dummySpa"};
        case Step::kShower:
            return {"Spa/shower", "Spa/dummySpa"};
        case Step::kTowel:
            return {"Spa/towel", "Spa/dummySpa"};
        default:
            throw std::runtime_error("step " + std::to_string(step) + " is no rub");
    }
}

// The search paths are added before the scene is created, because it loads its assets through
// them.
CleaningPlay::CleaningPlay() : run_(std::make_unique<harness::Harness>()) {
    addGameSearchPaths(engine::Director::instance().files());
    run_->launchScene(GamePlaySceneCleaning::createScene());
}

// Null when nothing runs or another scene has taken over, for instance after leaving for the menu.
GamePlaySceneCleaning* CleaningPlay::scene() const {
    auto* running = engine::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<GamePlaySceneCleaning*>(running->children().front().get());
}

engine::Node* CleaningPlay::node(const std::string& path) const {
    return run_->findNode(path);
}

// A position is relative to the parent, so the parent converts it. The node must exist and have a
// parent.
Vec2 CleaningPlay::placeOf(const std::string& path) const {
    engine::Node* n = node(path);
    return n->parent()->toWorldSpace(n->position());
}

bool CleaningPlay::waitArmed(int step, int item) {
    for (int i = 0; i < 60 * 30 && !scene()->isArmed(step, item); ++i) run_->step();
    // Asked again after the loop, so arming on the very last frame still counts.
    return scene()->isArmed(step, item);
}

void CleaningPlay::grab(int step) {
    run_->down(rubPlace(step).trigger);
}

void CleaningPlay::rubMoves(int step, int moves) {
    const Vec2 centre = run_->targetPoint(rubPlace(step).target);
    for (int i = 0; i < moves; ++i) {
        // Eight points 45 degrees apart on a circle of radius 8. The count restarts with every
        // call: a single move always goes to angle 0, 8 units to the right of the centre.
        const double angle = 2 * std::numbers::pi * (i % 8) / 8.0;
        run_->move(centre + Vec2{std::cos(angle), std::sin(angle)} * 8.0);
    }
}

int CleaningPlay::rubToTheEnd(int step) {
    grab(step);
    int moves = 0;
    // The scene ends the drag when the rub completes. The limit of 1000 stops a rub that never
    // does.
    while (scene()->isDragging(step) && moves < 1000) {
        rubMoves(step, 1);
        ++moves;
    }
    run_->up(rubPlace(step).target);
    return moves;
}

void CleaningPlay::take(int step) {
    // Toys are numbered from 1, the items of other steps use 0.
    const int item = step == Step::kToys ? 1 : 0;
    if (!waitArmed(step, item)) throw std::runtime_error("step " + std::to_string(step) + " never armed");
    auto& h = *run_;
    switch (step) {
        case Step::kToyBox:
            h.tap("grid/btn1");
            break;
        case Step::kToys:
            for (int n = 1; n <= GamePlaySceneCleaning::kToyCount; ++n) h.drag("toy" + std::to_string(n), "boxBack");
            break;
        case Step::kWiperOut:
            h.tap("grid/btn5");
            break;
        case Step::kWaterBottle:
            h.tap("waterBottle");
            break;
        case Step::kPicture:
            h.tap("pic0");
            break;
        case Step::kPainting:
            h.tap("paint0");
            break;
        default:
            rubToTheEnd(step);
    }
    advancePast(step);
}

namespace {
// The order of play; after the boy's towel the bath starts again with the soap.
constexpr int kOrder[] = {Step::kToyBox,   Step::kToys,   Step::kWall,        Step::kTable,   Step::kWindow,
                          Step::kWiperOut, Step::kFloor,  Step::kWaterBottle, Step::kPicture, Step::kPainting,
                          Step::kSoap,     Step::kShower, Step::kTowel};
// Index of the soap in kOrder; it must follow if steps are added or removed before it.
constexpr std::size_t kBathStart = 10;
}  // namespace

// `until` must lie ahead of the cursor. From a fresh start, playing until the wall takes the toy
// box and the toys, then stops with the wall untouched.
void CleaningPlay::playUntil(int until) {
    while (kOrder[next_] != until) take(kOrder[next_]);
}

// The towel is entry 12 of 13, so its successor would be 13, past the end, and the cursor goes
// back to 10, the soap.
void CleaningPlay::advancePast(int step) {
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (kOrder[i] == step) next_ = i + 1 < std::size(kOrder) ? i + 1 : kBathStart;
}

// Counts over the whole run, so compare the values before and after an action.
int CleaningPlay::plays(const std::string& file) const {
    int n = 0;
    for (auto& e : run_->trace("effect")) n += e["op"] == "play" && e["file"] == file;
    return n;
}

int CleaningPlay::loopsOf(const std::string& file) const {
    int n = 0;
    for (const auto& e : engine::Director::instance().audio().loopingEffects()) n += e.file == file;
    return n;
}

}  // namespace cleaning_test

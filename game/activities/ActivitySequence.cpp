/*
 * Turns an activity number into a new scene through a fixed table indexed by that number; asking
 * whether a scene exists and making one share the same lookup, so they cannot disagree.
 */
#include "activities/ActivitySequence.h"

#include <array>

#include "activities/checkup/GamePlaySceneLevel1.h"
#include "activities/cleaning/GamePlaySceneCleaning.h"
#include "activities/diaper/GamePlaySceneDiper.h"
#include "activities/dressup/GamePlaySceneDressUp.h"
#include "activities/feeding/GamePlaySceneEating.h"
#include "activities/play/GamePlayScenePlay.h"
#include "engine/base/Log.h"

namespace {
using Factory = engine::Scene* (*)();

// Activities not built yet have no entry.
constexpr std::array<Factory, 7> kActivities = {
    nullptr,                              // 0: none
    &GamePlaySceneLevel1::createScene,    // 1: mother's check-up
    &GamePlaySceneDiper::createScene,     // 2: diaper change
    &GamePlaySceneCleaning::createScene,  // 3: bath and room cleaning
    &GamePlayScenePlay::createScene,      // 4: play
    &GamePlaySceneEating::createScene,    // 5: feeding
    &GamePlaySceneDressUp::createScene,   // 6: dress-up
};

Factory factoryFor(int number) {
    // Checked before indexing: -1 and 7 fall outside the seven entries and give nullptr, while 0
    // is inside and finds the empty entry.
    if (number < 0 || number >= static_cast<int>(kActivities.size())) return nullptr;
    return kActivities[number];
}
}  // namespace

// Only looks in the table and builds no scene, so it is cheap to ask before leaving the current
// one.
bool hasActivityScene(int number) {
    return factoryFor(number) != nullptr;
}

engine::Scene* createActivityScene(int number) {
    Factory make = factoryFor(number);
    if (!make) {
        engine::log(engine::LogLevel::Info, "activity", "no activity number " + std::to_string(number));
        return nullptr;
    }
    // Each call makes another scene; none is kept here.
    return make();
}

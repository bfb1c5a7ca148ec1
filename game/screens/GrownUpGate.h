#pragma once
// The grown-up's gate: before the game sends a child out of it (a store
// page, the maker's other app, the privacy page), a small question over the
// screen that a reader answers and a small child does not: three numbers
// written as words, tapped in order on a keypad of nine. Only a right answer
// goes on; a wrong number, the close button or the back key return to the
// screen. The settings key "parentalGate" (the host's, false by default)
// turns it on; off, the way out opens at once, as it always did.
//
// While the gate is up it takes every touch and the back key, and it is a
// modal that holds the scene touch gate (SceneTouchGate.h), as the privacy
// page does.
#include <array>
#include <functional>

#include "app/Music.h"
#include "engine/core/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

class GrownUpGate : public engine::Layer, public Music {
public:
    static constexpr int kDigits = 3;

    // Runs `goOn` at once when "parentalGate" is off; else puts a gate over
    // `screen` and runs `goOn` only once a grown-up has answered it.
    static void guard(engine::Layer* screen, std::function<void()> goOn);
    // Whether a gate is up over `screen`; one that closed in this step still
    // counts, so the back key that closed it opens nothing else.
    static bool isUpOn(const engine::Node* screen);

    static GrownUpGate* create(std::function<void()> goOn);
    bool init(std::function<void()> goOn);
    const char* typeName() const override { return "GrownUpGate"; }

    bool onTouchBegan(engine::Touch& touch);
    void onKeyReleased(int code);
    void onExit() override;

    // The numbers asked for, each 1 to 9, in the order they must be tapped.
    const std::array<int, kDigits>& answer() const { return answer_; }

private:
    enum class Outcome { Passed, Failed, Closed };

    void pickAnswer();
    void build();
    void tapKey(int digit);
    void finish(Outcome outcome);

    std::function<void()> goOn_;
    std::array<int, kDigits> answer_{};
    int entered_ = 0;
    bool done_ = false;
    long doneInFrame_ = -1;
    std::array<engine::Sprite*, kDigits> words_{};
    std::array<engine::Sprite*, 9> keys_{};
    engine::Sprite* close_ = nullptr;
};

#pragma once
// Rubbing a held tool over a target until a progress bar fills: the diaper
// change's tissue and cream, and the same mechanic for the room's dusters and
// the bath's soap, shower and towel.
//
// Each move of the tool while it touches the target counts once: the scene's
// skins change by a step and the bar's fill grows along x. The first move in
// contact at a full bar completes the rub. The fill's x scale is the
// progress, so a tool let go and taken up again goes on where it stopped.
#include <functional>
#include <string>

class Music;
namespace engine {
class Node;
}

// A rub's usual loop and pace, the defaults of a step row's rub as well.
inline constexpr const char* kRubSound = "sounds/tool/rubbing.mp3";
inline constexpr double kRubFillStep = 0.004;

// What differs from one rub to the next.
struct RubValues {
    // Loops from the first contact until the release or the completion.
    std::string sound = kRubSound;
    // Growth of the fill's x scale per counted move: 250 moves fill the bar.
    double fillStep = kRubFillStep;
    // Played once when the rub completes.
    std::string completionSound = "sounds/completion.mp3";
    // Every move in contact, counted or completing (hints away, emitters on).
    std::function<void()> onContact;
    // One counted move: the skins change by a step.
    std::function<void()> onStep;
    // The completing move: the skins take their final values, and whatever
    // the scene does next.
    std::function<void()> onComplete;
};

class RubTask {
public:
    enum class Outcome { Apart, Counted, Completed };

    // One move of `tool`, held by the finger, against `target`. `bar` is shown
    // while rubbing; `fill`'s x scale is the progress from 0 to 1.
    Outcome move(Music& sound, const RubValues& values, engine::Node* tool, engine::Node* target, engine::Node* bar,
                 engine::Node* fill);
    // The finger let go before the end: the rub sound stops, the fill stays.
    void release();
    // The looping sound of the current rub has been started.
    bool soundOn() const { return soundOn_; }

private:
    bool soundOn_ = false;
    unsigned soundId_ = 0;
};

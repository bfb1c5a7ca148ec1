#pragma once
// One step of an activity as data: a tap on a node, a drag of a tool onto a
// zone, a rub of a tool over a zone until the rub bar is full, or a counted
// step whose items (toys, cuts, spoon trips) are taken one by one. Each
// script field is named by the moment the frame runs it. A row names its
// hint (a timeline's looping animation or a node's pulse): the frame starts
// it whenever the step is armed and again after every let-go, and stops it
// when the finger takes the step. The factories in `row` fill the common
// shape from named fields; the chained setters adjust the rest:
//
//   row::tap(7, "pic0", {hide("pic0"), ...}).pulsing("pic0").runsOn("pic0")
//   row::rub({.step = 1, .touched = "btn2", .tool = "duster1", ...}).through("grid").withEmitter("dustPart1")
#include <optional>
#include <string>
#include <vector>

#include "activities/RubTask.h"
#include "activities/Script.h"

inline constexpr const char* kSelectionSound = "sounds/selection.mp3";

// How a rub rubs (RubTask): its looping sound, the bar's growth per counted
// move, and cues run at once (waits are skipped): on every move in contact,
// on each counted move, and on the completing move (the final values; the
// completion sound and the celebration follow it).
struct RubCues {
    std::string sound = kRubSound;
    double fillStep = kRubFillStep;
    Script onContact;
    Script onStep;
    Script onFinal;
};

// What shows the child which step to take: a timeline looping one of its
// animations, or a node pulsing (0.3 s, 1.1, 1.0). At a grab or a tap a
// pulse stops at scale 1.0 and a looping timeline rests at `restFrame`
// (when set; a tap's hint without one is left to the tap's script). After
// a let-go it starts again `delay` seconds after the tool lands.
struct StepHint {
    std::string timeline;
    std::string animation;
    std::string pulse;  // a node path
    std::optional<int> restFrame;
    double delay = 0.2;

    bool isSet() const { return !pulse.empty() || !timeline.empty(); }
};

// One item of a counted step. The finger takes the item by `node` (the row's
// node when empty); a dragged item flies back to `home` when let go early.
struct CountedItem {
    std::string node;
    engine::Vec2 home;
    Script onGrab;  // after the row's onGrab
    Script onDone;  // when this item's gesture succeeds, before the row's onEach or onLast
    Script onHome;  // as it lands home after a let-go, before the row's onHome
    StepHint hint;  // its own hint (a toy's pulse); the row's when unset
};

struct StepRow {
    enum class Gesture { Tap, Drag, Rub };
    // What a touch-began does after this row took it: go on with the rows
    // below, accept the touch and test nothing more, or refuse it.
    enum class Outcome { Continue, Claim, Refuse };
    enum class Hand { Keep, Hide, Show };

    int step = 0;
    Gesture gesture = Gesture::Tap;
    std::string node;                      // what the finger touches (a node path)
    std::string panel;                     // when set, `node` is hit in this panel's node space
    std::string held;                      // the tool, when it is not the node touched (a duster behind its button)
    std::string zone;                      // drop or rub target, looked up again on every move
    engine::Vec2 home;                     // where the tool flies back when let go before the end
    std::optional<engine::Vec2> doneHome;  // rubs: where it flies when done (`home` when unset)
    double flight = 0.2;                   // seconds of those flights
    std::string runOn;                     // node path the onTap / onDrop script runs on; "." the layer
    std::string emitter;                   // rubs: restarted on contact, stopped at release and completion
    std::string sound = kSelectionSound;   // played when the row takes a touch ("" none)
    Outcome outcome = Outcome::Continue;
    StepHint hint;
    // Taps only.
    bool disarms = true;      // the tap disarms the step (a category button may stay armed)
    bool celebrates = false;  // the celebration particle starts at the tap
    Hand hand = Hand::Keep;   // what the tap does to the hand pointer

    Script onTap;      // tap: at once up to its first wait, then on `runOn` (the layer by default)
    Script onGrab;     // drag, rub: when the finger takes the tool
    Script onDrop;     // drag: when the tool meets the zone, on `runOn` (the tool by default)
    RubCues rub;       // rub: the moves
    Script onRubDone;  // rub: on the tool after its flight to doneHome
    Script onLetGo;    // drag, rub: the moment the finger lets go early (hints away, emitters off)
    Script onHome;     // drag, rub: as the tool lands home after a let-go; the touch gate opens after it

    // Counted steps: the items are armed one by one (arm(step, item)); each
    // success counts, and the one that completes the count runs onLast
    // instead of onEach (five toys in any order).
    std::vector<CountedItem> items;
    Script onEach;
    Script onLast;

    bool isCounted() const { return !items.empty(); }
    bool isTap() const { return gesture == Gesture::Tap; }

    // Chained setters.
    StepRow through(std::string panelPath) && {
        panel = std::move(panelPath);
        return std::move(*this);
    }
    StepRow holding(std::string tool) && {
        held = std::move(tool);
        return std::move(*this);
    }
    StepRow runsOn(std::string path) && {
        runOn = std::move(path);
        return std::move(*this);
    }
    StepRow withEmitter(std::string path) && {
        emitter = std::move(path);
        return std::move(*this);
    }
    StepRow doneAt(engine::Vec2 at) && {
        doneHome = at;
        return std::move(*this);
    }
    StepRow flying(double seconds) && {
        flight = seconds;
        return std::move(*this);
    }
    StepRow withSound(std::string file) && {
        sound = std::move(file);
        return std::move(*this);
    }
    StepRow claims() && {
        outcome = Outcome::Claim;
        return std::move(*this);
    }
    StepRow refuses() && {
        outcome = Outcome::Refuse;
        return std::move(*this);
    }
    StepRow staysArmed() && {
        disarms = false;
        return std::move(*this);
    }
    StepRow celebrating() && {
        celebrates = true;
        return std::move(*this);
    }
    StepRow hidingHand() && {
        hand = Hand::Hide;
        return std::move(*this);
    }
    StepRow showingHand() && {
        hand = Hand::Show;
        return std::move(*this);
    }
    // The hint: a timeline's looping animation, or a node's pulse.
    StepRow hinting(std::string timeline, std::string animation) && {
        hint.timeline = std::move(timeline);
        hint.animation = std::move(animation);
        return std::move(*this);
    }
    StepRow pulsing(std::string node) && {
        hint.pulse = std::move(node);
        return std::move(*this);
    }
    // Where a grab pauses the hint's timeline: the tool's rest pose.
    StepRow restingAt(int frame) && {
        hint.restFrame = frame;
        return std::move(*this);
    }
    // Seconds between the landing after a let-go and the hint (0.2 by default).
    StepRow hintAfterLanding(double seconds) && {
        hint.delay = seconds;
        return std::move(*this);
    }
    StepRow lettingGo(Script cues) && {
        onLetGo = std::move(cues);
        return std::move(*this);
    }
};

namespace row {
// The tool taken by `tool` and dragged onto `zone`; let go early it flies to
// `home` and onHome runs as it lands.
struct DragFields {
    int step = 0;
    std::string tool;
    std::string zone;
    engine::Vec2 home;
    Script onGrab;
    Script onDrop;
    Script onHome;
};
// The finger takes `touched` and rubs `tool` (the same node or another one)
// over `zone` until the bar is full.
struct RubFields {
    int step = 0;
    std::string touched;
    std::string tool;  // `touched` when empty
    std::string zone;
    engine::Vec2 home;
    Script onGrab;
    RubCues cues;
    Script onRubDone;
    Script onHome;
};
// A counted tap (four cuts with one knife): each success runs its item's
// onDone, then onEach, or onLast for the last one.
struct CountedTapFields {
    int step = 0;
    std::string node;
    std::vector<CountedItem> items;
    Script onEach;
    Script onLast;
};
// A counted drag (five toys into a box, five trips of one spoon): `zone` is
// the drop target.
struct CountedDragFields {
    int step = 0;
    std::string node;
    std::string zone;
    std::vector<CountedItem> items;
    Script onGrab;
    Script onEach;
    Script onLast;
};

// A tap on `node`.
StepRow tap(int step, std::string node, Script onTap);
StepRow drag(DragFields fields);
StepRow rub(RubFields fields);
StepRow countedTaps(CountedTapFields fields);
StepRow countedDrags(CountedDragFields fields);
}  // namespace row

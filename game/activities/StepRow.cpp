#include "activities/StepRow.h"

namespace row {

StepRow tap(int step, std::string node, Script onTap) {
    StepRow r;
    r.step = step;
    r.node = std::move(node);
    r.onTap = std::move(onTap);
    return r;
}

StepRow drag(int step, std::string tool, std::string zone, engine::Vec2 home, Script onGrab, Script onDrop,
             Script onHome) {
    StepRow r;
    r.step = step;
    r.gesture = StepRow::Gesture::Drag;
    r.node = std::move(tool);
    r.zone = std::move(zone);
    r.home = home;
    r.onGrab = std::move(onGrab);
    r.onDrop = std::move(onDrop);
    r.onHome = std::move(onHome);
    return r;
}

StepRow rub(int step, std::string touched, std::string tool, std::string zone, engine::Vec2 home, Script onGrab,
            RubCues cues, Script onRubDone, Script onHome) {
    StepRow r;
    r.step = step;
    r.gesture = StepRow::Gesture::Rub;
    r.node = std::move(touched);
    r.held = std::move(tool);
    if (r.held == r.node) r.held.clear();
    r.zone = std::move(zone);
    r.home = home;
    r.onGrab = std::move(onGrab);
    r.rub = std::move(cues);
    r.onRubDone = std::move(onRubDone);
    r.onHome = std::move(onHome);
    return r;
}

StepRow countedTaps(int step, std::string node, std::vector<CountedItem> items, Script onEach, Script onLast) {
    StepRow r = tap(step, std::move(node), {});
    r.items = std::move(items);
    r.onEach = std::move(onEach);
    r.onLast = std::move(onLast);
    return r;
}

StepRow countedDrags(int step, std::string node, std::string zone, std::vector<CountedItem> items, Script onGrab,
                     Script onEach, Script onLast) {
    StepRow r = drag(step, std::move(node), std::move(zone), {}, std::move(onGrab), {}, {});
    r.items = std::move(items);
    r.onEach = std::move(onEach);
    r.onLast = std::move(onLast);
    return r;
}

}  // namespace row

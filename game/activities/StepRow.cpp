/*
 * Builds step rows from bundles of named fields, moving the strings and scripts out of the
 * by-value arguments. The counted factories start from the plain tap or drag and add items. A
 * field no factory sets keeps StepRow's default, such as the 0.2 s flight, until a chained setter
 * changes it.
 */
#include "activities/StepRow.h"

namespace row {

StepRow tap(int step, std::string node, Script onTap) {
    StepRow r;
    r.step = step;
    r.node = std::move(node);
    r.onTap = std::move(onTap);
    return r;
}

StepRow drag(DragFields f) {
    StepRow r;
    r.step = f.step;
    r.gesture = StepRow::Gesture::Drag;
    r.node = std::move(f.tool);
    r.zone = std::move(f.zone);
    r.home = f.home;
    r.onGrab = std::move(f.onGrab);
    r.onDrop = std::move(f.onDrop);
    r.onHome = std::move(f.onHome);
    return r;
}

StepRow rub(RubFields f) {
    StepRow r;
    r.step = f.step;
    r.gesture = StepRow::Gesture::Rub;
    r.node = std::move(f.touched);
    r.held = std::move(f.tool);
    // An empty held means the tool is the touched node, so naming one node twice gives the same
    // row as leaving tool out.
    if (r.held == r.node) r.held.clear();
    r.zone = std::move(f.zone);
    r.home = f.home;
    r.onGrab = std::move(f.onGrab);
    r.rub = std::move(f.cues);
    r.onRubDone = std::move(f.onRubDone);
    r.onHome = std::move(f.onHome);
    return r;
}

StepRow countedTaps(CountedTapFields f) {
    StepRow r = tap(f.step, std::move(f.node), {});
    r.items = std::move(f.items);
    r.onEach = std::move(f.onEach);
    r.onLast = std::move(f.onLast);
    return r;
}

StepRow countedDrags(CountedDragFields f) {
    // No row home is given, because each counted item carries its own.
    StepRow r =
        drag({.step = f.step, .tool = std::move(f.node), .zone = std::move(f.zone), .onGrab = std::move(f.onGrab)});
    r.items = std::move(f.items);
    r.onEach = std::move(f.onEach);
    r.onLast = std::move(f.onLast);
    return r;
}

}  // namespace row

// The fingers' state machine on its own, without a scene: every kind of row
// brought to every moment of its life (armed, held, flying home, landed and
// waiting for its hint, done, left), then a touch-began, a move, a
// touch-end or a cancel of the finger that holds it or of a second finger.
// The effects it answers are what the frame performs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/StepMachine.h"

namespace {

using Kind = StepMachine::Effect::Kind;
using Tool = StepMachine::ToolState;
using Finger = StepMachine::FingerState;

// Drives StepMachine through touches and compares its answers as text. name and names turn effects
// into words, so an expected result reads as "grab trail", and an empty string means that nothing
// happens. Fingers owns the rows and the machine, brings a row to a Moment and applies an Event;
// check does this for one Case and then compares the effects, the tool state and the armed flag.
// The tests after the two big tables call the machine directly for what a single event can't show,
// such as stale reports, counting and handing over.
std::string name(const StepMachine::Effect& e) {
    switch (e.kind) {
        case Kind::Tap:
            return e.last ? "tap(last)" : "tap";
        case Kind::Grab:
            // The state the tool was taken from is part of the word, so a grab that cuts a let-go
            // short can be told from one at rest.
            switch (e.was) {
                case Tool::AtRest:
                    return "grab";
                case Tool::FlyingHome:
                    return "grab(flying)";
                case Tool::WaitingForHint:
                    return "grab(waiting)";
                case Tool::Held:
                    return "grab(held)";
            }
            return "grab";
        case Kind::Follow:
            return "follow";
        case Kind::Succeed:
            return e.last ? "succeed(last)" : "succeed";
        case Kind::LetGo:
            return "letGo";
        case Kind::Landed:
            return "landed";
        case Kind::HintAgain:
            return "hintAgain";
        case Kind::StartHint:
            return "startHint";
        case Kind::TrailAgain:
            return "trail";
    }
    return "?";
}

// Joined by single spaces in the order given, so the expected strings check the order of the
// effects as well as their kinds.
std::string names(const StepMachine::Effects& effects) {
    std::string out;
    for (const auto& e : effects) out += (out.empty() ? "" : " ") + name(e);
    return out;
}

// A tap, a drag, a rub, a counted tap and a counted drag, each on its own
// node; item 1 of the counted rows is the one played.
std::vector<StepRow> table() {
    // Row k of the list has step number k, which lets the Row enum below serve as the step. Both
    // counted rows have two items, so playing item 1 is not yet the last.
    std::vector<StepRow> rows{
        row::tap(1, "button", {}).pulsing("button"),
        row::drag({.step = 2, .tool = "cup", .zone = "mouth"}).hinting("main", "cupBlink"),
        row::rub({.step = 3, .touched = "sponge", .zone = "wall"}).pulsing("sponge"),
        row::countedTaps({.step = 4, .node = "knife", .items = {{}, {}}}),
        row::countedDrags({.step = 5, .zone = "box", .items = {{.node = "toy1"}, {.node = "toy2"}}}),
    };
    // Items are numbered from 1, so items[0] is item 1. toy1 gets a hint of its own here, and
    // arming it is expected to answer with that hint.
    rows[4].items[0].hint.pulse = "toy1";
    return rows;
}

// Starts at 1 so that a cast gives the step number, which also indexes touchedBy and kRows; both
// keep an empty entry at 0. A new row has to be added in all of these places.
enum class Row { Tap = 1, Drag, Rub, CountedTap, CountedDrag };
enum class Moment { Armed, Held, FlyingHome, WaitingForHint, Done, Left };
// The first four events come from finger 0, the one that bring uses; the Other events come from
// finger 1.
enum class Event { Down, Move, Up, Cancel, OtherDown, OtherMove, OtherUp };

const char* touchedBy(Row r) {
    static const char* const nodes[] = {"", "button", "cup", "sponge", "knife", "toy1"};
    return nodes[static_cast<int>(r)];
}

// Item 0 stands for a row that isn't counted.
int itemOf(Row r) {
    return r == Row::CountedTap || r == Row::CountedDrag ? 1 : 0;
}

// The machine is given the address of rows, which is declared before it and so outlives it.
struct Fingers {
    std::vector<StepRow> rows = table();
    StepMachine m;
    int trip = 0;  // of the last let-go
    std::string touched;

    Fingers() { m.setRows(&rows); }

    // Takes the place of a hit test: a target counts as touched when its node path equals the
    // given name. Effects arrive through the callback and are gathered in order, while the bool
    // that down returns goes to claimed if the caller passed one.
    StepMachine::Effects down(int finger, const std::string& node, bool* claimed = nullptr) {
        StepMachine::Effects out;
        const bool answer = m.down(
            finger, [&](const StepMachine::Target& t) { return t.nodePath() == node; },
            [&](const StepMachine::Effect& e) { out.push_back(e); });
        if (claimed) *claimed = answer;
        return out;
    }
    // Keeps the trip number of a let-go, because landed and hintDue must name the let-go they
    // report on. An up without a LetGo leaves the old number in place.
    StepMachine::Effects up(int finger) {
        StepMachine::Effects out = m.up(finger);
        for (const auto& e : out)
            if (e.kind == Kind::LetGo) trip = e.trip;
        return out;
    }

    // The row's step brought to a moment by the finger 0.
    void bring(Row r, Moment moment) {
        const int step = static_cast<int>(r), item = itemOf(r);
        // Arming comes first on each path, since an unarmed step would not answer the touch that
        // follows.
        m.arm(step, item);
        if (moment == Moment::Armed) return;
        // A tap has no held or flying phase, so these rows use just Armed, Done and Left. For Left
        // the tap is made before leaving, which is why the tap table expects the step disarmed
        // there.
        if (r == Row::Tap || r == Row::CountedTap) {
            down(0, touchedBy(r));  // a tap is done at once
            up(0);
            if (moment == Moment::Left) m.leave();
            return;
        }
        down(0, touchedBy(r));
        if (moment == Moment::Held) return;
        // Leaves with the finger still down and the step not yet done, so the drag table expects
        // it to be armed still, with its tool at rest.
        if (moment == Moment::Left) return m.leave();
        if (moment == Moment::Done) {
            // Success has to be reported before the finger lifts; lifting first would be a let-go
            // and send the tool flying home.
            m.succeeded(0);
            up(0);
            return;
        }
        up(0);
        // Nothing lands by itself here, as there is no scene to move the tool. Without this report
        // the tool stays in FlyingHome, which is the other moment that ends up here.
        if (moment == Moment::WaitingForHint) m.landed(step, item, trip);
    }

    StepMachine::Effects apply(Row r, Event e) {
        switch (e) {
            case Event::Down:
                return down(0, touchedBy(r));
            case Event::Move:
                return m.move(0);
            case Event::Up:
                return up(0);
            case Event::Cancel:
                return m.cancel(0);
            case Event::OtherDown:
                return down(1, touchedBy(r));
            case Event::OtherMove:
                return m.move(1);
            case Event::OtherUp:
                return up(1);
        }
        return {};
    }
};

// One line of a table: the row at a moment, the event, then the expected effects, the tool state
// and whether the step is armed afterwards.
struct Case {
    Row row;
    Moment moment;
    Event event;
    std::string effects;
    Tool after;
    bool armedAfter;
};

const char* const kRows[] = {"", "tap", "drag", "rub", "counted tap", "counted drag"};
// Indexed by the Moment value, so the order must follow the enum, as kEvents must follow Event.
const char* const kMoments[] = {"armed", "held", "flying home", "waiting for its hint", "done", "left"};
const char* const kEvents[] = {"down", "move", "up", "cancel", "other down", "other move", "other up"};

void check(const Case& c) {
    SCOPED_TRACE(std::string(kRows[static_cast<int>(c.row)]) + ", " + kMoments[static_cast<int>(c.moment)] + ", " +
                 kEvents[static_cast<int>(c.event)]);
    // A new machine for each case, so no line of a table depends on the one before it.
    Fingers f;
    f.bring(c.row, c.moment);
    // The event is applied inside this expectation; the state checks below are about what it
    // leaves behind and must stay after it.
    EXPECT_EQ(names(f.apply(c.row, c.event)), c.effects);
    const int step = static_cast<int>(c.row), item = itemOf(c.row);
    EXPECT_EQ(f.m.toolState(step, item), c.after);
    EXPECT_EQ(f.m.isArmed(step, item), c.armedAfter);
}

using E = Event;
using M = Moment;
using T = Tool;

TEST(StepMachine, TapsAtEveryMoment) {
    for (Row r : {Row::Tap, Row::CountedTap}) {
        // The trail follows a touch-began even when nothing is tapped, as the Done lines show, but
        // not once the activity is left. The counted row gives plain "tap" too, because item 1 of
        // 2 is not the last.
        const std::string tap = "tap trail";
        const Case cases[] = {
            {r, M::Armed, E::Down, tap, T::AtRest, false},
            {r, M::Armed, E::Move, "", T::AtRest, true},
            {r, M::Armed, E::Up, "", T::AtRest, true},
            {r, M::Armed, E::Cancel, "", T::AtRest, true},
            {r, M::Armed, E::OtherDown, tap, T::AtRest, false},  // no tool is held: any finger taps
            {r, M::Armed, E::OtherMove, "", T::AtRest, true},
            {r, M::Armed, E::OtherUp, "", T::AtRest, true},
            {r, M::Done, E::Down, "trail", T::AtRest, false},  // disarmed by its tap
            {r, M::Done, E::OtherDown, "trail", T::AtRest, false},
            {r, M::Left, E::Down, "", T::AtRest, false},
            {r, M::Left, E::OtherDown, "", T::AtRest, false},
        };
        for (const Case& c : cases) check(c);
    }
}

TEST(StepMachine, DragsAndRubsAtEveryMoment) {
    // The three kinds share one table because they differ in what success means, not in how they
    // are taken and let go. The step stays armed through a let-go, which is what allows the tool
    // to be grabbed again.
    for (Row r : {Row::Drag, Row::Rub, Row::CountedDrag}) {
        const Case cases[] = {
            {r, M::Armed, E::Down, "grab trail", T::Held, true},
            {r, M::Armed, E::Move, "", T::AtRest, true},
            {r, M::Armed, E::Up, "", T::AtRest, true},
            {r, M::Armed, E::Cancel, "", T::AtRest, true},
            {r, M::Armed, E::OtherDown, "grab trail", T::Held, true},
            {r, M::Armed, E::OtherMove, "", T::AtRest, true},
            {r, M::Armed, E::OtherUp, "", T::AtRest, true},
            // Held: the holding finger moves it and lets it go; a touch-began
            // of its own (a lost touch-end) keeps it; another finger does nothing.
            {r, M::Held, E::Down, "trail", T::Held, true},
            {r, M::Held, E::Move, "follow", T::Held, true},
            {r, M::Held, E::Up, "letGo", T::FlyingHome, true},
            {r, M::Held, E::Cancel, "letGo", T::FlyingHome, true},
            {r, M::Held, E::OtherDown, "", T::Held, true},
            {r, M::Held, E::OtherMove, "", T::Held, true},
            {r, M::Held, E::OtherUp, "", T::Held, true},
            // Flying home, or landed with its hint to come: a grab cancels the
            // rest of the let-go, by any finger.
            {r, M::FlyingHome, E::Down, "grab(flying) trail", T::Held, true},
            {r, M::FlyingHome, E::Move, "", T::FlyingHome, true},
            {r, M::FlyingHome, E::Up, "", T::FlyingHome, true},
            {r, M::FlyingHome, E::Cancel, "", T::FlyingHome, true},
            {r, M::FlyingHome, E::OtherDown, "grab(flying) trail", T::Held, true},
            {r, M::FlyingHome, E::OtherMove, "", T::FlyingHome, true},
            {r, M::FlyingHome, E::OtherUp, "", T::FlyingHome, true},
            {r, M::WaitingForHint, E::Down, "grab(waiting) trail", T::Held, true},
            {r, M::WaitingForHint, E::Move, "", T::WaitingForHint, true},
            {r, M::WaitingForHint, E::Up, "", T::WaitingForHint, true},
            {r, M::WaitingForHint, E::Cancel, "", T::WaitingForHint, true},
            {r, M::WaitingForHint, E::OtherDown, "grab(waiting) trail", T::Held, true},
            {r, M::WaitingForHint, E::OtherMove, "", T::WaitingForHint, true},
            {r, M::WaitingForHint, E::OtherUp, "", T::WaitingForHint, true},
            // Done: the step is disarmed and its tool no longer answers.
            {r, M::Done, E::Down, "trail", T::AtRest, false},
            {r, M::Done, E::Move, "", T::AtRest, false},
            {r, M::Done, E::Up, "", T::AtRest, false},
            {r, M::Done, E::Cancel, "", T::AtRest, false},
            {r, M::Done, E::OtherDown, "trail", T::AtRest, false},
            // Left (home, next): nothing, whatever was held.
            {r, M::Left, E::Down, "", T::AtRest, true},
            {r, M::Left, E::Move, "", T::AtRest, true},
            {r, M::Left, E::Up, "", T::AtRest, true},
            {r, M::Left, E::Cancel, "", T::AtRest, true},
            {r, M::Left, E::OtherDown, "", T::AtRest, true},
            {r, M::Left, E::OtherMove, "", T::AtRest, true},
            {r, M::Left, E::OtherUp, "", T::AtRest, true},
        };
        for (const Case& c : cases) check(c);
    }
}

// The let-go's own moments: the landing and the hint after it come in turn,
// and a report of a let-go that a grab cancelled (or that the activity left
// behind) does nothing.
TEST(StepMachine, ALetGoLandsThenItsHintComesUnlessTheToolIsTakenAgain) {
    for (Row r : {Row::Drag, Row::Rub, Row::CountedDrag}) {
        SCOPED_TRACE(kRows[static_cast<int>(r)]);
        const int step = static_cast<int>(r), item = itemOf(r);
        Fingers f;
        f.bring(r, M::FlyingHome);
        // The number of the first let-go, used for its reports in turn: a hint before the landing
        // is ignored, the landing counts once, and then the hint brings the tool to rest.
        const int first = f.trip;
        EXPECT_EQ(names(f.m.hintDue(step, item, first)), "") << "not before the landing";
        EXPECT_EQ(names(f.m.landed(step, item, first)), "landed");
        EXPECT_EQ(names(f.m.landed(step, item, first)), "") << "once";
        EXPECT_EQ(names(f.m.hintDue(step, item, first)), "hintAgain");
        EXPECT_EQ(f.m.toolState(step, item), T::AtRest);

        // Goes on with the same machine, whose tool is at rest again. Each round makes a new
        // let-go, takes the tool back at the given moment, and then sends the old let-go's reports
        // late.
        for (Moment taken : {M::FlyingHome, M::WaitingForHint}) {
            SCOPED_TRACE(kMoments[static_cast<int>(taken)]);
            f.down(0, touchedBy(r));
            f.up(0);
            const int trip = f.trip;
            // Takes this round one phase further, so the grab below cancels a waiting hint instead
            // of a flight.
            if (taken == M::WaitingForHint) f.m.landed(step, item, trip);
            f.down(0, touchedBy(r));
            EXPECT_EQ(names(f.m.landed(step, item, trip)), "");
            EXPECT_EQ(names(f.m.hintDue(step, item, trip)), "");
            EXPECT_EQ(names(f.m.move(0)), "follow") << "still in the hand";
            f.up(0);
        }
        // The last up in the loop left a let-go in flight, and f.trip is its current number. The
        // report below is therefore ignored because of the leaving, not because the number is old.
        f.m.leave();
        EXPECT_EQ(names(f.m.landed(step, item, f.trip)), "");
    }
}

TEST(StepMachine, ASecondFingerIsRefusedWhileAToolIsHeldAndFreeOnceItIsLetGo) {
    Fingers f;
    f.bring(Row::Drag, M::Held);
    // Arms the tap while finger 0 holds the cup, so the second finger has a target that would
    // answer if no tool were held.
    f.m.arm(1);
    // Starts as true so that the check for false proves that down gave an answer.
    bool claimed = true;
    EXPECT_EQ(names(f.down(1, "button", &claimed)), "") << "not even the armed tap";
    EXPECT_FALSE(claimed);
    // The refused touch must not use up the tap; the same touch works after finger 0 lets go.
    EXPECT_TRUE(f.m.isArmed(1));
    EXPECT_TRUE(f.m.isOtherFinger(1));
    EXPECT_EQ(f.m.holder(), 0);
    f.up(0);
    EXPECT_EQ(names(f.down(1, "button", &claimed)), "tap trail");
    EXPECT_TRUE(claimed);
    // A tap leaves the finger pressing, not holding, since it takes no tool.
    EXPECT_EQ(f.m.fingerState(1), Finger::Pressing);
}

TEST(StepMachine, CountedItemsCountToTheLastAndArmingStartsTheirHint) {
    Fingers f;
    EXPECT_EQ(names(f.m.arm(4, 1)), "") << "no hint";
    // Both items sit on the one node, so a touch that took every armed match would finish the row
    // at once.
    f.m.arm(4, 2);
    EXPECT_EQ(names(f.down(0, "knife")), "tap trail") << "one item a touch";
    // The count is back to 0 after the last item, as the next check shows, so it can't be used to
    // ask whether the row was finished.
    EXPECT_EQ(names(f.down(0, "knife")), "tap(last) trail");
    EXPECT_EQ(f.m.countOf(4), 0);

    const auto hint = f.m.arm(5, 1);
    // An assert and not an expect, because the next line reads hint[0] and an empty answer would
    // be out of range.
    ASSERT_EQ(names(hint), "startHint");
    EXPECT_EQ(hint[0].target.hint().pulse, "toy1") << "the item's own";
    ASSERT_EQ(names(f.m.arm(2)), "startHint");
    EXPECT_EQ(f.m.arm(2)[0].target.hint().animation, "cupBlink");
    f.m.arm(5, 2);
    // Taken in reverse order on purpose: what makes a success the last is the number of items
    // done, so here it falls to item 1.
    for (const char* toy : {"toy2", "toy1"}) {
        f.down(0, toy);
        EXPECT_EQ(f.m.fingerState(0), Finger::Holding);
        // The std::string makes this compare the text; two bare char pointers would be compared by
        // address.
        EXPECT_EQ(names(f.m.succeeded(0)), toy == std::string("toy1") ? "succeed(last)" : "succeed");
        // Frees the finger, which must let go of one toy before it can take the next.
        f.up(0);
    }
}

// A pick from a panel hands the finger a tool: it moves and lets go like one taken.
TEST(StepMachine, AToolHandedOverIsHeldByThatFinger) {
    Fingers f;
    f.m.arm(2);
    // Puts finger 3 down on no target, so it holds nothing until handOver gives it the tool of
    // step 2. The number differs from the usual 0 to show that the holder is the finger named in
    // the call.
    f.down(3, "nothing");
    f.m.handOver(3, 2);
    EXPECT_EQ(f.m.holder(), 3);
    EXPECT_EQ(names(f.m.move(3)), "follow");
    EXPECT_EQ(names(f.down(0, "cup")), "") << "another finger";
    EXPECT_EQ(names(f.up(3)), "letGo");
}

}  // namespace

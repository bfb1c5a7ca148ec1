// Every activity's rows and scripts checked against the built assets: each
// node, timeline, animation, rest frame, sound and picture they name must be
// there. The activities come from the game's activity table, so a new one is
// checked as soon as the table has it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActivityProbe.h"
#include "activities/ActivitySequence.h"
#include "app/AssetPaths.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"

using namespace cue;

namespace {

// Walks a frame's rows and scripts without playing them and looks up each name they hold in the
// node tree, the timelines or the search paths. Misses are gathered as text and not raised at
// once, so one run reports them all. The frame is held by reference and must outlive the check.
class AssetCheck {
public:
    explicit AssetCheck(ActivityFrame& frame) : frame_(frame) {}

    // Moves the list out at the end, so each checker serves one run.
    std::vector<std::string> run() {
        for (const auto* table : frame_.stepTables())
            for (const StepRow& row : *table) checkRow(row);
        int n = 0;
        // The opening script comes first in the list; those after it belong to idle characters.
        for (const Script& script : FrameProbe(&frame_).sceneScripts())
            checkScript(script, n++ == 0 ? "opening" : "idle");
        return std::move(missing_);
    }

private:
    void checkRow(const StepRow& row) {
        const std::string where = "step " + std::to_string(row.step);
        // Empty paths and "." are passed over and never looked up as nodes.
        for (const std::string* path : {&row.node, &row.panel, &row.held, &row.zone, &row.runOn})
            if (!path->empty() && *path != ".") checkNode(*path, where);
        if (!row.emitter.empty()) checkEmitter(row.emitter, where);
        if (!row.sound.empty()) checkFile(row.sound, where);
        // Looked up for rub rows only, whatever a row of another gesture holds in this field.
        if (row.gesture == StepRow::Gesture::Rub) checkFile(row.rub.sound, where);
        for (const Script* s : {&row.onTap, &row.onGrab, &row.onDrop, &row.rub.onContact, &row.rub.onStep,
                                &row.rub.onFinal, &row.onRubDone, &row.onLetGo, &row.onHome, &row.onEach, &row.onLast})
            checkScript(*s, where);
        checkScript(hintCues(row.hint), where);
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const CountedItem& item = row.items[i];
            // Items are numbered from 1 in messages, as they are when armed.
            const std::string at = where + " item " + std::to_string(i + 1);
            if (!item.node.empty()) checkNode(item.node, at);
            for (const Script* s : {&item.onGrab, &item.onDone, &item.onHome}) checkScript(*s, at);
            checkScript(hintCues(item.hint), at);
        }
    }

    // What the frame plays for a hint, as the cues that name the same things.
    static Script hintCues(const StepHint& hint) {
        // Turning the hint into cues lets checkScript cover it with no rules of its own. A rest
        // frame counts only when a timeline is named, since it is a frame of that timeline.
        Script cues;
        if (!hint.pulse.empty()) cues.push_back(pulse(hint.pulse));
        if (!hint.timeline.empty()) cues.push_back(loop(hint.timeline, hint.animation));
        if (!hint.timeline.empty() && hint.restFrame) cues.push_back(pause(hint.timeline, *hint.restFrame));
        return cues;
    }

    void checkScript(const Script& script, const std::string& where) {
        for (const Cue& c : script) {
            if (const auto* play = c.as<cues::Play>()) checkAnimation(*play, where);
            if (const auto* pause = c.as<cues::PauseAt>()) checkFrame(*pause, where);
            if (const auto* sound = c.as<cues::Sound>()) checkFile(sound->file, where);
            // Any of the numbered lines may be picked at play time, so all are checked. Numbering
            // starts at 0: a count of 3 needs 0.mp3, 1.mp3 and 2.mp3 after the folder's name.
            if (const auto* lines = c.as<cues::RandomSound>())
                for (int line = 0; line < lines->count; ++line)
                    checkFile(lines->folder + std::to_string(line) + ".mp3", where);
            if (c.as<cues::Praise>())
                for (int line = 0; line < frame_.config().praiseLines; ++line)
                    checkFile(frame_.config().praiseVoices + std::to_string(line) + ".mp3", where);
            if (const auto* picture = c.as<cues::Texture>()) checkFile(picture->picture, where);
            // A nested script is checked by the same rules, to any depth, and its misses carry the
            // outer step's label.
            if (const auto* nested = c.as<cues::RunOn>()) checkScript(nested->script, where);
            // Runs for every kind of cue, in addition to the checks above. An emitter cue asks
            // more of its nodes than that they exist.
            for (const std::string& path : c.nodes) {
                if (c.as<cues::Emitter>())
                    checkEmitter(path, where);
                else
                    checkNode(path, where);
            }
        }
    }

    // Reports a missing timeline and returns null; callers then skip their own check, so one wrong
    // name gives one message.
    engine::Timeline* timeline(const std::string& name, const std::string& where) {
        engine::Timeline* t = frame_.timeline(name);
        if (!t) miss(where + ": no timeline \"" + name + "\"");
        return t;
    }

    void checkAnimation(const cues::Play& play, const std::string& where) {
        engine::Timeline* t = timeline(play.timeline, where);
        if (t && !t->hasAnimation(play.animation))
            miss(where + ": timeline \"" + play.timeline + "\" (" + t->data().file + ") has no animation \"" +
                 play.animation + "\"");
    }

    void checkFrame(const cues::PauseAt& pause, const std::string& where) {
        engine::Timeline* t = timeline(pause.timeline, where);
        // Both ends are allowed: with a duration of 60, frames 0 and 60 pass, while -1 and 61 are
        // misses.
        if (t && (pause.frame < 0 || pause.frame > t->data().duration))
            miss(where + ": timeline \"" + pause.timeline + "\" (" + t->data().file + ") has no frame " +
                 std::to_string(pause.frame) + " (it ends at " + std::to_string(t->data().duration) + ")");
    }

    void checkNode(const std::string& path, const std::string& where) {
        if (!frame_.findNode(path)) miss(where + ": no node \"" + path + "\"");
    }

    void checkEmitter(const std::string& path, const std::string& where) {
        engine::Node* n = frame_.findNode(path);
        // Stops here so that an absent node is not also reported as being no emitter.
        if (!n) return miss(where + ": no node \"" + path + "\"");
        if (!dynamic_cast<engine::ParticleSystem*>(n)) miss(where + ": \"" + path + "\" is no particle emitter");
    }

    void checkFile(const std::string& file, const std::string& where) {
        if (!engine::Director::instance().files().resolve(file)) miss(where + ": no file \"" + file + "\"");
    }

    // Keeps the order of first finding and drops exact repeats. The text includes the step, so the
    // same name missing from two steps is reported twice.
    void miss(const std::string& what) {
        for (const std::string& m : missing_)
            if (m == what) return;
        missing_.push_back(what);
    }

    ActivityFrame& frame_;
    std::vector<std::string> missing_;
};

class EveryActivity : public ::testing::TestWithParam<int> {};

TEST_P(EveryActivity, NamesOnlyNodesAnimationsFramesAndSoundsTheAssetsHave) {
    const int number = GetParam();
    // Asked before the scene is made, so a number without a scene is skipped and not failed.
    if (!hasActivityScene(number)) GTEST_SKIP() << "activity " << number << " is not built yet";
    activity_test::ActivityPlay play(number);
    ASSERT_NE(play.frame(), nullptr);
    for (const std::string& problem : AssetCheck(*play.frame()).run()) ADD_FAILURE() << problem;
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(play.h().assetProblems().empty()) << play.h().assetProblems().front();
}

// The end of the range is excluded: activities 1 to 6 run, with test names ending in activity1 to
// activity6.
INSTANTIATE_TEST_SUITE_P(Activities, EveryActivity, ::testing::Range(1, 7),
                         [](const auto& info) { return "activity" + std::to_string(info.param); });

// The check itself: a probe whose rows name what is not there.
TEST(AssetCheckOfAProbe, ReportsEveryMissingName) {
    harness::Harness h;
    addGameSearchPaths(engine::Director::instance().files());
    // The layer is made directly and never launched, because the check only looks names up. The
    // search paths must be in place before it, as building the probe loads a particle file.
    auto* probe = createActivityLayer<ActivityProbe>();
    ASSERT_NE(probe, nullptr);
    // Right and wrong names are mixed: "btn", "tool" and "zone" exist and must give no message,
    // while "btn" still fails as an emitter because it is a plain node. The probe's toys end at
    // 20, so "toy21" is the first one absent.
    probe->use(
        {row::tap(1, "nope", {show("btn"), pause("main", 3), sound("sounds/none.mp3")}),
         row::rub({.step = 2, .touched = "btn", .tool = "tool", .zone = "zone", .onRubDone = {emitterStart("btn")}})
             .pulsing("nope2"),
         row::countedTaps(
             {.step = 3, .node = "btn", .items = {{.node = "toy21", .onDone = {texture("btn", "none.png")}}}})});
    const std::vector<std::string> expected{
        "step 1: no node \"nope\"",
        "step 1: no timeline \"main\"",
        "step 1: no file \"sounds/none.mp3\"",
        "step 2: \"btn\" is no particle emitter",
        "step 2: no node \"nope2\"",
        "step 3 item 1: no node \"toy21\"",
        "step 3 item 1: no file \"none.png\"",
    };
    // Compares the whole list, so an extra message, a repeat or a changed order of checks fails
    // too. In step 2, for example, the row's scripts come before its hint.
    EXPECT_EQ(AssetCheck(*probe).run(), expected);
}

}  // namespace

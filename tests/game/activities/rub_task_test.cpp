// The rub mechanic on plain nodes, with the values each activity gives it:
// how many moves a bar takes, when the sound starts and stops, what the
// callbacks see, and that the progress survives a release.
#include <gtest/gtest.h>

#include <string>

#include "activities/RubTask.h"
#include "base/Music.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"

using engine::Node;

namespace {
// Sets up four plain nodes on a launched scene and drives RubTask::move against them. A test
// places the tool on or away from the target, calls move once per finger move, and compares the
// returned Outcome with the counters the callbacks raise and with the audio. Sound is read two
// ways: plays counts entries in the harness trace, while loops asks the audio service what is
// looping now. The callbacks capture this Bench by address, so it must not be copied or moved. The
// harness is declared first, so it is built before the nodes and destroyed after the Music.
struct Bench {
    harness::Harness h;
    Music sound;
    Node* tool = nullptr;
    Node* target = nullptr;
    Node* bar = nullptr;
    Node* fill = nullptr;
    int steps = 0;
    int completions = 0;
    int contacts = 0;
    RubValues values;

    Bench() {
        auto* scene = engine::Scene::create();
        auto box = [&](double x, double y) {
            Node* n = Node::create();
            n->setContentSize({40, 40});
            n->setPosition(x, y);
            scene->addChild(n);
            return n;
        };
        tool = box(0, 0);
        target = box(20, 20);
        bar = box(400, 600);
        bar->setVisible(false);
        fill = Node::create();
        bar->addChild(fill);
        fill->setScaleX(0);
        h.launchScene(scene);
        values.onContact = [this] { ++contacts; };
        values.onStep = [this] { ++steps; };
        values.onComplete = [this] { ++completions; };
    }

    RubTask::Outcome move(RubTask& rub) { return rub.move(sound, values, tool, target, bar, fill); }
    void away() { tool->setPosition(300, 300); }
    void onTarget() { tool->setPosition(10, 10); }

    int plays(const std::string& file, bool loop) const {
        int n = 0;
        for (auto& e : h.trace("effect")) n += e["op"] == "play" && e["file"] == file && e["loop"].get<bool>() == loop;
        return n;
    }
    int loops() const { return static_cast<int>(engine::Director::instance().audio().loopingEffects().size()); }
};
}  // namespace

TEST(RubTask, CompletesOnTheFirstMoveInContactAtAFullBar) {
    struct Case {
        const char* activity;
        double fillStep;
        // One more than the steps that fill the bar: 0.125 fills it in 8 moves, and the 9th finds
        // it full and completes. For 0.004 that is 250 and 251.
        int completingMove;  // the fill is summed in double and kept as a float
        const char* sound;
        const char* completion;
    };
    const Case cases[] = {
        {"diaper, tissue", 0.004, 251, "sounds/tool/rubbing.mp3", "sounds/completion.mp3"},
        {"a quick rub", 0.125, 9, "sounds/tool/cleaningsponge.mp3", "sounds/completion.mp3"},
        // 100 float steps of 0.01 stay just below 1.0: one more move is counted.
        {"float rounding", 0.01, 102, "sounds/tool/cleaningbrush.mp3", "sounds/chime.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        // A fresh bench and task for each case, since the counters and the effect trace add up
        // over moves.
        Bench b;
        b.values.fillStep = c.fillStep;
        b.values.sound = c.sound;
        b.values.completionSound = c.completion;
        RubTask rub;
        b.onTarget();
        // Stops one short of the completing move, so the checks after the loop see a full bar that
        // has not completed yet.
        for (int move = 1; move < c.completingMove; ++move) {
            ASSERT_EQ(b.move(rub), RubTask::Outcome::Counted) << "move " << move;
            ASSERT_TRUE(b.bar->isVisible());
        }
        EXPECT_GE(b.fill->scaleX(), 1.0);
        EXPECT_EQ(b.steps, c.completingMove - 1);
        EXPECT_EQ(b.plays(c.sound, true), 1) << "started once, at the first contact";
        EXPECT_EQ(b.loops(), 1);
        EXPECT_EQ(b.completions, 0);

        EXPECT_EQ(b.move(rub), RubTask::Outcome::Completed);
        EXPECT_EQ(b.completions, 1);
        EXPECT_EQ(b.steps, c.completingMove - 1) << "the completing move is no step";
        // The completing move is still a contact, so contacts runs one ahead of steps.
        EXPECT_EQ(b.contacts, c.completingMove);
        // Completion empties the fill and hides the bar, which leaves both as the bench first set
        // them.
        EXPECT_DOUBLE_EQ(b.fill->scaleX(), 0.0);
        EXPECT_FALSE(b.bar->isVisible());
        EXPECT_EQ(b.loops(), 0) << "the rub sound stops at the completion";
        EXPECT_EQ(b.plays(c.completion, false), 1);
        EXPECT_FALSE(rub.soundOn());
    }
}

TEST(RubTask, MovesApartCountNothingAndStartNoSound) {
    Bench b;
    RubTask rub;
    b.away();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b.move(rub), RubTask::Outcome::Apart);
    // The counters only go up from zero, so a zero sum means that none of the three callbacks ran.
    EXPECT_EQ(b.contacts + b.steps + b.completions, 0);
    EXPECT_DOUBLE_EQ(b.fill->scaleX(), 0.0);
    EXPECT_FALSE(b.bar->isVisible());
    EXPECT_EQ(b.plays("sounds/tool/rubbing.mp3", true), 0);
    EXPECT_EQ(rub.move(b.sound, b.values, b.tool, b.target, b.bar, nullptr), RubTask::Outcome::Apart)
        << "no fill, no rub";
}

TEST(RubTask, AReleaseStopsTheSoundAndKeepsTheFill) {
    Bench b;
    RubTask rub;
    b.onTarget();
    // 100 moves at the default step of 0.004 bring the fill to about 0.4, well short of
    // completing.
    for (int i = 0; i < 100; ++i) b.move(rub);
    const double kept = b.fill->scaleX();
    rub.release();
    EXPECT_EQ(b.loops(), 0);
    EXPECT_FALSE(rub.soundOn());
    EXPECT_DOUBLE_EQ(b.fill->scaleX(), kept);

    EXPECT_EQ(b.move(rub), RubTask::Outcome::Counted);
    // The scale is kept as a float, so the sum is compared with a tolerance instead of exactly.
    EXPECT_NEAR(b.fill->scaleX(), kept + 0.004, 1e-6);
    EXPECT_EQ(b.plays("sounds/tool/rubbing.mp3", true), 2) << "the next contact starts it again";
    // 100 moves before the release, 1 after it and these 149 make 250, a full bar; the 251st
    // completes, just as in a rub without a release.
    for (int i = 0; i < 149; ++i) EXPECT_EQ(b.move(rub), RubTask::Outcome::Counted);
    EXPECT_EQ(b.move(rub), RubTask::Outcome::Completed);
}

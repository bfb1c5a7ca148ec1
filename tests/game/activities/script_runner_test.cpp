// The one script runner: cues before the first wait run at once, the rest in
// time; a script on a named node outlives the layer's actions; node paths
// narrow repeated names; random lines come from the seeded generator; and a
// plain screen can use the runner through a NodeStage.
#include <gtest/gtest.h>

#include <memory>

#include "ActivityProbe.h"
#include "app/AssetPaths.h"
#include "base/Music.h"
#include "desktop/harness/Harness.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

using engine::Node;
using namespace cue;

namespace {

// Plays short cue lists through the runner, in the first three tests on the probe that ProbeTest
// supplies and in the last on a bare scene wrapped in a NodeStage. A test starts a script, lets
// the harness advance the time, and reads the result from the nodes, the effect trace or the log.
// The harness waits are picked to fall before or after a cue's own wait, so the two have to change
// together.
struct Runner : ProbeTest {};

TEST_F(Runner, CuesBeforeTheFirstWaitRunAtOnceAndTheRestInTime) {
    probe->runScript({hide("btn"), show("twin2/baby"), opacityTo("twin2/baby", 100), wait(0.5), hide("twin2/baby")});
    EXPECT_FALSE(n("btn")->isVisible()) << "before any step";
    EXPECT_EQ(n("twin2/baby")->opacity(), 100);
    EXPECT_EQ(n("twin1/baby")->opacity(), 255) << "the path narrows to the second twin's baby";
    // At 0.4 s the 0.5 s wait is still running; the next 0.2 s take the script past it, and the
    // hide follows.
    h.wait(0.4);
    EXPECT_TRUE(n("twin2/baby")->isVisible());
    h.wait(0.2);
    EXPECT_FALSE(n("twin2/baby")->isVisible());
}

TEST_F(Runner, AScriptOnANamedNodeOutlivesTheLayersActions) {
    probe->runScript({wait(1), hide("btn")}, n("tool"));
    probe->runScript({wait(1), hide("zone")});
    probe->runScript({on("twin1", {wait(1), hide("twin1")})});
    // Must come after the scripts start and before their 1 s is over. It stops the actions of the
    // probe itself, while those run on tool and twin1 go on.
    probe->stopAllActions();  // what home and next do
    h.wait(1.1);
    EXPECT_FALSE(n("btn")->isVisible());
    EXPECT_FALSE(n("twin1")->isVisible());
    EXPECT_TRUE(n("zone")->isVisible()) << "the layer's own script was stopped";
}

TEST_F(Runner, RandomLinesAndThePraiseDrawFromTheSeededGenerator) {
    auto lines = [&] {
        // Reseeding inside the lambda starts both calls from the same generator state; without it
        // the second call would draw on from where the first ended.
        engine::engineRandom().reseed(99);
        // The trace keeps growing, so the second call has to skip the entries of the first.
        const std::size_t before = h.trace("effect").size();
        for (int i = 0; i < 12; ++i) probe->runNow({randomSound("sounds/tool/dress/", 5), praise()});
        h.step();
        std::vector<std::string> files;
        auto effects = h.trace("effect");
        for (std::size_t i = before; i < effects.size(); ++i)
            if (effects[i]["op"] == "play") files.push_back(effects[i]["file"]);
        return files;
    };
    const auto first = lines();
    // 12 rounds of two cues give 24 files. The loop below reads them in pairs, dress line first
    // and praise second, and relies on this even count.
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(lines(), first);
    for (std::size_t i = 0; i < first.size(); i += 2) {
        EXPECT_EQ(first[i].rfind("sounds/tool/dress/", 0), 0u) << first[i];
        EXPECT_EQ(first[i + 1].rfind("sounds/expressions/", 0), 0u) << first[i + 1];
    }
}

TEST(NodeStageRunner, RunsScriptsOnAPlainScreen) {
    harness::Harness h;
    engine::Scene* scene = engine::Scene::create();
    Node* badge = Node::create();
    badge->setName("badge");
    scene->addChild(badge);
    h.launchScene(scene);
    Music music;
    NodeStage stage(scene, music);
    ScriptRunner runner(stage);
    runner.run({wait(0.2), hide("badge"), praise()});
    h.wait(0.3);
    EXPECT_FALSE(badge->isVisible());
    bool said = false;
    // Once true, said stays true, so the line may stand anywhere in the log.
    for (const auto& line : h.logLines()) said = said || line.text == "no praise here";
    EXPECT_TRUE(said) << "a cue the screen has no use for says so and does nothing";
}

}  // namespace

// The frame's rows and scripts on a hand-built probe activity: what a tap
// does to the hand and the celebration, what a touch-began answers, hit
// tests through a panel, counted steps past sixteen items, rub homes and
// emitters, the hook before the ending, and the physics variant's set-up.
#include <gtest/gtest.h>

#include <memory>

#include "ActivityProbe.h"
#include "app/AssetPaths.h"
#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "game/activities/FrameProbe.h"

using engine::Node;
using engine::Vec2;
using namespace cue;

namespace {

struct FrameRows : ProbeTest {};

TEST_F(FrameRows, ATapChoosesWhetherItCelebratesAndWhatBecomesOfTheHand) {
    struct Case {
        const char* name;
        StepRow row;
        bool celebrates;
        bool handVisible;
    };
    const Case cases[] = {
        {"plain", row::tap(1, "btn", {}), false, true},
        {"celebrating, hiding", row::tap(1, "btn", {}).celebrating().hidingHand(), true, false},
        {"showing", row::tap(1, "btn", {}).showingHand(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->use({c.row});
        probe->celebration()->stop();
        probe->runNow({handAt({600, 600})});
        if (c.row.hand == StepRow::Hand::Show) probe->runNow({hideHand()});
        probe->armStep(1);
        h.tap(centre("btn"));
        EXPECT_EQ(probe->celebration()->isActive(), c.celebrates);
        EXPECT_EQ(probe->handPointer()->isVisible(), c.handVisible);
        EXPECT_FALSE(probe->isArmed(1)) << "a tap disarms its step";
    }
    probe->use({row::tap(1, "btn", {}).staysArmed()});
    probe->armStep(1);
    h.tap(centre("btn"));
    EXPECT_TRUE(probe->isArmed(1)) << "unless it stays armed";
}

TEST_F(FrameRows, ATouchBeganGoesOnIsClaimedOrIsRefusedAsTheRowAsks) {
    struct Case {
        const char* name;
        StepRow::Outcome outcome;
        bool answer;
        bool secondTaken;
        bool trailAgain;
    };
    const Case cases[] = {
        {"goes on", StepRow::Outcome::Continue, true, true, true},
        {"claimed", StepRow::Outcome::Claim, true, false, false},
        {"refused", StepRow::Outcome::Refuse, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepRow first = row::tap(1, "btn", {});
        first.outcome = c.outcome;
        probe->use({first, row::tap(2, "btn", {})});
        probe->armStep(1);
        probe->armStep(2);
        probe->trail()->stop();
        EXPECT_EQ(probe->sceneTouchBegan(centre("btn")), c.answer);
        EXPECT_FALSE(probe->isArmed(1));
        EXPECT_EQ(probe->isArmed(2), !c.secondTaken);
        EXPECT_EQ(probe->trail()->isActive(), c.trailAgain) << "the trail starts again after the rows";
    }
}

TEST_F(FrameRows, APanelButtonIsHitWithTheTouchInThePanelsSpace) {
    int taps = 0;
    probe->use({row::tap(1, "panel/b1", {run([&] { ++taps; })}).through("panel").staysArmed()});
    probe->armStep(1);
    h.tap(Vec2{15, 15});  // where b1's box lies in panel units, read as design space
    EXPECT_EQ(taps, 0);
    h.tap(Vec2{340, 240});  // panel at (300, 200), scale 2: b1 covers (320, 220) to (360, 260)
    EXPECT_EQ(taps, 1);
}

TEST_F(FrameRows, ACountedStepTakesItsItemsInAnyOrderPastSixteen) {
    constexpr int kStep = 40;
    std::vector<CountedItem> toys;
    int each = 0, last = 0;
    for (int t = 1; t <= 20; ++t)
        toys.push_back({.node = "toy" + std::to_string(t),
                        .home = ActivityProbe::toyAt(t),
                        .onDone = {hide("toy" + std::to_string(t))}});
    probe->use({row::countedDrags(
        {.step = kStep, .zone = "zone", .items = toys, .onEach = {run([&] { ++each; })}, .onLast = {run([&] {
                                                                                             ++last;
                                                                                         })}})});
    probe->runNow(armItems(kStep, 1, 20));
    EXPECT_FALSE(probe->isArmed(kStep, 99)) << "an item past the end is only not armed";

    // Let go short of the zone: back to its own home, still armed.
    h.drag(centre("toy18"), Vec2{480, 420}, 0.2);
    h.wait(0.3);
    EXPECT_EQ(n("toy18")->position(), ActivityProbe::toyAt(18));
    EXPECT_TRUE(probe->isArmed(kStep, 18));

    const int order[] = {20, 3, 17, 1, 9, 18, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 19};
    for (int t : order) {
        SCOPED_TRACE(t);
        h.drag(centre("toy" + std::to_string(t)), centre("zone"), 0.2);
        h.wait(0.5);
        EXPECT_FALSE(probe->isArmed(kStep, t));
        EXPECT_FALSE(n("toy" + std::to_string(t))->isVisible());
    }
    EXPECT_EQ(each, 19);
    EXPECT_EQ(last, 1) << "the twentieth success, whichever toy it was, completes the count";
    EXPECT_EQ(probe->countOf(kStep), 0);
}

TEST_F(FrameRows, ARubFliesToItsReleaseHomeOrItsCompletionHomeAndRunsItsEmitter) {
    RubCues cues;
    cues.fillStep = 0.25;  // four counted moves, the fifth completes
    cues.onStep = {opacityBy({"twin1/baby", "twin2/baby"}, -10)};
    cues.onFinal = {opacityTo("twin1/baby", 0)};
    int done = 0, home = 0;
    probe->use({row::rub({.step = 1,
                          .touched = "btn",
                          .tool = "tool",
                          .zone = "zone",
                          .home = {500, 100},
                          .onGrab = {show("tool")},
                          .cues = cues,
                          .onRubDone = {run([&] { ++done; })},
                          .onHome = {run([&] { ++home; })}})
                    .doneAt({900, 40})
                    .withEmitter("spark")
                    .lettingGo({hide("twin1")})});
    probe->armStep(1);
    auto* spark = dynamic_cast<engine::ParticleSystem*>(n("spark"));

    h.down(centre("btn"));
    h.move(centre("zone"));
    EXPECT_TRUE(spark->isActive()) << "started at the first contact";
    h.up(centre("zone"));
    EXPECT_FALSE(spark->isActive()) << "stopped at the release";
    EXPECT_FALSE(n("twin1")->isVisible()) << "the let-go cues run at the release itself";
    h.wait(0.3);
    EXPECT_EQ(n("tool")->position(), (Vec2{500, 100}));
    EXPECT_EQ(home, 1);
    EXPECT_TRUE(probe->isArmed(1));

    h.down(centre("btn"));
    for (int move = 0; move < 3; ++move) h.move(centre("zone") + Vec2{move % 2 * 2.0, 0});
    EXPECT_EQ(n("twin2/baby")->opacity(), 255 - 40) << "four counted moves over two strokes";
    EXPECT_TRUE(probe->isArmed(1));
    h.move(centre("zone"));
    EXPECT_FALSE(spark->isActive()) << "stopped at the completion";
    EXPECT_EQ(n("twin1/baby")->opacity(), 0);
    EXPECT_FALSE(probe->isArmed(1));
    h.up(centre("zone"));
    h.wait(0.3);
    EXPECT_EQ(n("tool")->position(), (Vec2{900, 40}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(home, 1) << "a completed rub is no release";
}

// The let-go's moments are timed on the layer: a cue that stops the tool's
// actions (a shake stopped, the tool's own timeline) stops its flight, but
// the landing, the hint after it and the gate still come on time.
TEST_F(FrameRows, TheLandingAndTheHintSurviveACueThatStopsTheTool) {
    probe->use({row::drag({.step = 1, .tool = "tool", .zone = "zone", .home = {500, 100}, .onHome = {hide("btn")}})
                    .pulsing("toy1")});
    probe->armStep(1);
    n("btn")->setVisible(true);
    h.drag(centre("tool"), Vec2{300, 500}, 0.2);
    EXPECT_FALSE(h.settings().getBool("touchState", true));
    EXPECT_EQ(n("toy1")->runningActionCount(), 0) << "the hint stopped at the grab";
    n("tool")->stopAllActions();
    h.wait(0.25);
    EXPECT_FALSE(n("btn")->isVisible()) << "landed";
    EXPECT_FALSE(h.settings().getBool("touchState", true)) << "closed until the hint is back";
    h.wait(0.2);
    EXPECT_EQ(n("toy1")->runningActionCount(), 1) << "the hint again";
    EXPECT_TRUE(h.settings().getBool("touchState", false));
}

// A child who lets a tool go and takes it again at once holds the tool: the
// flight home stops, and neither the landing's script nor the hint runs;
// the gate opens as the landing would have opened it. The next let-go
// flies home and runs them as usual.
TEST_F(FrameRows, ATakeDuringTheFlightHomeKeepsTheToolInTheHand) {
    probe->use({row::drag({.step = 1, .tool = "tool", .zone = "zone", .home = {500, 100}, .onHome = {hide("btn")}})
                    .pulsing("toy1")});
    probe->armStep(1);
    n("btn")->setVisible(true);
    h.drag(centre("tool"), Vec2{300, 500}, 0.2);
    h.wait(0.1);  // halfway home
    const Vec2 halfway = n("tool")->position();
    h.down(centre("tool"));
    EXPECT_EQ(n("tool")->position(), halfway) << "no jump";
    EXPECT_TRUE(h.settings().getBool("touchState", false));
    for (int i = 1; i <= 15; ++i) h.move(Vec2{300.0 + i, 450});
    EXPECT_EQ(n("tool")->position(), (Vec2{315, 450})) << "the tool follows the finger";
    EXPECT_TRUE(n("btn")->isVisible()) << "the landing's script ran under the finger";
    EXPECT_EQ(n("toy1")->runningActionCount(), 0) << "the hint started under the finger";
    EXPECT_TRUE(FrameProbe(probe).isDragging(1));
    h.up(Vec2{315, 450});
    h.wait(0.5);
    EXPECT_EQ(n("tool")->position(), (Vec2{500, 100}));
    EXPECT_FALSE(n("btn")->isVisible());
    EXPECT_EQ(n("toy1")->runningActionCount(), 1);
    EXPECT_TRUE(h.settings().getBool("touchState", false));
}

TEST_F(FrameRows, TheHookBeforeTheEndingRunsBeforeThePopup) {
    probe->runScript({ending()});
    EXPECT_EQ(probe->endingHooks, 1);
    EXPECT_EQ(probe->popupsAtHook, 0);
    EXPECT_EQ(popupsOn(probe), 1);
}

// A script may stop every action of a node that runs a timeline (a stopActions
// cue meant for a shake); the frame still knows that timeline by name, so
// it must not be freed under the name.
TEST_F(FrameRows, ATimelineOutlivesTheStoppingOfItsNodesActions) {
    // The flag outlives the test's body: the frame lets go of the timeline only
    // when the harness goes, after the body has returned.
    struct Watched : engine::Timeline {
        explicit Watched(std::shared_ptr<bool> gone) : Timeline(nullptr), gone_(std::move(gone)) {}
        ~Watched() override { *gone_ = true; }
        std::shared_ptr<bool> gone_;
    };
    auto gone = std::make_shared<bool>(false);
    auto* watched = new Watched(gone);
    watched->autorelease();
    n("btn")->runAction(watched);
    probe->registerTimeline("watched", watched);
    h.step();  // the pool lets go of it: the node and the frame hold it now
    probe->runNow({stopActions("btn")});
    h.step();
    EXPECT_FALSE(*gone);
    EXPECT_EQ(probe->timeline("watched"), watched);
}

TEST(PhysicsActivity, SetsUpInItsOwnOrderWithAScreenEdgeThroughWhichBodiesPass) {
    harness::Harness h;
    addGameSearchPaths(engine::Director::instance().files());
    auto* scene = createPhysicsActivityScene<PhysicsProbe>();
    ASSERT_NE(scene->physicsWorld(), nullptr);
    auto* probe = dynamic_cast<PhysicsProbe*>(scene->children().front().get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(FrameProbe(probe).physicsWorld(), scene->physicsWorld());

    // Black strip, screen edge, celebration, trail, the scene's layout, then the buttons.
    std::vector<std::string> order;
    for (const auto& child : probe->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->textureName() == "black11.png")
            order.push_back("strip");
        else if (child.get() == probe->celebration())
            order.push_back("celebration");
        else if (child.get() == probe->trail())
            order.push_back("trail");
        else if (!child->name().empty())
            order.push_back(child->name());
    }
    const std::vector<std::string> expected{"strip", "screenEdge", "celebration", "trail", "probe", "home", "next"};
    std::vector<std::string> named;
    for (const auto& o : order)
        if (std::find(expected.begin(), expected.end(), o) != expected.end()) named.push_back(o);
    EXPECT_EQ(named, expected);

    Node* edge = FrameProbe(probe).screenEdge();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->position(), (Vec2{480, 320}));
    engine::PhysicsBody* edgeBody = scene->physicsWorld()->bodyOf(edge);
    ASSERT_NE(edgeBody, nullptr);
    EXPECT_FALSE(edgeBody->isDynamic());
    EXPECT_DOUBLE_EQ(edgeBody->material().restitution, 0.5);

    h.launchScene(scene);
    h.wait(0.6);
    // Two boxes thrown at each other, and at the edge: every contact is refused.
    scene->physicsWorld()->setGravity({0, 0});
    auto* a = Node::create();
    auto* b = Node::create();
    a->setPosition(400, 320);
    b->setPosition(560, 320);
    probe->addChild(a);
    probe->addChild(b);
    auto* bodyA = engine::PhysicsBody::createBox({40, 40});
    auto* bodyB = engine::PhysicsBody::createBox({40, 40});
    scene->physicsWorld()->addBody(bodyA, a);
    scene->physicsWorld()->addBody(bodyB, b);
    h.step();
    bodyA->setVelocity({200, 0});
    bodyB->setVelocity({-200, 0});
    h.wait(1.5);
    EXPECT_GT(a->position().x, 560) << "a passed through b";
    EXPECT_LT(b->position().x, 400);
    h.wait(2);
    EXPECT_GT(a->position().x, 960) << "and through the screen edge";
}

}  // namespace

// The interstitial wait screen on a layer, for each answer the host may
// store in "useCase": what the host is asked, the flags it can read and the
// cover's short life.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/screens/ShellRun.h"
#include "promotion/loadAd.h"

using namespace shell_test;

namespace {

// A screen that carries the wait screen, as the activity scenes do.
class CoverHost : public engine::Layer, public loadAd {
public:
    static CoverHost* create() { return engine::makeAutoreleased<CoverHost>(); }
    bool init() override {
        // covers() finds the layer by this name, so the two must change together.
        setName("adHost");
        return Layer::init();
    }
    const char* typeName() const override { return "CoverHost"; }
};

// An empty useCase means the key is never stored, which is a case of its own; goesOn says whether
// the wait screen moves on from loadAd to showAd.
struct Case {
    std::optional<int> useCase;
    bool goesOn;
};
// Printed in ctest's listing by label rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.useCase ? "useCase " + std::to_string(*c.useCase) : std::string("no useCase"));
}

class WaitScreen : public ::testing::TestWithParam<Case> {};

std::vector<std::string> hostCalls(ShellRun& run) {
    std::vector<std::string> out;
    // The device id request is left out because it is no part of the ad sequence; the rest read
    // like "loadAd(2)", in call order.
    for (auto& e : run.events("host"))
        if (e["method"] != "getUniqueID") out.push_back(e["method"].get<std::string>() + "(" + e["arg"].dump() + ")");
    return out;
}

// Covers on the screen (direct children of the scene's layer).
int covers(ShellRun& run) {
    // Only direct children are counted, and the layer must already be in the running scene, since
    // the lookup result is used unchecked.
    int n = 0;
    for (auto& child : run.h().findNode("adHost")->children())
        if (child->name() == "adCover") ++n;
    return n;
}

}  // namespace

TEST_P(WaitScreen, AsksTheHostAndKeepsItsFlags) {
    const Case c = GetParam();
    RunOptions o;
    o.hostMethods = everyHostMethod();
    o.launch = false;
    // Stored through the presets, so the answer is in place before the wait screen starts; with no
    // value the key stays absent.
    if (c.useCase) o.presets.push_back({"useCase", *c.useCase});
    ShellRun run(o);
    auto* scene = engine::Scene::create();
    auto* screen = CoverHost::create();
    scene->addChild(screen);
    run.h().launchScene(scene);

    // Before any step runs, this must already have asked for the load, set the flags and added a
    // hidden cover. The showAd request may only follow on a later step.
    screen->loadInterAd(screen, nullptr);
    EXPECT_EQ(hostCalls(run), (std::vector<std::string>{"loadAd(2)"}));
    EXPECT_TRUE(run.store().getBool("isOnLoading", false));
    EXPECT_FALSE(run.store().getBool("BigBannerload", true));
    EXPECT_EQ(run.store().getInt("load"), 1);
    ASSERT_EQ(covers(run), 1);
    EXPECT_FALSE(run.node("adCover")["visible"]) << "built hidden";

    run.h().step();  // 0.002 s have passed
    if (c.goesOn) {
        EXPECT_EQ(hostCalls(run), (std::vector<std::string>{"loadAd(2)", "showAd(2)"}));
        EXPECT_FALSE(run.store().getBool("isOnLoading", true));
        auto removed = run.waitFor([&] { return covers(run) == 0; }, 1.0);
        ASSERT_TRUE(removed);
        // The time is on the run's own clock: the 0.002 s already passed plus the cover's 0.1 s
        // gives 0.102, with one step of tolerance because removal is only seen at a step.
        EXPECT_NEAR(*removed, 0.102, kStep + 1e-6) << "a little over 0.1 s after the start";
        EXPECT_TRUE(run.store().getBool("BigBannerload", false));
    } else {
        // Ten times the cover's usual 0.1 s, so a late showAd or removal would have happened by
        // now.
        run.h().wait(1.0);
        EXPECT_EQ(hostCalls(run), (std::vector<std::string>{"loadAd(2)"})) << "asked to load, never to show";
        EXPECT_TRUE(run.store().getBool("isOnLoading", false));
        EXPECT_FALSE(run.store().getBool("BigBannerload", true));
        EXPECT_EQ(covers(run), 1) << "the hidden cover stays";
    }
}

INSTANTIATE_TEST_SUITE_P(UseCases, WaitScreen,
                         ::testing::Values(Case{std::nullopt, true}, Case{1, true}, Case{2, true}, Case{3, false}),
                         [](const auto& info) {
                             // gtest does not accept spaces in test names, so this cannot reuse
                             // the "useCase 1" label that PrintTo writes.
                             return info.param.useCase ? "useCase" + std::to_string(*info.param.useCase)
                                                       : std::string("useCaseAbsent");
                         });

TEST(WaitScreenTwice, ASecondRequestLeavesTheFirstOnesCleanUpIntact) {
    RunOptions o;
    o.launch = false;
    ShellRun run(o);
    auto* scene = engine::Scene::create();
    auto* screen = CoverHost::create();
    scene->addChild(screen);
    run.h().launchScene(scene);
    screen->loadInterAd(screen, nullptr);
    run.h().step();
    // The first cover is still inside its 0.1 s, so both are up at once. Each must be removed by
    // its own clean-up: if the second request took over the first one's, a cover would be left
    // after the wait.
    screen->showImage();
    EXPECT_EQ(covers(run), 2);
    run.h().wait(0.5);
    EXPECT_EQ(covers(run), 0);
    EXPECT_TRUE(run.store().getBool("BigBannerload", false));
    // One showAd comes from the loadInterAd request and one from the direct showImage call.
    EXPECT_EQ(run.count("host", {{"method", "showAd"}, {"arg", 2}}), 2u);
}

// Leaving an activity by its next button in the middle of a step:
// the cues of the step still pending on the tools go on for the fade's half
// second, and a sound one of them starts there must not follow the child into
// the next scene (a looping tool sound would play on under it for good).
#include <gtest/gtest.h>

#include <string>

#include "ActivityPlay.h"
#include "activities/feeding/GamePlaySceneEating.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"

using activity_test::ActivityPlay;

TEST(LeavingAnActivity, ASoundAStepStartsDuringTheFadeStaysBehind) {
    struct Case {
        const char* what;
        int activity;
        int step;           // taken just before the button
        const char* scene;  // where the next button leads
    };
    for (const Case& c : {
             Case{"the cream onto the belly, then next", 1, 3, "GamePlaySceneDiper"},
             Case{"a cut of the fruit, then next", 5, GamePlaySceneEating::kKnife, "GamePlaySceneDressUp"},
         }) {
        SCOPED_TRACE(c.what);
        ActivityPlay p(c.activity);
        p.playUntilTaken(c.step);
        p.h().tap("next");
        ASSERT_TRUE(p.h().expectScene(c.scene, 3));
        // Heard between the switch and the new scene's start: nothing.
        const auto trace = p.h().trace();
        std::size_t from = trace.size();
        while (from > 0 && trace[from - 1]["ev"] != "switch") --from;
        std::string heard;
        for (std::size_t i = from; i < trace.size(); ++i)
            if (trace[i]["ev"] == "effect" && trace[i]["op"] == "play")
                heard += trace[i]["file"].get<std::string>() + " ";
        EXPECT_EQ(heard, "");
        p.h().wait(1);
        std::string still;
        for (const auto& loop : engine::Director::instance().audio().loopingEffects()) still += loop.file + " ";
        EXPECT_EQ(still, "");
    }
}

namespace {
// The effects played from the switch to the menu on.
std::string heardAfterTheSwitch(harness::Harness& h) {
    const auto trace = h.trace();
    std::size_t from = trace.size();
    while (from > 0 && trace[from - 1]["ev"] != "switch") --from;
    std::string heard;
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i]["ev"] == "effect" && trace[i]["op"] == "play") heard += trace[i]["file"].get<std::string>() + " ";
    return heard;
}
}  // namespace

// Home tapped in the last moments before the ending: the popup comes up in
// the half second before the switch, and its own fanfare, half a second
// later, does not follow the child into the menu's fade.
TEST(LeavingAnActivity, ThePopupReachedJustBeforeHomeKeepsItsSoundToItself) {
    ActivityPlay p(1);
    p.playUntilTaken(10);  // the glass: the ending comes 6.5 s after the drop
    const double dropped = p.takes().back().t;
    p.h().wait(dropped + 6.2 - p.h().time());
    EXPECT_FALSE(p.hasPopup());
    p.h().tap("home");
    ASSERT_TRUE(p.h().expectScene("MainMenu", 3));
    EXPECT_EQ(heardAfterTheSwitch(p.h()), "");
}

// A second home tap while the first is on its way asks the host for no
// second interstitial (a load and a show of kind 2), and switches once.
TEST(LeavingAnActivity, ASecondHomeTapAsksForNoSecondInterstitial) {
    ActivityPlay p(4);  // the playground asks for one at its home tap
    p.h().wait(4);
    const std::size_t before = p.h().trace().size();
    p.h().tap("home");
    p.h().wait(0.27);
    p.h().tap("home");
    p.h().wait(3);
    const auto trace = p.h().trace();
    int loads = 0, shows = 0, switches = 0;
    for (std::size_t i = before; i < trace.size() && switches == 0; ++i) {
        const auto& e = trace[i];
        if (e["ev"] == "switch") ++switches;
        if (e["ev"] == "host" && e["arg"] == 2) {
            loads += e["method"] == "loadAd";
            shows += e["method"] == "showAd";
        }
    }
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(loads, 2) << "the tap's, and the menu's own as it is made";
    EXPECT_EQ(p.h().trace("switch").size(), 2u) << "into the playground, then to the menu once";
}

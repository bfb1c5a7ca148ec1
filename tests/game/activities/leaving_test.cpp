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

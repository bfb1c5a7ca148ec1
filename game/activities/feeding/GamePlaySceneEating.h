#pragma once
// Activity 5: the meal. The child makes a bowl of cereal (milk, sugar,
// cereal, a stir), cuts four fruits, puts them with milk into the blender,
// runs it and pours the shake into a glass; then feeds the family: five
// spoonfuls for the baby, the glass for the big sister, the bottle for the
// baby, a cookie for the sister and a slice of cake for mum.
#include <vector>

#include "activities/ActivityFrame.h"

class GamePlaySceneEating : public ActivityFrame {
public:
    enum Step {
        kJug = 1,     // the milk into the bowl
        kSugar,       // the sugar
        kCereal,      // the cereal
        kSpoon,       // a stir
        kKnife,       // four cuts, one tap each (items 1 to 4)
        kTray,        // the fruit pieces into the blender jar
        kMilkBox,     // the milk
        kMachine,     // a tap runs the blender
        kShakeJug,    // the shake into the glass
        kSpoonTrips,  // five spoonfuls for the baby (items 1 to 5)
        kGlass,       // the glass to the big sister
        kFeeder,      // the bottle to the baby
        kFood1,       // the cookie to the big sister
        kFood2,       // the cake to mum
    };
    static constexpr int kFruits = 4;
    static constexpr int kSpoonfuls = 5;

    static engine::Scene* createScene();
    static GamePlaySceneEating* create(engine::PhysicsWorld* world);
    GamePlaySceneEating();
    bool init(engine::PhysicsWorld* world);
    const char* typeName() const override { return "GamePlaySceneEating"; }

protected:
    void buildScene() override;
    Script openingScript() override;
    std::vector<Script> idleScripts() override;

private:
    std::vector<StepRow> rows();
};

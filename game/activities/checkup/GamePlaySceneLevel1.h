/*
 * Gives ActivityFrame what is particular to this activity: its layout, its opening and idle
 * scripts, and a private step table that buildScene hands over.
 */
#pragma once
// Activity 1: the mother's check-up in ten steps.
#include "activities/ActivityFrame.h"

class GamePlaySceneLevel1 : public ActivityFrame {
public:
    static engine::Scene* createScene();
    static GamePlaySceneLevel1* create();
    GamePlaySceneLevel1();
    bool init() override;
    const char* typeName() const override { return "GamePlaySceneLevel1"; }

protected:
    void buildScene() override;
    Script openingScript() override;
    std::vector<Script> idleScripts() override;

private:
    std::vector<StepRow> rows();
};

#pragma once
// Activity 3: the room cleaning and the bath. The child tidies the playroom
// one task at a time (the toys into their box, the wall, the table and the
// window dusted, the floor mopped, the bottle, the picture and the painting
// put right), then bathes the twins, first the boy, then the girl: soap,
// shower and towel for each.
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"

class GamePlaySceneCleaning : public ActivityFrame {
public:
    // The steps in the order the child meets them; the bath steps run once
    // for each baby. The five toys are the items 1 to 5 of kToys.
    enum Step {
        kToyBox = 0,   // tap the first task button: the box comes in
        kWall,         // rub the wall with the sponge
        kTable,        // rub the table with the brush
        kWindow,       // rub the window with the duster
        kWiperOut,     // tap the last task button: the mop comes in
        kFloor,        // mop the floor
        kWaterBottle,  // tap the bottle away
        kPicture,      // straighten the picture
        kPainting,     // hang the painting; the bath follows
        kSoap,         // soap the baby
        kShower,       // shower the foam off
        kTowel,        // dry the baby
        kToys,         // the toys dragged into the box, in any order
    };
    enum class Baby { Boy, Girl };
    static constexpr int kToyCount = 5;

    static engine::Scene* createScene();
    static GamePlaySceneCleaning* create(engine::PhysicsWorld* world);
    GamePlaySceneCleaning();
    bool init(engine::PhysicsWorld* world);
    const char* typeName() const override { return "GamePlaySceneCleaning"; }

    bool isBathingBoy() const { return bathingBoy_; }
    bool isBathingGirl() const { return bathingGirl_; }
    // Where a bath skin hangs: "faceDust", "faceSoap1" and "faceDrops" on the
    // face bone, "hairDust" and "faceSoap2" on its hair bone.
    static std::string skinPath(Baby baby, const std::string& name);
    // The rows of the baby being bathed (the boy's until the girl's turn).
    const std::vector<StepRow>& steps() const override;
    std::vector<const std::vector<StepRow>*> stepTables() const override { return {&boyRows_, &girlRows_}; }

protected:
    void buildScene() override;
    Script openingScript() override;
    std::vector<Script> idleScripts() override;

private:
    std::vector<StepRow> roomRows();
    std::vector<StepRow> bathRows(Baby baby);
    StepRow toyRow();
    void resetSkins(Baby baby);

    std::vector<StepRow> boyRows_, girlRows_;
    bool bathingBoy_ = false;
    bool bathingGirl_ = false;
};

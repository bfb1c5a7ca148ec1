#pragma once
// Activity 2: the diaper change of the twins, first the boy, then the girl.
// For each baby the dirty diaper goes into the bin, a tissue and then the
// cream are rubbed in, powder and cream are put on, a new diaper is picked
// from a grid of six, confirmed with the tick and put on.
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"

class GamePlaySceneDiper : public ActivityFrame {
public:
    // The steps in the order the child meets them; the drop and rub steps
    // (dirty diaper to new diaper) run once for each baby.
    enum Step {
        kLight = 1,       // A: tap the light
        kDirtyDiaper,     // B: the dirty diaper into the bin
        kTissue,          // C: rub the baby clean with a tissue
        kPowder,          // D: powder onto the baby
        kCream,           // E: cream onto the baby
        kCreamRub,        // F: rub the cream in
        kDiaperButton,    // G: open the grid of new diapers (then a pick)
        kTick,            // H: confirm the picked diaper
        kNewDiaper,       // I: the new diaper onto the baby
        kGirl,            // J: on to the girl
        kPickFirst = 21,  // the picks of diapers 1 to 6 from the grid, steps 21 to 26
    };
    enum class Baby { Boy, Girl };
    static constexpr int kDiapers = 6;

    static engine::Scene* createScene();
    static GamePlaySceneDiper* create();
    GamePlaySceneDiper();
    bool init() override;
    const char* typeName() const override { return "GamePlaySceneDiper"; }

    bool isBoysTurn() const { return boysTurn_; }
    bool isGirlsTurn() const { return girlsTurn_; }
    // Diaper n (1 to 6) of the grid may be picked.
    bool isSelectable(int n) const { return isArmed(kPickFirst + n - 1); }
    // A skin on a baby's diaper bone ("babyDirt", "diper", ...).
    engine::Node* skin(Baby baby, const std::string& name) const;
    engine::Node* babyNode(Baby baby) const { return baby == Baby::Boy ? boy_ : girl_; }
    engine::Timeline* babyTimeline(Baby baby) const { return timeline(baby == Baby::Boy ? "boy" : "girl"); }
    engine::Timeline* motherTimeline() const { return timeline("mother"); }

protected:
    void buildScene() override;
    Script openingScript() override;
    std::vector<Script> idleScripts() override;
    // The rows of the baby whose turn it is.
    const std::vector<StepRow>& steps() const override;
    std::vector<const std::vector<StepRow>*> stepTables() const override { return {&boyRows_, &girlRows_}; }

private:
    static std::string skinPath(Baby baby, const std::string& name);
    std::vector<StepRow> passRows(Baby baby);
    void setTurn(Baby baby);
    void resetSkins(Baby baby);

    std::vector<StepRow> boyRows_, girlRows_;
    bool boysTurn_ = false;
    bool girlsTurn_ = false;

    engine::Node* layout_ = nullptr;
    engine::Node* boy_ = nullptr;
    engine::Node* girl_ = nullptr;
    engine::Node* mother_ = nullptr;
};

#pragma once
// Activity 6, the dress-up: the child picks the boy or the girl, opens one of
// the baby's five categories, takes one of six items from a panel of
// thumbnails on two pages and drags it onto the baby, who puts it on; the
// camera saves a photo of the room without the interface. It has no end: the
// child leaves with the home button or the exit dialog.
#include <array>
#include <string>

#include "activities/ActivityFrame.h"
#include "activities/dressup/Wardrobe.h"

class GamePlaySceneDressUp : public ActivityFrame {
public:
    static constexpr int kPages = 2;
    static constexpr int kPerPage = 3;
    // The steps: the drag that carries a picked item onto the baby, the
    // switch buttons, the panel's page buttons and the ten category buttons.
    enum Step {
        kCarry = 1,
        kSwitchToGirl,  // "select1"
        kSwitchToBoy,   // "select2"
        kPageUp,
        kPageDown,
        kFirstCategory = 10,
    };
    static constexpr const char* kPhotoFile = "GalleryImageName.png";
    using Baby = wardrobe::Baby;

    static engine::Scene* createScene();
    static GamePlaySceneDressUp* create();
    GamePlaySceneDressUp();
    bool init() override { return initFrame(); }
    const char* typeName() const override { return "GamePlaySceneDressUp"; }

    // Completion of the screen capture, whatever its outcome: the interface of
    // the baby on view comes back.
    void onScreenShot(bool succeeded, const std::string& file);

    // --- what a child (and a test) can see of the state --------------------------------
    Baby babyOnView() const { return onView_; }
    bool isCategoryEnabled(int category) const { return isArmed(kFirstCategory + category); }
    // Switch 1 ("select1", to the girl) or 2 ("select2", back to the boy).
    bool isSwitchEnabled(int which) const { return isArmed(which == 1 ? kSwitchToGirl : kSwitchToBoy); }
    int currentPage() const { return page_; }
    int openCategory() const { return open_; }
    bool isPicked() const { return picked_; }
    engine::Sprite* thumbnail(int category, int page, int slot) const;
    const wardrobe::Wardrobe& wardrobe() const { return wardrobe_; }

protected:
    void buildScene() override;
    Script openingScript() override;
    bool sceneTouchBegan(engine::Vec2 point) override;
    void setInterfaceVisible(bool visible) override;

private:
    std::vector<StepRow> rows();
    StepRow carryRow();
    void findFloatingItem();
    void findFigures();
    void buildThumbnails();
    void showPage();
    void hideThumbnails();
    void openPanel(int category);
    void closePanel();
    void pick(int page, int slot, engine::Vec2 point);
    void dropPicked();
    void switchTo(Baby baby);
    void enableBaby(Baby baby, bool on);
    void takePhoto();
    // The touch in the thumbnail panel's space against a node of the panel.
    bool hitInGrid(engine::Node* node, engine::Vec2 point) const;
    static bool hit(engine::Node* node, engine::Vec2 point);

    wardrobe::Wardrobe wardrobe_;
    Baby onView_ = Baby::Boy;
    int page_ = 0;
    int open_ = 0;
    bool picked_ = false;
    int pickedCategory_ = 0;
    int pickedItem_ = 0;  // item number - 1
    // The floating item is parked (hidden at its rest place) and free to
    // carry a new pick; false while a dropped item glides onto the baby or
    // a released one flies back.
    bool parked_ = true;
    engine::RefPtr<engine::Action> pendingSwitch_;
    bool switching_ = false;         // a switch still moves the babies
    bool photoAfterSwitch_ = false;  // the camera was tapped meanwhile
    bool floatingShown_ = false;     // the floating item showed when the photo was taken

    engine::Node* grid_ = nullptr;
    engine::Node* mainGrid_ = nullptr;
    engine::Sprite* floating_ = nullptr;
    engine::Node* rect_ = nullptr;
    std::array<engine::Node*, 2> select_{};
    std::array<engine::Node*, wardrobe::kCategories> buttons_{};
    std::array<engine::Node*, wardrobe::kCategories> hintHands_{};
    std::array<engine::Vec2, wardrobe::kCategories> putOnPoints_{};
    std::array<engine::Node*, wardrobe::kFigures> figures_{};
    std::array<std::array<std::array<engine::Sprite*, kPerPage>, kPages>, wardrobe::kCategories> thumbnails_{};
    engine::Timeline* selection_ = nullptr;
};

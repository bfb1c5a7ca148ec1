#include "activities/dressup/GamePlaySceneDressUp.h"

#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Scene;
using engine::Sprite;
using engine::Timeline;
using engine::Vec2;
using namespace cue;
using wardrobe::Baby;
using wardrobe::Figure;

namespace {
FrameConfig dressUpFrame() {
    FrameConfig c;
    c.number = 6;
    c.writesHandOnScene = true;
    c.nextPosition = {915, 126.39};
    c.nextScale = 0;  // never shown, so it cannot be hit
    c.cameraButton = true;
    c.handPosition = {455, 200};  // never shown: the hint hands of the layout guide the child
    c.interstitial = FrameConfig::Interstitial::OnEnter;
    c.homeHandPointerPosition = 2;
    c.endsWithPopup = false;
    return c;
}

const Vec2 kPark{820, 300};  // where the floating item waits, hidden
const std::array<Vec2, GamePlaySceneDressUp::kPerPage> kSlots{{{57.5, 268.15}, {57.5, 181.24}, {57.5, 98.48}}};
const char* const kSelection = "sounds/selection.mp3";
const char* const kCamera = "sounds/camera.mp3";

std::string itemPicture(int category, int item, bool small) {
    return wardrobe::categoryFolder(category) + (small ? "small/" : "") + std::to_string(item) + ".png";
}

int firstCategory(Baby baby) {
    return baby == Baby::Boy ? 0 : wardrobe::kCategories / 2;
}

Baby other(Baby baby) {
    return baby == Baby::Boy ? Baby::Girl : Baby::Boy;
}
}  // namespace

Scene* GamePlaySceneDressUp::createScene() {
    return createPlainActivityScene<GamePlaySceneDressUp>();
}

GamePlaySceneDressUp* GamePlaySceneDressUp::create() {
    return createActivityLayer<GamePlaySceneDressUp>();
}

GamePlaySceneDressUp::GamePlaySceneDressUp() : ActivityFrame(dressUpFrame()) {}

// --- set-up ------------------------------------------------------------------------------
void GamePlaySceneDressUp::buildScene() {
    loadMainLayout("DressUp.csb")->gotoFrameAndPause(0);
    attachTimeline("bg", "Bg", "DressUpbg.csb");
    selection_ = attachTimeline("selection", "CharSelection", "DressUpSelection.csb");
    findFigures();

    for (int c = 0; c < wardrobe::kCategories; ++c) {
        const auto i = static_cast<std::size_t>(c);
        buttons_[i] = node(wardrobe::categories()[i].button);
        hintHands_[i] = node("handP" + std::to_string(c));
        putOnPoints_[i] = hintHands_[i]->position();
        hintHands_[i]->setVisible(false);
        shakeNode(hintHands_[i], 2, -5, 0.2);
    }
    mainGrid_ = node("mainGrid");
    grid_ = node("grid");
    grid_->setVisible(false);
    rect_ = node("rect");
    select_ = {node("select1"), node("select2")};
    findFloatingItem();
    floating_->setVisible(false);
    floating_->setLocalZ(1);
    buildThumbnails();
    setSteps(rows());
}

// The floating item is the layout's sprite "selecItem". A layout whose
// "selecItem" is no sprite (or is missing) gets a sprite in that node's
// place and under its name, held by the node's parent, so every cue on
// "selecItem" reaches the item the finger carries.
void GamePlaySceneDressUp::findFloatingItem() {
    Node* placed = node("selecItem");
    floating_ = dynamic_cast<Sprite*>(placed);
    if (floating_) return;
    if (!placed->isStandIn()) engine::log(engine::LogLevel::Warning, "asset", "dress-up \"selecItem\" is not a sprite");
    Node* parent = placed->parent() ? placed->parent() : layoutRoot();
    floating_ = Sprite::create(itemPicture(0, 1, true));
    floating_->setName("selecItem");
    floating_->setPosition(placed->position());
    parent->removeChild(placed);
    parent->addChild(floating_);
}

// Each figure runs two timelines of its file: one plays "Breathing" for ever,
// the other stays at frame 0 until the wardrobe plays an item animation on it.
// The breathing one runs first, so an item animation, applied after it, wins
// while it plays.
void GamePlaySceneDressUp::findFigures() {
    struct Place {
        Figure figure;
        const char* path;
        const char* file;
        const char* name;
    };
    const std::array<Place, wardrobe::kFigures> places{{
        {Figure::BoyFront, "CharSelection/Char1", "DressUpChar1.csb", "boy"},
        {Figure::BoyRoom, "Bg/Char1", "DressUpBg1.csb", "boyRoom"},
        {Figure::GirlFront, "CharSelection/Char2", "DressUpChar2.csb", "girl"},
        {Figure::GirlRoom, "Bg/Char2", "DressUpBg2.csb", "girlRoom"},
    }};
    for (const Place& p : places) {
        Node* figure = node(p.path);
        figures_[static_cast<std::size_t>(p.figure)] = figure;
        Timeline* breathing = engine::loadTimeline(p.file);
        Timeline* items = engine::loadTimeline(p.file);
        figure->runAction(breathing);
        figure->runAction(items);
        items->gotoFrameAndPause(0);
        breathing->play("Breathing", true);
        registerTimeline(std::string(p.name) + "Breathing", breathing);
        registerTimeline(std::string(p.name) + "Items", items);
        wardrobe_.setItemTimeline(p.figure, items);
    }
    wardrobe_.dress(figures_);
    node("Bg/Char2")->setVisible(false);
    node("Bg/Char1")->setVisible(true);
}

void GamePlaySceneDressUp::buildThumbnails() {
    for (int c = 0; c < wardrobe::kCategories; ++c)
        for (int p = 0; p < kPages; ++p)
            for (int s = 0; s < kPerPage; ++s) {
                Sprite* thumb = Sprite::create(itemPicture(c, p * kPerPage + s + 1, true));
                thumb->setPosition(kSlots[static_cast<std::size_t>(s)]);
                thumb->setTag(p * kPerPage + s);
                thumb->setName("thumb" + std::to_string(c) + "_" + std::to_string(p * kPerPage + s + 1));
                grid_->addChild(thumb, 3);
                thumbnails_[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)][static_cast<std::size_t>(s)] =
                    thumb;
            }
}

Sprite* GamePlaySceneDressUp::thumbnail(int category, int page, int slot) const {
    return thumbnails_.at(static_cast<std::size_t>(category))
        .at(static_cast<std::size_t>(page))
        .at(static_cast<std::size_t>(slot));
}

// The switch between the babies, the category buttons and the panel's page
// buttons are taps; the thumbnails are picked by hand (sceneTouchBegan), as
// a pick puts the floating item where the finger is. A category or page
// button takes the touch for itself.
std::vector<StepRow> GamePlaySceneDressUp::rows() {
    std::vector<StepRow> all{
        row::tap(kSwitchToGirl, "select1", {run([this] { switchTo(Baby::Girl); })}).claims(),
        row::tap(kSwitchToBoy, "select2", {run([this] { switchTo(Baby::Boy); })}).claims(),
    };
    for (int c = 0; c < wardrobe::kCategories; ++c)
        all.push_back(row::tap(kFirstCategory + c, wardrobe::categories()[static_cast<std::size_t>(c)].button,
                               {run([this, c] { openPanel(c); })})
                          .staysArmed()
                          .refuses());
    auto turn = [this](int by) {
        return Script{run([this, by] {
            page_ = (page_ + kPages + by) % kPages;
            showPage();
        })};
    };
    all.push_back(row::tap(kPageUp, "grid/up", turn(+1)).through("grid").withSound("").staysArmed().refuses());
    all.push_back(row::tap(kPageDown, "grid/down", turn(-1)).through("grid").withSound("").staysArmed().refuses());
    all.push_back(carryRow());
    return all;
}

// The floating item under the finger, once a pick hands it over: dropped on
// the baby it glides to its category's put-on point (dropPicked); let go
// anywhere else it flies back to its rest place and hides.
StepRow GamePlaySceneDressUp::carryRow() {
    return row::drag({.step = kCarry,
                      .tool = "selecItem",
                      .zone = "rect",
                      .home = kPark,
                      .onDrop = {run([this] { dropPicked(); })},
                      .onHome = {hide("selecItem"), run([this] { parked_ = true; })}})
        .flying(0.25)
        .withSound("")
        .lettingGo({disarm(kCarry), run([this] {
                        picked_ = false;
                        parked_ = false;
                        hintHands_[static_cast<std::size_t>(pickedCategory_)]->setVisible(false);
                    })});
}

Script GamePlaySceneDressUp::openingScript() {
    return {run([this] {
                enableBaby(Baby::Boy, true);
                armStep(kSwitchToGirl);
                if (Timeline* bg = timeline("bg")) bg->play("curtain", true);
            }),
            wait(1), mainOnce("gridIn"), wait(2), mainLoop("blink")};
}

// --- touches -----------------------------------------------------------------------------
bool GamePlaySceneDressUp::hit(Node* node, Vec2 point) {
    return node && node->boundingBox().contains(point);
}

bool GamePlaySceneDressUp::hitInGrid(Node* node, Vec2 point) const {
    return hitsOnPanel(node, grid_, point);
}

bool GamePlaySceneDressUp::sceneTouchBegan(Vec2 point) {
    if (cameraButton() && cameraButton()->isVisible() && hit(cameraButton(), point)) {
        // While a switch moves the babies the room is half empty: the photo waits for the switch.
        if (switching_)
            photoAfterSwitch_ = true;
        else
            takePhoto();
    }
    if (!ActivityFrame::sceneTouchBegan(point)) return false;
    // The thumbnails belong to the panel: while it is hidden they do nothing.
    for (int p = 0; p < kPages && grid_->isVisible(); ++p)
        for (int s = 0; s < kPerPage && grid_->isVisible(); ++s) {
            Sprite* thumb = thumbnail(open_, p, s);
            if (thumb->isVisible() && hitInGrid(thumb, point)) pick(p, s, point);
        }
    return true;
}

void GamePlaySceneDressUp::hideThumbnails() {
    for (auto& category : thumbnails_)
        for (auto& page : category)
            for (Sprite* thumb : page) thumb->setVisible(false);
}

void GamePlaySceneDressUp::showPage() {
    hideThumbnails();
    for (int s = 0; s < kPerPage; ++s) thumbnail(open_, page_, s)->setVisible(true);
}

// A category opens on the page last shown, whichever category that was;
// the page buttons answer while the panel is open.
void GamePlaySceneDressUp::openPanel(int category) {
    open_ = category;
    grid_->setVisible(true);
    showPage();
    armStep(kPageUp);
    armStep(kPageDown);
}

void GamePlaySceneDressUp::closePanel() {
    hideThumbnails();
    grid_->setVisible(false);
    disarmStep(kPageUp);
    disarmStep(kPageDown);
}

void GamePlaySceneDressUp::pick(int page, int slot, Vec2 point) {
    // While a dropped item glides onto the baby (or a released one flies
    // back) the floating item is still on its way: a new pick would be pulled
    // along and hidden with it, so the panel waits until it is parked.
    if (!parked_) return;
    const int category = open_;
    picked_ = true;
    pickedCategory_ = category;
    pickedItem_ = page * kPerPage + slot;
    floating_->setTexture(itemPicture(category, pickedItem_ + 1, true));
    moveTo(floating_, point);
    floating_->setVisible(true);
    hintHands_[static_cast<std::size_t>(category)]->setVisible(true);
    if (floating_->boundingBox().contains(point)) {
        playEffect(kSelection, false);
        armStep(kCarry);
        beginDrag(kCarry);
    }
    runNow({randomSound("sounds/DressUp/speaking/", 4)});
    closePanel();
}

// The item put on is the one dropped: category and item are taken now, not
// when the glide ends.
void GamePlaySceneDressUp::dropPicked() {
    const int category = pickedCategory_;
    const int item = pickedItem_ + 1;
    picked_ = false;
    parked_ = false;
    hintHands_[static_cast<std::size_t>(category)]->setVisible(false);
    runScript(
        {move("selecItem", 0.4, putOnPoints_[static_cast<std::size_t>(category)]), wait(0.4),
         randomSound("sounds/tool/dress/", 5), run([this, category, item] { wardrobe_.putOn(category, item); }),
         hide("selecItem"), place("selecItem", kPark), run([this] { parked_ = true; }), wait(0.5),
         sound("sounds/completion.mp3"), celebrate(), randomSound("sounds/expressions/", 9), wait(3.333), wait(1)},
        floating_);
}

// --- the switch between the babies -------------------------------------------------------------
void GamePlaySceneDressUp::enableBaby(Baby baby, bool on) {
    const int first = firstCategory(baby);
    for (int c = first; c < first + wardrobe::kCategories / 2; ++c) {
        if (on)
            armStep(kFirstCategory + c);
        else
            disarmStep(kFirstCategory + c);
        buttons_[static_cast<std::size_t>(c)]->setVisible(on);
    }
}

void GamePlaySceneDressUp::switchTo(Baby baby) {
    const bool toGirl = baby == Baby::Girl;
    onView_ = baby;
    armStep(toGirl ? kSwitchToBoy : kSwitchToGirl);
    disarmStep(toGirl ? kSwitchToGirl : kSwitchToBoy);
    // The switch button shows the other baby, so the one that reacts is the one seen.
    select_[0]->setVisible(!toGirl);
    select_[1]->setVisible(toGirl);
    selection_->play(toGirl ? "char2" : "char1", false);
    Node* roomOfOther = figures_[static_cast<std::size_t>(wardrobe::room(other(baby)))];
    Node* roomOfBaby = figures_[static_cast<std::size_t>(wardrobe::room(baby))];
    roomOfOther->setVisible(false);
    closePanel();
    enableBaby(other(baby), false);
    enableBaby(baby, true);
    // A switch back within the two seconds cancels what this one still had
    // to do, so only the baby on view shows in the mirror and answers.
    if (pendingSwitch_) stopAction(pendingSwitch_.get());
    switching_ = true;
    pendingSwitch_ = engine::seq({engine::wait(1), engine::call([roomOfBaby] { roomOfBaby->setVisible(true); }),
                                  engine::wait(1), engine::call([this, baby] {
                                      enableBaby(baby, true);
                                      switching_ = false;
                                      if (!photoAfterSwitch_) return;
                                      photoAfterSwitch_ = false;
                                      takePhoto();
                                  })});
    runAction(pendingSwitch_.get());
}

// --- the photo ------------------------------------------------------------------------------
// The room and the babies alone: the frame's interface, the panel, the
// switch and category buttons, and an item the finger let go that still
// glides (onto the baby or back to its rest place) stay out of the picture.
void GamePlaySceneDressUp::takePhoto() {
    disableSceneTouch();
    playEffect(kCamera, false);
    closePanel();
    setInterfaceVisible(false);
    setScale(1);
    auto& director = engine::Director::instance();
    director.textures().purge();
    // The layer is kept until the capture answers, even if the child left meanwhile.
    engine::RefPtr<engine::Node> keep(this);
    director.captureNextFrame(kPhotoFile, [this, keep](bool ok, const std::string& file) { onScreenShot(ok, file); });
}

void GamePlaySceneDressUp::onScreenShot(bool, const std::string&) {
    enableSceneTouch();
    setInterfaceVisible(true);
}

// Hidden: the frame's buttons and trail (the finger's sparkle, just started
// by the camera tap), the back key's dialog if it is open (it lets the
// camera tap through), the category and switch buttons, and the floating
// item. Shown again: what answers now, and the floating item if it is
// still carried or on its way (it hides itself as it lands).
void GamePlaySceneDressUp::setInterfaceVisible(bool visible) {
    ActivityFrame::setInterfaceVisible(visible);
    for (int c = 0; c < wardrobe::kCategories; ++c)
        buttons_[static_cast<std::size_t>(c)]->setVisible(visible && isCategoryEnabled(c));
    mainGrid_->setVisible(visible);
    select_[0]->setVisible(visible && isSwitchEnabled(1));
    select_[1]->setVisible(visible && isSwitchEnabled(2));
    if (!visible) {
        floatingShown_ = floating_->isVisible();
        floating_->setVisible(false);
    } else if (floatingShown_ && (picked_ || !parked_)) {
        floating_->setVisible(true);
    }
}

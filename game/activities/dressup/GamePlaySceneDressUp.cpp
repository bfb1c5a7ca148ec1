#include "activities/dressup/GamePlaySceneDressUp.h"

#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "screens/exitMenu.h"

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
    up_ = node("grid/up");
    down_ = node("grid/down");
    rect_ = node("rect");
    select_ = {node("select1"), node("select2")};
    floating_ = dynamic_cast<Sprite*>(node("selecItem"));
    if (!floating_) floating_ = Sprite::create(itemPicture(0, 1, true));  // a broken layout: a stand-in
    floating_->setVisible(false);
    floating_->setLocalZ(1);
    buildThumbnails();
    setSteps({carryRow()});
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

// The floating item under the finger, once a pick hands it over: dropped on
// the baby it glides to its category's put-on point (dropPicked); let go
// anywhere else it flies back to its rest place and hides.
StepRow GamePlaySceneDressUp::carryRow() {
    return row::drag(kCarry, "selecItem", "rect", kPark, {}, {run([this] { dropPicked(); })},
                     {hide("selecItem"), run([this] { parked_ = true; })})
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
                switchEnabled_ = {true, false};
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
    if (cameraButton() && cameraButton()->isVisible() && hit(cameraButton(), point)) takePhoto();
    if (switchEnabled_[0] && hit(select_[0], point))
        switchTo(Baby::Girl);
    else if (switchEnabled_[1] && hit(select_[1], point))
        switchTo(Baby::Boy);
    for (int c = 0; c < wardrobe::kCategories; ++c) {
        if (!enabled_[static_cast<std::size_t>(c)] || !hit(buttons_[static_cast<std::size_t>(c)], point)) continue;
        playEffect(kSelection, false);
        openPanel(c);
        return false;
    }
    // The page buttons belong to the panel: while it is hidden they do nothing.
    if (grid_->isVisible() && up_->isVisible() && hitInGrid(up_, point)) {
        page_ = (page_ + 1) % kPages;
        showPage();
        return false;
    }
    if (grid_->isVisible() && down_->isVisible() && hitInGrid(down_, point)) {
        page_ = (page_ + kPages - 1) % kPages;
        showPage();
        return false;
    }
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

// A category opens on the page last shown, whichever category that was.
void GamePlaySceneDressUp::openPanel(int category) {
    open_ = category;
    grid_->setVisible(true);
    showPage();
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
    hideThumbnails();
    grid_->setVisible(false);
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
        enabled_[static_cast<std::size_t>(c)] = on;
        buttons_[static_cast<std::size_t>(c)]->setVisible(on);
    }
}

void GamePlaySceneDressUp::switchTo(Baby baby) {
    playEffect(kSelection, false);
    const bool toGirl = baby == Baby::Girl;
    onView_ = baby;
    switchEnabled_ = {!toGirl, toGirl};
    // The switch button shows the other baby, so the one that reacts is the one seen.
    select_[0]->setVisible(!toGirl);
    select_[1]->setVisible(toGirl);
    selection_->play(toGirl ? "char2" : "char1", false);
    Node* roomOfOther = figures_[static_cast<std::size_t>(wardrobe::room(other(baby)))];
    Node* roomOfBaby = figures_[static_cast<std::size_t>(wardrobe::room(baby))];
    roomOfOther->setVisible(false);
    hideThumbnails();
    grid_->setVisible(false);
    enableBaby(other(baby), false);
    enableBaby(baby, true);
    // A switch back within the two seconds cancels what this one still had
    // to do, so only the baby on view shows in the mirror and answers.
    if (pendingSwitch_) stopAction(pendingSwitch_.get());
    pendingSwitch_ = engine::seq({engine::wait(1), engine::call([roomOfBaby] { roomOfBaby->setVisible(true); }),
                                  engine::wait(1), engine::call([this, baby] { enableBaby(baby, true); })});
    runAction(pendingSwitch_.get());
}

// --- the photo ------------------------------------------------------------------------------
void GamePlaySceneDressUp::takePhoto() {
    disableSceneTouch();
    playEffect(kCamera, false);
    for (Node* button : buttons_) button->setVisible(false);
    for (Node* n : {grid_, mainGrid_, select_[0], select_[1]}) n->setVisible(false);
    // The finger's sparkle, just started by this very tap, is no part of the picture either.
    // The back key's dialog lets the camera tap through; if it is open, it stays out of the picture too.
    for (Node* n : std::initializer_list<Node*>{homeButton(), cameraButton(), nextButton(), trail(), exitDialog()})
        if (n) n->setVisible(false);
    hideSoundBtn();
    setScale(1);
    auto& director = engine::Director::instance();
    director.textures().purge();
    // The layer is kept until the capture answers, even if the child left meanwhile.
    engine::RefPtr<engine::Node> keep(this);
    director.captureNextFrame(kPhotoFile, [this, keep](bool ok, const std::string& file) { onScreenShot(ok, file); });
}

void GamePlaySceneDressUp::onScreenShot(bool, const std::string&) {
    enableSceneTouch();
    for (std::size_t c = 0; c < buttons_.size(); ++c) buttons_[c]->setVisible(enabled_[c]);
    grid_->setVisible(false);
    mainGrid_->setVisible(true);
    select_[0]->setVisible(switchEnabled_[0]);
    select_[1]->setVisible(switchEnabled_[1]);
    for (Node* n : std::initializer_list<Node*>{homeButton(), cameraButton(), nextButton(), trail(), exitDialog()})
        if (n) n->setVisible(true);
    showSoundBtn();
}

// The dress-up as a child plays it: the start, the panel and its pages, a
// pick, the drop that dresses both figures of the baby, a second item, a
// release elsewhere, the switch, and the faults the game must not have (an
// item picked during a glide, a quick switch back, hidden page buttons).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DressUpPlay.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace dressup_test;
using engine::Vec2;

namespace {
const Vec2 kPark{820, 300};

// The thumbnails shown in the panel, as (category, item).
std::set<std::pair<int, int>> shownThumbnails(DressUpPlay& p) {
    std::set<std::pair<int, int>> shown;
    for (int c = 0; c < wardrobe::kCategories; ++c)
        for (int page = 0; page < GamePlaySceneDressUp::kPages; ++page)
            for (int s = 0; s < GamePlaySceneDressUp::kPerPage; ++s)
                if (p.scene()->thumbnail(c, page, s)->isVisible()) shown.insert({c, page * 3 + s + 1});
    return shown;
}

std::set<std::pair<int, int>> itemsOf(int category, int first) {
    return {{category, first}, {category, first + 1}, {category, first + 2}};
}

// Every skin of every figure and the picture it shows.
std::map<std::pair<Figure, std::string>, std::string> wardrobeState(DressUpPlay& p) {
    std::map<std::pair<Figure, std::string>, std::string> state;
    for (const auto& s : wardrobe::skinPaths())
        state[{s.figure, s.skin}] =
            p.skinPicture(s.figure, s.skin) + (p.skinVisible(s.figure, s.skin) ? "" : " hidden");
    return state;
}

Vec2 centre(engine::Node* n) {
    return n->worldBoundingBox().center();
}

double distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

int plays(DressUpPlay& p, const std::string& pattern) {
    int n = 0;
    for (auto& e : p.h().trace("effect"))
        if (e["op"] == "play" && std::regex_match(e["file"].get<std::string>(), std::regex(pattern))) ++n;
    return n;
}

// Moves the carried item toward "rect" until it drops (the step it meets the zone).
void carryUntilDropped(DressUpPlay& p) {
    const Vec2 from = p.h().targetPoint("selecItem");
    const Vec2 to = p.h().targetPoint("rect");
    for (int i = 1; i <= 8 && p.scene()->isPicked(); ++i) p.h().move(from + (to - from) * (i / 8.0));
}
}  // namespace

TEST(DressUp, TheBoyIsOnViewAndTheGirlsButtonsAreHiddenAndDeaf) {
    DressUpPlay p;
    GamePlaySceneDressUp* s = p.scene();
    EXPECT_EQ(s->babyOnView(), Baby::Boy);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(s->isCategoryEnabled(c), c < 5);
        EXPECT_EQ(p.node("btn" + std::to_string(c + 1))->isVisible(), c < 5);
    }
    EXPECT_TRUE(s->isSwitchEnabled(1));
    EXPECT_FALSE(s->isSwitchEnabled(2));
    EXPECT_TRUE(p.node("Bg/Char1")->isVisible());
    EXPECT_FALSE(p.node("Bg/Char2")->isVisible());
    EXPECT_FALSE(p.node("grid")->isVisible());
    EXPECT_EQ(s->timeline("bg")->currentAnimation(), "curtain");
    EXPECT_EQ(s->timeline("main")->currentAnimation(), "blink");
    EXPECT_EQ(plays(p, ".*"), 0) << "the opening is silent";
    // "btn6" lies under "btn1": the tap reaches the boy's shirts, not the girl's dresses.
    p.h().tap("btn6");
    EXPECT_EQ(shownThumbnails(p), itemsOf(0, 1));
    EXPECT_TRUE(p.h().assetProblems().empty()) << p.h().assetProblems().front();
}

TEST(DressUp, ACategoryOpensOnThePageLastShownAndThePagesWrap) {
    DressUpPlay p;
    struct Case {
        const char* tap;
        int category;
        int firstItem;
    };
    const Case cases[] = {{"btn3", 2, 1}, {"grid/up", 2, 4},   {"grid/up", 2, 1}, {"grid/down", 2, 4},
                          {"btn1", 0, 4}, {"grid/down", 0, 1}, {"btn5", 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        p.h().tap(c.tap);
        EXPECT_TRUE(p.node("grid")->isVisible());
        EXPECT_EQ(shownThumbnails(p), itemsOf(c.category, c.firstItem));
    }
}

TEST(DressUp, TouchingAThumbnailClosesThePanelAndPutsTheItemUnderTheFinger) {
    DressUpPlay p;
    p.pick(1, 5);
    const Vec2 finger = p.h().targetPoint("grid/thumb1_5");
    auto* floating = dynamic_cast<engine::Sprite*>(p.node("selecItem"));
    EXPECT_FALSE(p.node("grid")->isVisible());
    EXPECT_TRUE(shownThumbnails(p).empty());
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->textureName(), "DressUp/item_1/small/5.png");
    EXPECT_NEAR(centre(floating).x, finger.x, 1e-6);
    EXPECT_NEAR(centre(floating).y, finger.y, 1e-6);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(p.node("handP" + std::to_string(c))->isVisible(), c == 1) << c;
    EXPECT_EQ(plays(p, "sounds/DressUp/speaking/[0-3]\\.mp3"), 1);
    p.h().move(Vec2{640, 520});
    EXPECT_NEAR(centre(floating).x, 640, 1e-6) << "the item follows the finger";
}

TEST(DressUp, ADropGlidesToThePutOnPointThenDressesTheBabyWithSoundAndCelebration) {
    DressUpPlay p;
    const Vec2 point = p.node("handP0")->position();
    const auto before = wardrobeState(p);
    p.pick(0, 4);
    carryUntilDropped(p);
    ASSERT_FALSE(p.scene()->isPicked());
    EXPECT_FALSE(p.node("handP0")->isVisible());
    auto* floating = p.node("selecItem");
    const double atDrop = distance(centre(floating), point);

    p.h().wait(0.3);
    EXPECT_EQ(wardrobeState(p), before) << "nothing is put on during the glide";
    EXPECT_TRUE(floating->isVisible());
    EXPECT_LT(distance(floating->position(), point), atDrop * 0.4);
    EXPECT_EQ(plays(p, "sounds/tool/dress/[0-4]\\.mp3"), 0);

    p.h().wait(0.15);
    EXPECT_EQ(p.skinPicture(Figure::BoyFront, "upperDress"), "DressUp/item_0/4.png");
    EXPECT_EQ(plays(p, "sounds/tool/dress/[0-4]\\.mp3"), 1);
    EXPECT_FALSE(floating->isVisible());
    EXPECT_NEAR(distance(floating->position(), kPark), 0, 1e-6);
    EXPECT_EQ(plays(p, "sounds/completion.mp3"), 0);

    // The item animation shows on the baby, over the breathing that runs all the while.
    p.h().wait(0.2);
    EXPECT_GT(std::abs(p.node("CharSelection/Char1/centerBone/bodyBone")->rotation()), 0.5);
    EXPECT_GT(std::abs(p.node("Bg/Char1/centerBone/bodyBone")->rotation()), 0.5);

    p.h().wait(0.3);
    EXPECT_EQ(plays(p, "sounds/completion.mp3"), 1);
    EXPECT_EQ(plays(p, "sounds/expressions/[0-8]\\.mp3"), 1);
    EXPECT_TRUE(p.scene()->celebration()->isActive());
    p.h().up("rect");
}

// Each category onto its baby: the main skin and the further ones show item n
// of their folders on the front and room figures, nothing else changes (so
// the room figures get no trousers, shoes or lower dress), and the item
// animation plays on both item timelines.
TEST(DressUp, EachCategoryDressesTheSkinsOfItsTable) {
    struct Case {
        int category;
        int item;
        std::vector<std::tuple<Figure, std::string, std::string>> skins;  // figure, skin, folder
        std::string animation;
    };
    using F = Figure;
    const std::vector<Case> cases = {
        {0,
         4,
         {{F::BoyFront, "upperDress", "item_0"},
          {F::BoyFront, "leftSleeve", "boyShirt1"},
          {F::BoyFront, "rightSleeve", "boyShirt2"},
          {F::BoyRoom, "upperDress", "item_0"},
          {F::BoyRoom, "leftSleeve", "boyShirt1"},
          {F::BoyRoom, "rightSleeve", "boyShirt2"}},
         "ani1"},
        {1, 2, {{F::BoyFront, "pent1", "item_1"}, {F::BoyFront, "pent2", "boyPent"}}, "ani1"},
        {2, 6, {{F::BoyFront, "hair", "item_2"}, {F::BoyRoom, "hair", "item_2"}}, "hairs"},
        {3, 1, {{F::BoyFront, "hairCap", "item_3"}, {F::BoyRoom, "hairCap", "item_3"}}, "cap"},
        {4, 3, {{F::BoyFront, "leftShoe", "item_4"}, {F::BoyFront, "rightShoe", "boyShoe"}}, "shoe"},
        {5,
         5,
         {{F::GirlFront, "upperDress", "item_5"},
          {F::GirlFront, "lowerDress", "girlDress"},
          {F::GirlRoom, "upperDress", "item_5"}},
         "ani1"},
        {6, 2, {{F::GirlFront, "hair1", "item_6"}, {F::GirlRoom, "hair1", "item_6"}}, "hair"},
        {7, 4, {{F::GirlFront, "hairPin", "item_7"}, {F::GirlRoom, "hairPin", "item_7"}}, "hair"},
        {8, 6, {{F::GirlFront, "glasses", "item_8"}, {F::GirlRoom, "glasses", "item_8"}}, "glasses"},
        {9, 1, {{F::GirlFront, "leftShoe", "item_9"}, {F::GirlFront, "rightShoe", "girlShoe"}}, "shoe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        DressUpPlay p;
        const bool girl = c.category >= 5;
        if (girl) p.switchTo(Baby::Girl);
        auto expected = wardrobeState(p);
        for (const auto& [figure, skin, folder] : c.skins)
            expected[{figure, skin}] = "DressUp/" + folder + "/" + std::to_string(c.item) + ".png";
        p.putOn(c.category, c.item);
        EXPECT_EQ(wardrobeState(p), expected);
        for (const char* timeline : {girl ? "girlItems" : "boyItems", girl ? "girlRoomItems" : "boyRoomItems"}) {
            EXPECT_EQ(p.scene()->timeline(timeline)->currentAnimation(), c.animation) << timeline;
            EXPECT_TRUE(p.scene()->timeline(timeline)->isPlaying()) << timeline;
        }
        EXPECT_TRUE(p.h().assetProblems().empty()) << p.h().assetProblems().front();
    }
}

TEST(DressUp, ASecondItemReplacesTheFirstAndAHiddenSkinStaysShownOncePutOn) {
    DressUpPlay p;
    EXPECT_FALSE(p.skinVisible(Figure::BoyFront, "hairCap"));
    EXPECT_FALSE(p.skinVisible(Figure::BoyRoom, "hairCap"));
    p.putOn(3, 2);
    p.putOn(3, 5);
    p.putOn(0, 1);
    for (Figure f : {Figure::BoyFront, Figure::BoyRoom}) {
        EXPECT_EQ(p.skinPicture(f, "hairCap"), "DressUp/item_3/5.png");
        EXPECT_TRUE(p.skinVisible(f, "hairCap"));
    }
}

TEST(DressUp, LettingGoElsewhereFliesTheItemBackAndPutsNothingOn) {
    DressUpPlay p;
    const auto before = wardrobeState(p);
    p.pick(2, 3);
    p.h().move(Vec2{660, 520});
    p.h().up(Vec2{660, 520});
    auto* floating = p.node("selecItem");
    EXPECT_FALSE(p.scene()->isPicked());
    EXPECT_FALSE(p.node("handP2")->isVisible());
    p.h().wait(0.15);
    EXPECT_TRUE(floating->isVisible()) << "still on its way back";
    EXPECT_GT(distance(floating->position(), kPark), 1);
    p.h().wait(0.15);
    EXPECT_FALSE(floating->isVisible());
    EXPECT_NEAR(distance(floating->position(), kPark), 0, 1e-6);
    p.h().wait(1);
    EXPECT_EQ(wardrobeState(p), before);
    EXPECT_FALSE(p.node("grid")->isVisible()) << "the panel stays closed";
    EXPECT_EQ(plays(p, "sounds/tool/dress/[0-4]\\.mp3"), 0);
}

// A second finger lifted elsewhere while an item is under the first one is no
// let-go: the item stays picked, and the first finger puts it on.
TEST(DressUp, ASecondFingerLeavesThePickedItemWithTheFirst) {
    DressUpPlay p;
    p.pick(0, 4);
    for (auto kind : {engine::InputEvent::Kind::TouchBegan, engine::InputEvent::Kind::TouchMoved,
                      engine::InputEvent::Kind::TouchEnded}) {
        engine::InputEvent e{};
        e.kind = kind;
        e.touchId = 1;
        e.viewPoint = engine::Director::instance().designToView(Vec2{660, 520});
        engine::Director::instance().queueInput(e);
        p.h().wait(1.0 / 30);
    }
    EXPECT_TRUE(p.scene()->isPicked());
    p.carryOntoBaby();
    p.h().wait(1);
    EXPECT_EQ(p.skinPicture(Figure::BoyFront, "upperDress"), "DressUp/item_0/4.png");
}

TEST(DressUp, SwitchingToTheGirlAndBackKeepsWhatEachWears) {
    DressUpPlay p;
    p.putOn(0, 2);
    GamePlaySceneDressUp* s = p.scene();

    p.h().tap("select1");
    EXPECT_EQ(s->babyOnView(), Baby::Girl);
    EXPECT_FALSE(p.node("Bg/Char1")->isVisible()) << "the boy leaves the mirror at once";
    EXPECT_FALSE(p.node("Bg/Char2")->isVisible());
    EXPECT_EQ(s->timeline("selection")->currentAnimation(), "char2");
    EXPECT_FALSE(s->isSwitchEnabled(1));
    EXPECT_TRUE(s->isSwitchEnabled(2));
    EXPECT_FALSE(p.node("select1")->isVisible());
    EXPECT_TRUE(p.node("select2")->isVisible());
    for (int c = 0; c < 10; ++c) EXPECT_EQ(s->isCategoryEnabled(c), c >= 5) << "her categories react at once";
    p.h().wait(0.8);
    EXPECT_FALSE(p.node("Bg/Char2")->isVisible());
    p.h().wait(0.3);
    EXPECT_TRUE(p.node("Bg/Char2")->isVisible()) << "she shows in the mirror 1 s after the tap";
    p.h().tap("btn6");
    EXPECT_EQ(shownThumbnails(p), itemsOf(5, 1));
    p.putOn(5, 3);

    p.h().wait(2);
    p.h().tap("select2");
    EXPECT_EQ(s->timeline("selection")->currentAnimation(), "char1");
    EXPECT_FALSE(p.node("Bg/Char2")->isVisible());
    EXPECT_FALSE(p.node("grid")->isVisible());
    p.h().wait(1.1);
    EXPECT_TRUE(p.node("Bg/Char1")->isVisible());
    EXPECT_EQ(p.skinPicture(Figure::BoyFront, "upperDress"), "DressUp/item_0/2.png");
    EXPECT_EQ(p.skinPicture(Figure::GirlFront, "upperDress"), "DressUp/item_5/3.png");
}

// --- what the game must not do ---------------------------------------------------------------------
// A pick while the dropped shirt still glides: the shirt is what is put on,
// the hair stays as it was, and the touch takes nothing (the floating item is
// not free until it is parked); once parked, a pick is carried as long as the
// finger holds it, whatever the earlier drop still plays.
TEST(DressUp, AnItemPickedWhileADropGlidesIsNeitherPutOnNorTakenAway) {
    DressUpPlay p;
    const std::string hairBefore = p.skinPicture(Figure::BoyFront, "hair");
    p.pick(0, 4);
    carryUntilDropped(p);
    p.h().up("rect");
    p.pick(2, 2);  // during the glide
    p.h().wait(0.4);
    EXPECT_EQ(p.skinPicture(Figure::BoyFront, "upperDress"), "DressUp/item_0/4.png");
    EXPECT_EQ(p.skinPicture(Figure::BoyFront, "hair"), hairBefore);
    EXPECT_FALSE(p.scene()->isPicked());
    p.h().up(Vec2{790, 330});

    p.pick(2, 2);
    ASSERT_TRUE(p.scene()->isPicked());
    p.h().wait(5);
    auto* floating = p.node("selecItem");
    EXPECT_TRUE(floating->isVisible());
    EXPECT_NEAR(distance(centre(floating), p.h().targetPoint("grid/thumb2_2")), 0, 1e-6);
}

TEST(DressUp, AnItemPickedWhileAReleasedOneFliesBackIsNotTakenAway) {
    DressUpPlay p;
    p.pick(1, 1);
    p.h().move(Vec2{660, 520});
    p.h().up(Vec2{660, 520});
    p.pick(1, 2);  // within the 0.25 s flight back
    p.h().wait(0.5);
    EXPECT_FALSE(p.scene()->isPicked());
    EXPECT_FALSE(p.node("selecItem")->isVisible());
    p.h().up(Vec2{790, 330});
    p.pick(1, 2);
    p.h().wait(0.5);
    EXPECT_TRUE(p.scene()->isPicked());
    EXPECT_TRUE(p.node("selecItem")->isVisible());
}

// Switched to the girl and back within 2 s: the girl never shows in the
// mirror and her buttons never answer again; the boy is back in the mirror.
TEST(DressUp, ASwitchBackCancelsWhatTheSwitchBeforeItStillHadToDo) {
    DressUpPlay p;
    p.h().tap("select1");
    p.h().wait(0.5);
    p.h().tap("select2");
    bool girlInMirror = false, girlAnswers = false;
    for (int i = 0; i < 90; ++i) {
        p.h().step();
        girlInMirror = girlInMirror || p.node("Bg/Char2")->isVisible();
        for (int c = 5; c < 10; ++c) girlAnswers = girlAnswers || p.scene()->isCategoryEnabled(c);
    }
    EXPECT_FALSE(girlInMirror);
    EXPECT_FALSE(girlAnswers);
    EXPECT_TRUE(p.node("Bg/Char1")->isVisible());
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(p.scene()->isCategoryEnabled(c));
}

TEST(DressUp, ThePageButtonsDoNothingWhileThePanelIsHidden) {
    DressUpPlay p;
    p.h().tap("grid/up");
    EXPECT_EQ(p.scene()->currentPage(), 0);
    p.h().tap("btn2");
    p.h().tap("grid/up");
    p.pick(1, 4);  // closes the panel on page 2
    p.h().up(Vec2{660, 520});
    p.h().wait(0.5);
    p.h().tap("grid/down");
    EXPECT_EQ(p.scene()->currentPage(), 1);
    p.h().tap("btn1");
    EXPECT_EQ(shownThumbnails(p), itemsOf(0, 4));
}

// A layout whose "selecItem" is a plain node (no sprite): the game says so
// and carries the item on a sprite of its own, kept in the layout, so the
// pick, the carry and the put-on work as usual.
TEST(DressUp, ALayoutWhoseFloatingItemIsNoSpriteStillCarriesTheItem) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("dressup-plain-item-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path source = fs::canonical(CRADLEKIN_ASSETS);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = folder / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(copy);
        } else if (entry.path().filename() != "DressUp.csb") {
            fs::create_symlink(entry.path(), copy);
        } else {
            std::ifstream in(entry.path());
            nlohmann::json layout = nlohmann::json::parse(in);
            std::function<void(nlohmann::json&)> plain = [&](nlohmann::json& n) {
                if (n.value("name", "") == "selecItem") {
                    n["type"] = "Node";
                    n.erase("tex");
                }
                if (n.contains("children"))
                    for (auto& child : n["children"]) plain(child);
            };
            plain(layout["root"]);
            std::ofstream(copy) << layout.dump();
        }
    }
    {
        harness::Options options;
        options.assets = folder.string();
        DressUpPlay p(options);
        bool said = false;
        for (const auto& problem : p.h().assetProblems()) said = said || problem.find("selecItem") != std::string::npos;
        EXPECT_TRUE(said);

        p.pick(0, 2);
        auto* item = dynamic_cast<engine::Sprite*>(p.node("selecItem"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->textureName(), "DressUp/item_0/small/2.png");
        p.h().step();  // the pool drained: the sprite is still the layout's
        p.carryOntoBaby();
        p.h().wait(0.5);
        EXPECT_EQ(p.skinPicture(Figure::BoyFront, "upperDress"), "DressUp/item_0/2.png");
        EXPECT_FALSE(item->isVisible());
    }
    fs::remove_all(folder);
}

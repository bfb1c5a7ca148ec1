/*
 * Dresses the babies from two constant tables: one says which skins an item of a category changes
 * and from which picture folders, the other where each skin hangs below its figure. dress() walks
 * the path table and stores the sprites it finds by figure and name; putOn() looks them up there
 * and swaps their textures. So dress() has to come first: before it, putOn() finds no skin to
 * change. Sprites and timelines are held as plain pointers, so the figures must outlive their use
 * here.
 */
#include "activities/dressup/Wardrobe.h"

#include "engine/base/Log.h"
#include "engine/layout/Bone.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"

namespace wardrobe {

namespace {
using Path = std::vector<std::string>;

const Path kBody{"centerBone", "bodyBone"};
// Works on a copy of base, so prefixes such as kBody can be shared: under(kBody, {"faceBone",
// "hairBone"}) gives centerBone, bodyBone, faceBone, hairBone.
Path under(const Path& base, std::initializer_list<std::string> rest) {
    Path p = base;
    p.insert(p.end(), rest);
    return p;
}

// The skins the boy's and the girl's room figures share with the front ones
// hang on the same paths; the room figures have no legs and no lower dress.
std::vector<SkinPath> buildSkinPaths() {
    const Path boyDress = under(kBody, {"dressBone"});
    const Path boyHair = under(kBody, {"faceBone", "hairBone"});
    const Path girlDress = under(kBody, {"upperDressBone"});
    const Path girlFace = under(kBody, {"faceBone"});
    // The optional last value is hiddenAtStart; entries without it leave the sprite's visibility
    // as the layout has it.
    const std::vector<SkinPath> boyUpper = {
        {Figure::BoyFront, "upperDress", under(boyDress, {"upperDress"})},
        {Figure::BoyFront, "hair", under(boyHair, {"hair"})},
        {Figure::BoyFront, "hairCap", under(boyHair, {"hairCap"}), true},
        {Figure::BoyFront, "leftSleeve", under(kBody, {"leftSholderBone", "leftSleeve"})},
        {Figure::BoyFront, "rightSleeve", under(kBody, {"rightSholderBone", "rightSleeve"})},
    };
    const std::vector<SkinPath> girlUpper = {
        {Figure::GirlFront, "upperDress", under(girlDress, {"upperDress"})},
        {Figure::GirlFront, "hair1", under(girlFace, {"hairBone", "hair1"})},
        {Figure::GirlFront, "hairPin", under(girlFace, {"hairBone", "hairPin"}), true},
        {Figure::GirlFront, "glasses", under(girlFace, {"closeEyeBone", "glasses"}), true},
    };
    std::vector<SkinPath> all = boyUpper;
    all.push_back({Figure::BoyFront, "pent1", under(boyDress, {"pentBone", "pent1"})});
    all.push_back({Figure::BoyFront, "pent2", under(boyDress, {"pentBone", "pent2"})});
    all.push_back(
        {Figure::BoyFront, "leftShoe", {"centerBone", "leftLegBone", "leftLeg1Bone", "leftFootBone", "leftShoe"}});
    all.push_back(
        {Figure::BoyFront, "rightShoe", {"centerBone", "rightLegBone", "rightLeg1Bone", "rightFootBone", "rightShoe"}});
    // Each entry is copied before its figure changes, so boyUpper stays as it is and the room cap
    // keeps its path and its hidden start.
    for (SkinPath s : boyUpper) {
        s.figure = Figure::BoyRoom;
        all.push_back(s);
    }
    all.insert(all.end(), girlUpper.begin(), girlUpper.end());
    all.push_back({Figure::GirlFront, "lowerDress", under(girlDress, {"lowerDressBone", "lowerDress"})});
    // Her right leg bone is spelled with a small l, and her shoes hang on the
    // shins: her feet have no bone of their own.
    all.push_back({Figure::GirlFront, "leftShoe", {"centerBone", "leftLegBone", "leftLeg1Bone", "leftShoe"}});
    all.push_back({Figure::GirlFront, "rightShoe", {"centerBone", "rightlegBone", "rightLeg1Bone", "rightShoe"}});
    for (SkinPath s : girlUpper) {
        s.figure = Figure::GirlRoom;
        all.push_back(s);
    }
    return all;
}
}  // namespace

Figure front(Baby baby) {
    return baby == Baby::Boy ? Figure::BoyFront : Figure::GirlFront;
}

Figure room(Baby baby) {
    return baby == Baby::Boy ? Figure::BoyRoom : Figure::GirlRoom;
}

const std::array<Category, kCategories>& categories() {
    using B = Baby;
    // A row's position is its category number, counted from 0, and also picks the main skin's
    // folder: "btn6" is row 5 and reads DressUp/item_5/. The further skins spell out their
    // folders, so moving a row changes only the first kind. The leading bool of a further skin
    // means the room figure.
    static const std::array<Category, kCategories> table = {{
        {"btn1",
         B::Boy,
         "upperDress",
         {{false, "leftSleeve", "DressUp/boyShirt1/"},
          {false, "rightSleeve", "DressUp/boyShirt2/"},
          {true, "upperDress", "DressUp/item_0/"},
          {true, "leftSleeve", "DressUp/boyShirt1/"},
          {true, "rightSleeve", "DressUp/boyShirt2/"}},
         "ani1"},
        {"btn2", B::Boy, "pent1", {{false, "pent2", "DressUp/boyPent/"}}, "ani1"},
        {"btn3", B::Boy, "hair", {{true, "hair", "DressUp/item_2/"}}, "hairs"},
        {"btn4", B::Boy, "hairCap", {{true, "hairCap", "DressUp/item_3/"}}, "cap"},
        {"btn5", B::Boy, "leftShoe", {{false, "rightShoe", "DressUp/boyShoe/"}}, "shoe"},
        {"btn6",
         B::Girl,
         "upperDress",
         {{false, "lowerDress", "DressUp/girlDress/"}, {true, "upperDress", "DressUp/item_5/"}},
         "ani1"},
        {"btn7", B::Girl, "hair1", {{true, "hair1", "DressUp/item_6/"}}, "hair"},
        {"btn8", B::Girl, "hairPin", {{true, "hairPin", "DressUp/item_7/"}}, "hair"},
        {"btn9", B::Girl, "glasses", {{true, "glasses", "DressUp/item_8/"}}, "glasses"},
        {"btn10", B::Girl, "leftShoe", {{false, "rightShoe", "DressUp/girlShoe/"}}, "shoe"},
    }};
    return table;
}

const std::vector<SkinPath>& skinPaths() {
    static const std::vector<SkinPath> table = buildSkinPaths();
    return table;
}

std::string categoryFolder(int category) {
    return "DressUp/item_" + std::to_string(category) + "/";
}

void Wardrobe::dress(const std::array<engine::Node*, kFigures>& figures) {
    for (const SkinPath& s : skinPaths()) {
        engine::Node* found = engine::findBonePath(figures[index(s.figure)], s.path);
        // A missing node and a node of another type both give null here; the skin is then left out
        // and putOn() passes over it.
        auto* sprite = dynamic_cast<engine::Sprite*>(found);
        if (!sprite) {
            engine::log(engine::LogLevel::Warning, "asset", "dress-up skin \"" + s.skin + "\" is not a sprite");
            continue;
        }
        if (s.hiddenAtStart) sprite->setVisible(false);
        skins_[{s.figure, s.skin}] = sprite;
    }
}

// Looks up with find() because operator[] would add an empty entry for an unknown name.
engine::Sprite* Wardrobe::skin(Figure figure, const std::string& name) const {
    auto it = skins_.find({figure, name});
    return it == skins_.end() ? nullptr : it->second;
}

// Categories count from 0 but items from 1, so a caller holding a zero-based item has to add one.
// Numbers out of range change nothing.
void Wardrobe::putOn(int category, int item) {
    if (category < 0 || category >= kCategories || item < 1 || item > kItems) return;
    const Category& c = categories()[static_cast<std::size_t>(category)];
    const std::string picture = std::to_string(item) + ".png";
    // Showing the sprite matters for the cap, the hair pin and the glasses, which start hidden.
    // For putOn(3, 2) the front cap gets DressUp/item_3/2.png, and so does the room cap through
    // the further skins.
    auto wear = [&](Figure figure, const std::string& name, const std::string& folder) {
        if (engine::Sprite* s = skin(figure, name)) {
            s->setTexture(folder + picture);
            s->setVisible(true);
        }
    };
    wear(front(c.baby), c.mainSkin, categoryFolder(category));
    // A figure whose timeline was not set is skipped; its skins still change.
    for (Figure figure : {front(c.baby), room(c.baby)})
        if (engine::Timeline* t = itemTimeline(figure)) t->play(c.animation, false);
    // The item number is the same in every folder, so shirt 4 takes 4.png from item_0, boyShirt1
    // and boyShirt2 alike, and all three folders need matching numbering.
    for (const FurtherSkin& f : c.further) wear(f.room ? room(c.baby) : front(c.baby), f.skin, f.folder);
}

}  // namespace wardrobe

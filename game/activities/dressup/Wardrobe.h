#pragma once
// The dress-up's wardrobe: the ten categories of items and the skin sprites
// of the four figures they dress, as two tables read by one put-on step.
// Putting an item on swaps textures of skins hung on the figures' bones and
// plays the category's animation on the baby's item timelines; no node is
// added or removed.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Sprite;
class Timeline;
}  // namespace engine

namespace wardrobe {

enum class Baby { Boy, Girl };
// The baby the child dresses (under "CharSelection") and the same baby in
// the mirror (under "Bg").
enum class Figure { BoyFront, BoyRoom, GirlFront, GirlRoom };
constexpr int kFigures = 4;
constexpr int kCategories = 10;
constexpr int kItems = 6;

Figure front(Baby baby);
Figure room(Baby baby);

// A skin a category dresses besides its main one, with the folder its
// pictures come from ("DressUp/boyShirt1/").
struct FurtherSkin {
    bool room;  // the baby's room figure, else its front figure
    std::string skin;
    std::string folder;
};

struct Category {
    std::string button;  // "btn1" to "btn10"
    Baby baby;
    std::string mainSkin;  // on the front figure, from the category's folder
    std::vector<FurtherSkin> further;
    std::string animation;  // played on the baby's front and room item timelines
};

// Where a skin hangs: the names from the figure node down its bones to the skin.
struct SkinPath {
    Figure figure;
    std::string skin;
    std::vector<std::string> path;
    bool hiddenAtStart = false;
};

const std::array<Category, kCategories>& categories();
const std::vector<SkinPath>& skinPaths();
// "DressUp/item_" + category + "/": the items' pictures, and the thumbnails under "small/".
std::string categoryFolder(int category);

class Wardrobe {
public:
    // Finds every skin of the path table below the figure nodes (indexed by
    // Figure) and hides the ones that start hidden.
    void dress(const std::array<engine::Node*, kFigures>& figures);
    void setItemTimeline(Figure figure, engine::Timeline* timeline) { items_[index(figure)] = timeline; }
    engine::Timeline* itemTimeline(Figure figure) const { return items_[index(figure)]; }

    // Item n (1 to 6) of a category onto its baby: the main skin, the item
    // animation on the front then the room figure, the further skins.
    void putOn(int category, int item);

    // A skin of the path table; nullptr for a name the figure does not have.
    engine::Sprite* skin(Figure figure, const std::string& name) const;

private:
    static std::size_t index(Figure f) { return static_cast<std::size_t>(f); }
    std::map<std::pair<Figure, std::string>, engine::Sprite*> skins_;
    std::array<engine::Timeline*, kFigures> items_{};
};

}  // namespace wardrobe

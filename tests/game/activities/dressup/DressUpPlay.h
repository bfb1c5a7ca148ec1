#pragma once
// The dress-up played as a child plays it: the shared ActivityPlay (a fresh
// harness, the scene launched, what it shows and plays recorded) with its
// opening over, and the gestures of this scene that no row describes (a
// category opened, a thumbnail taken, the item carried onto the baby or let
// go elsewhere) on the named nodes.
#include <string>

#include "activities/dressup/GamePlaySceneDressUp.h"
#include "desktop/harness/Harness.h"
#include "game/activities/ActivityPlay.h"

namespace dressup_test {

using wardrobe::Baby;
using wardrobe::Figure;

class DressUpPlay {
public:
    explicit DressUpPlay(harness::Options options = {});

    harness::Harness& h() { return play_.h(); }
    activity_test::ActivityPlay& play() { return play_; }
    GamePlaySceneDressUp* scene() const { return play_.scene<GamePlaySceneDressUp>(); }
    engine::Node* node(const std::string& path) const { return play_.node(path); }
    // The picture a skin of a figure shows ("" for a skin it does not have).
    std::string skinPicture(Figure figure, const std::string& skin) const;
    bool skinVisible(Figure figure, const std::string& skin) const;

    // Taps the category's button and turns the panel to the item's page.
    void open(int category, int item);
    // Opens the category and puts the finger down on the item's thumbnail (and keeps it there).
    void pick(int category, int item);
    // With an item under the finger: moves it onto "rect" (where it drops) and lifts the finger.
    void carryOntoBaby();
    // The whole gesture, then the glide and the put-on.
    void putOn(int category, int item);
    void switchTo(Baby baby);

private:
    activity_test::ActivityPlay play_;
    harness::Harness* run_;
};

}  // namespace dressup_test

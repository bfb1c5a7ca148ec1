#pragma once
// What an activity opens of the game's screens. The screens lie above the
// activities (the menu and the level-complete popup open activities through
// their table), so the activities reach them only through these makers,
// which the application hands in when it is made. A maker left empty (a
// run without the game's application) opens nothing and says so in a line.
#include <functional>

#include "base/GameSession.h"

namespace engine {
class Layer;
class Node;
class Scene;
}  // namespace engine

class ActivityScreens : public GameSession::Part {
public:
    explicit ActivityScreens(GameSession&) {}

    // The exit dialog on `over`, hidden until the back key; it draws above
    // the activity (global z 10).
    std::function<engine::Node*(engine::Layer* over)> exitDialog;
    // The level-complete popup of activity `number` on `over`, showing itself.
    std::function<engine::Node*(engine::Layer* over, int number)> levelComplete;
    // The main menu's scene, for the way home.
    std::function<engine::Scene*()> mainMenu;

    // The running session's makers.
    static ActivityScreens& current() { return GameSession::current().part<ActivityScreens>(); }
};

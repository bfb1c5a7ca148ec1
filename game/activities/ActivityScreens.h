#pragma once
// What an activity opens of the game's screens. The screens lie above the
// activities (the menu and the level-complete popup open activities through
// their table), so the activities reach them only through these makers,
// which the application hands in when it is made. A maker left empty (a
// run without the game's application) opens nothing and says so in a line.
#include <functional>
#include <string>

#include "base/GameSession.h"
#include "engine/base/Log.h"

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

// What one of the activity's screen makers makes, or nothing (and a line)
// when the run has none.
template <class Maker, class... Args>
auto openActivityScreen(const char* what, const Maker& make, Args... args) -> decltype(make(args...)) {
    if (!make) {
        engine::log(engine::LogLevel::Warning, "activity", std::string("this run has no ") + what + " to open");
        return nullptr;
    }
    return make(args...);
}

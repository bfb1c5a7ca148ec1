#pragma once
// The privacy-policy popup over the main menu: the maker's page in a web
// view inside a panel, and a cross that closes it. It reports its closing
// through "privacyload", which the menu polls. While the page is shown it is
// a modal that holds the scene touch gate (SceneTouchGate.h).
#include "app/Music.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Sprite;
class WebView;
}  // namespace engine

class QuellanPolicy : public engine::Layer, public Music {
public:
    static QuellanPolicy* createQuellanPolicy(engine::Menu* menu, engine::Layer* layer);
    static QuellanPolicy* create(engine::Menu* menu, engine::Layer* layer);
    bool init(engine::Menu* menu, engine::Layer* layer);
    const char* typeName() const override { return "QuellanPolicy"; }

    void showpolicyBg();
    bool onTouchBegan(engine::Touch& touch);
    void loadcookiesBg() {}
    void onEnterTransitionDidFinish() override;
    void onExit() override;

private:
    engine::Layer* parentLayer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* cross_ = nullptr;
    engine::WebView* webView_ = nullptr;
};

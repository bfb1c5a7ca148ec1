#pragma once
// The leave-the-game dialog: the back key opens and closes it over the main
// menu or an activity; "yes" ends the game, "no" closes it. It lies above
// everything else on the screen; it claims only the touches on its "yes" and
// "no", so the screen below still gets every other one. From its opening
// until "exitOut" has played it is a modal that holds the scene touch gate
// (SceneTouchGate.h).
#include "engine/core/Ref.h"
#include "engine/events/KeyListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class SettingsStore;
class Timeline;
}  // namespace engine

class exitMenu : public engine::Layer {
public:
    static exitMenu* createExitMenu(engine::Menu* menu, engine::Layer* layer);
    static exitMenu* create(engine::Menu* menu, engine::Layer* layer);
    ~exitMenu() override;
    const char* typeName() const override { return "exitMenu"; }

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch& touch);
    void onKeyReleased(int code);
    virtual bool init(engine::Menu* menu, engine::Layer* layer);

    void loadDefault();
    void exitEventHandler(engine::Ref* sender);

    bool isShown() const { return shown_; }

private:
    void open();
    void close();
    void closeByNo();
    void openSceneGateLater();
    // Runs one delayed step of a close; opening again cancels it.
    void runAfterClose(engine::Action* steps);
    void writeExitVisible(bool visible);

    engine::Menu* menu_ = nullptr;
    engine::Layer* owner_ = nullptr;
    engine::SettingsStore* store_ = nullptr;
    engine::RefPtr<engine::KeyListener> keyListener_;
    engine::Node* backdrop_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Timeline* panelTimeline_ = nullptr;
    // Held, so a stand-in for a child missing from a broken layout stays valid.
    engine::RefPtr<engine::Node> text_;
    engine::RefPtr<engine::Node> yes_;
    engine::RefPtr<engine::Node> no_;
    bool shown_ = false;
    bool locked_ = true;
    bool onMain_ = false;
};

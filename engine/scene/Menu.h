/*
 * Declares a node that swaps between two pictures and runs a callback, and a node that takes
 * touches on behalf of such items. The item keeps its enabled and highlighted flags apart, and the
 * menu has an enabled flag of its own beside them. The menu reaches touches through a listener it
 * holds, and enter and exit are overridden there.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/events/TouchListener.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

// A tappable picture with a normal and a pressed image.
class MenuItem : public Node {
public:
    static MenuItem* create(const std::string& normal, const std::string& pressed, MenuCallback callback);
    bool initWithImages(const std::string& normal, const std::string& pressed, MenuCallback callback);
    const char* typeName() const override { return "MenuItem"; }
    void setNormalImage(const std::string& file);
    void setPressedImage(const std::string& file);
    const std::string& normalImage() const { return normalName_; }
    const std::string& pressedImage() const { return pressedName_; }
    // Stores the flag alone; the highlight and the callback stay as they were.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // An empty function may be stored, and calling one throws std::bad_function_call, so test it
    // before use.
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    void activate();

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

private:
    RefPtr<Sprite> normal_, pressed_;
    std::string normalName_, pressedName_;
    MenuCallback callback_;
    bool enabled_ = true;
    bool highlighted_ = false;
};

// Holds menu items and claims (and swallows) touches that begin on an
// enabled, visible item while the menu itself is enabled and visible.
class Menu : public Node {
public:
    static Menu* create(std::vector<MenuItem*> items = {});
    bool initWithItems(std::vector<MenuItem*> items);
    const char* typeName() const override { return "Menu"; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemAt(const Touch& touch) const;
    bool visibleUpToScene() const;
    RefPtr<TouchListener> listener_;
    // A raw pointer keeps no item alive, so it must be cleared before its item goes.
    MenuItem* active_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine

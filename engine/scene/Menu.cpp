/*
 * Draws picture buttons and turns touches into their callbacks. A menu registers one touch
 * listener on entering and removes it on exit. A press picks an item, movement carries the
 * highlight to whichever item lies under the touch, and release runs the callback only if it ends
 * over the highlighted item. Between those calls active_ holds the highlighted item, or null when
 * the touch has slid off them all.
 */
#include "engine/scene/Menu.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"

namespace engine {

// --- item -------------------------------------------------------------------------
MenuItem* MenuItem::create(const std::string& normal, const std::string& pressed, MenuCallback callback) {
    auto* item = new MenuItem();
    if (!item->initWithImages(normal, pressed, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithImages(const std::string& normal, const std::string& pressed, MenuCallback callback) {
    setAnchor({0.5, 0.5});
    callback_ = std::move(callback);
    setNormalImage(normal);
    // Without a pressed picture the normal one serves for both states, so a press changes nothing
    // on screen.
    setPressedImage(pressed.empty() ? normal : pressed);
    return true;
}

void MenuItem::setNormalImage(const std::string& file) {
    normalName_ = file;
    normal_ = Sprite::create(file);
    if (normal_) {
        normal_->setAnchor({0, 0});
        // The item's size follows the normal picture alone; a pressed picture of another size does
        // not alter it.
        setContentSize(normal_->contentSize());
    }
}

void MenuItem::setPressedImage(const std::string& file) {
    pressedName_ = file;
    pressed_ = Sprite::create(file);
    if (pressed_) pressed_->setAnchor({0, 0});
}

void MenuItem::setHighlighted(bool on) {
    highlighted_ = on;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu, so a local reference keeps it alive until
    // the call returns. The copied callback likewise survives callback_ being replaced while it
    // runs.
    RefPtr<Node> keep(this);
    auto cb = callback_;
    cb(this);
}

void MenuItem::draw(RenderContext& ctx, const Affine& world, double opacity) {
    Sprite* shown = highlighted_ && pressed_ ? pressed_.get() : normal_.get();
    if (!shown) return;
    // The tint is passed on at each draw because the two sprites are not children of the item, and
    // either may be the one shown.
    shown->setColor(color());
    shown->draw(ctx, world, opacity);
}

void MenuItem::describe(nlohmann::json& out) const {
    out["tex"] = highlighted_ ? pressedName_ : normalName_;
    out["enabled"] = enabled_;
}

// --- menu -------------------------------------------------------------------------
Menu* Menu::create(std::vector<MenuItem*> items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(std::move(items))) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(std::vector<MenuItem*> items) {
    setContentSize(Director::instance().designSize());
    for (auto* item : items) addChild(item);
    return true;
}

bool Menu::visibleUpToScene() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Touch& touch) const {
    // Item boxes are in the menu's space, so the touch is converted once for all of them. Where
    // items overlap, the first match in child order wins.
    const Vec2 local = toNodeSpace(touch.location());
    for (auto& child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child.get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->boundingBox().contains(local)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    // Entering again while the listener is still registered keeps it, so one touch is not handled
    // twice.
    if (listener_ && listener_->isRegistered()) return;
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](Touch& t) {
        // The menu's own state is tested only here: a touch already begun carries on if the menu
        // is disabled or hidden midway.
        if (!enabled_ || !visibleUpToScene()) return false;
        MenuItem* item = itemAt(t);
        if (!item) return false;
        active_ = item;
        item->setHighlighted(true);
        return true;
    };
    listener_->onMoved = [this](Touch& t) {
        MenuItem* item = itemAt(t);
        if (item == active_) return;
        if (active_) active_->setHighlighted(false);
        active_ = item;
        if (active_) active_->setHighlighted(true);
    };
    listener_->onEnded = [this](Touch& t) {
        MenuItem* item = itemAt(t);
        MenuItem* was = active_;
        // State and highlight are cleared before the callback runs, since it may take this menu
        // out of the scene; nothing after activate() touches the menu.
        active_ = nullptr;
        if (was) was->setHighlighted(false);
        if (was && item == was) was->activate();
    };
    listener_->onCancelled = [this](Touch&) {
        if (active_) active_->setHighlighted(false);
        active_ = nullptr;
    };
    Director::instance().dispatcher().addListener(listener_.get(), this);
}

void Menu::onExit() {
    // The handlers capture a bare this, so the listener must leave the dispatcher before the menu
    // can be destroyed.
    if (listener_) Director::instance().dispatcher().removeListener(listener_.get());
    listener_ = nullptr;
    active_ = nullptr;
    Node::onExit();
}

}  // namespace engine

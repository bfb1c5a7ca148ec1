/*
 * Shows the privacy page as a modal popup: a panel, a backdrop, a cross and a web view that loads
 * the configured address. init only sets up the listener, and the pictures appear when
 * showpolicyBg is called. Closing is reported through the kPrivacyLoad setting rather than a
 * callback: the cross sets it to true, and the opener has to clear it before showing the page and
 * watch it afterwards.
 */
#include "screens/QuellanPolicy.h"

#include "app/GameSession.h"
#include "app/Keys.h"
#include "app/SceneTouchGate.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WebView.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
const char* const kPanelPicture = "privecypolicy/backPenal.png";
const char* const kBackdropPicture = "privecypolicy/white.png";
const char* const kCrossPicture = "privecypolicy/cross.png";
const Vec2 kCentre{480, 320};
const Vec2 kCrossPosition{926.2, 45.63};
constexpr double kCrossScale = 0.72;
const Vec2 kPagePosition{475.26, 304.47};
const Size kPageSize{800, 400};
// The panel is drawn over the web page and the cross over both, so the cross stays visible.
constexpr int kBackdropZ = 0, kPageZ = 0, kPanelZ = 4, kCrossZ = 8;
}  // namespace

QuellanPolicy* QuellanPolicy::createQuellanPolicy(Menu* menu, Layer* layer) {
    return create(menu, layer);
}

QuellanPolicy* QuellanPolicy::create(Menu* menu, Layer* layer) {
    return makeAutoreleased<QuellanPolicy>(menu, layer);
}

bool QuellanPolicy::init(Menu* menu, Layer* layer) {
    if (!Layer::init()) return false;
    parentLayer_ = layer;
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch) { return onTouchBegan(touch); };
    Director::instance().dispatcher().addListener(listener, this);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    return true;
}

void QuellanPolicy::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
}

// Covers a popup that leaves the tree without its cross being tapped, as when the scene changes;
// the touch gate must not stay held by a layer that is gone.
void QuellanPolicy::onExit() {
    SceneTouchGate::modalGone(this);
    Layer::onExit();
}

void QuellanPolicy::showpolicyBg() {
    SceneTouchGate::modalShown(this);
    panel_ = Sprite::create(kPanelPicture);
    panel_->setName("policyPanel");
    panel_->setPosition(kCentre);
    addChild(panel_, kPanelZ);

    backdrop_ = Sprite::create(kBackdropPicture);
    backdrop_->setName("policyBackdrop");
    backdrop_->setPosition(kCentre);
    addChild(backdrop_, kBackdropZ);

    cross_ = Sprite::create(kCrossPicture);
    cross_->setName("policyCross");
    cross_->setPosition(kCrossPosition);
    cross_->setScale(kCrossScale);
    addChild(cross_, kCrossZ);

    // When the setting is already true only the pictures are shown and no page is loaded.
    if (Director::instance().settings().getBool(keys::kPrivacyLoad, false)) return;

    webView_ = WebView::create();
    webView_->setName("policyPage");
    webView_->loadUrl(GameSession::current().config().privacyUrl);
    // A web view is placed by its centre.
    webView_->setAnchor({0.5, 0.5});
    webView_->setPosition(kPagePosition);
    webView_->setContentSize(kPageSize);
    webView_->setScalesPageToFit(true);
    addChild(webView_, kPageZ);
}

bool QuellanPolicy::onTouchBegan(Touch& touch) {
    // The cross is made by showpolicyBg, so touches before that call have nothing to hit.
    if (!cross_) return false;
    const Vec2 point = toNodeSpace(touch.location());
    if (!cross_->isVisible()) return false;
    if (cross_->boundingBox().contains(point)) {
        // This is the signal the main menu polls for; without it the menu would stay locked.
        Director::instance().settings().setBool(keys::kPrivacyLoad, true);
        panel_->setVisible(false);
        if (webView_) {
            // The web view is removed rather than hidden, and the pointer is cleared because the
            // removed node must not be used again.
            webView_->removeFromParent(true);
            webView_ = nullptr;
        }
        // A hidden cross also stops later touches at the visibility test above, so closing runs
        // once.
        cross_->setVisible(false);
        backdrop_->setVisible(false);
        SceneTouchGate::modalGone(this);
    }
    // Never claimed: the touch goes on to the menu below, which ignores it
    // while it is busy.
    return false;
}

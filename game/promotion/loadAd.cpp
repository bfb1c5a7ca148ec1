/*
 * Runs the wait around an interstitial: it puts a hidden cover with a progress bar on the caller's
 * layer, disables the menu and asks the host to load the ad. Two timed sequences follow, one on
 * the bar that ends the wait and one on the layer that asks the host to show the ad. Progress is
 * published through settings keys as the steps pass.
 */
#include "promotion/loadAd.h"

#include "base/Keys.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"
#include "promotion/Root.h"

using namespace engine;

namespace {
constexpr int kInterstitialKind = 2;
constexpr int kCoverZ = 33;
constexpr int kStripZ = 3;
constexpr int kBarZ = 5;
const char* const kCoverPicture = "promotion/Adloading/bg.png";
const char* const kStripPicture = "promotion/Adloading/strip.png";
const char* const kBarPicture = "promotion/Adloading/bar.png";
}  // namespace

void loadAd::loadInterAd(Layer* layer, Menu* menu) {
    adLayer_ = layer;
    adMenu_ = menu;
    showImage();
}

void loadAd::showImage() {
    // Without a layer nothing is requested and no key changes; a null menu is accepted and simply
    // not switched.
    if (!adLayer_) return;
    auto& store = Director::instance().settings();
    // Each request keeps its own cover, bar and menu, so a second request
    // started before this one is done leaves this one's clean-up intact.
    Layer* layer = adLayer_;
    Menu* menu = adMenu_;

    Sprite* cover = Sprite::create(kCoverPicture);
    cover->setName("adCover");
    cover->setAnchor({0, 0});
    cover->setPosition(0, 0);
    layer->addChild(cover, kCoverZ);
    cover->setVisible(false);

    // Stays false until the last step of the bar's sequence has removed the cover.
    store.setBool(keys::kBigBannerLoad, false);
    if (menu) menu->setEnabled(false);
    Root::getInstance()->loadAds(kInterstitialKind);

    const Size visible = Director::instance().visibleSize();
    barX_ = static_cast<float>(visible.width * 0.5);
    // Equals 0.16 of the height: for 720 it is 360 - 244.8 = 115.2.
    barY_ = static_cast<float>(visible.height / 2 - visible.height * 0.34);
    store.setBool(keys::kIsOnLoading, true);

    Sprite* strip = Sprite::create(kStripPicture);
    strip->setName("adStrip");
    strip->setPosition(barX_, barY_);
    cover->addChild(strip, kStripZ);

    ProgressBar* bar = ProgressBar::create(Sprite::create(kBarPicture));
    bar->setName("adBar");
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(barX_, barY_);
    bar->setPercentage(0);
    cover->addChild(bar, kBarZ);

    // If the host stored no value, the default 2 lets the sequences run.
    const int useCase = store.getInt(keys::kUseCase, 2);
    store.setInt(keys::kLoad, 1);
    if (useCase != 1 && useCase != 2) return;  // the host said not to go on

    // The steps add up to about 0.102 seconds before the cover goes and the menu is enabled again.
    bar->runAction(seq({
        wait(0.001),
        ProgressTo::create(0.001, 100),
        call([] {
            Director::instance().settings().setBool(keys::kIsOnLoading, false);
            logDebug("i am back form hell");
        }),
        wait(0.1),
        call([layer, cover, menu] {
            layer->removeChild(cover, true);
            if (menu) menu->setEnabled(true);
            Director::instance().settings().setBool(keys::kBigBannerLoad, true);
        }),
    }));
    // Runs on the layer, not the bar, so removing the cover does not cancel it.
    layer->runAction(seq({wait(0.002), call([] { Root::getInstance()->showAds(kInterstitialKind); })}));
}

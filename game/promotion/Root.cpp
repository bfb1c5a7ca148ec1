#include "promotion/Root.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/services/Host.h"

using engine::Director;

namespace {
// Process-wide; created on first use and kept until the process ends.
std::unique_ptr<Root>& slot() {
    static std::unique_ptr<Root> instance;
    return instance;
}
}  // namespace

Root* Root::getInstance() {
    if (!slot()) slot().reset(new Root());
    return slot().get();
}

void Root::forgetInstance() {
    slot().reset();
}

Root::Root() : deviceId_("1234567890") {
    if (auto id = Director::instance().host().callString("getUniqueID", "()Ljava/lang/String;")) deviceId_ = *id;
}

void Root::loadAds(int kind) {
    Director::instance().host().callVoid("loadAd", "(I)V", kind);
}

void Root::showAds(int kind) {
    Director::instance().host().callVoid("showAd", "(I)V", kind);
}

bool Root::isChartboostAdsReady() {
    return Director::instance().host().callBool("isChartboostAdsReady", "()Z").value_or(false);
}

bool Root::showChartboostAds() {
    if (!isChartboostAdsReady()) return false;
    showAds(4);
    return true;
}

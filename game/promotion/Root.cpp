/*
 * Forwards ad calls to the host's methods by name and JNI signature, where "(I)V" takes one int
 * and returns nothing. The device id is requested once, on construction, and keeps its initial
 * text if the host returns none.
 */
#include "promotion/Root.h"

#include "engine/core/Director.h"
#include "engine/services/Host.h"

using engine::Director;

Root* Root::getInstance() {
    return &GameSession::current().part<Root>();
}

Root::Root(GameSession&) : deviceId_("1234567890") {
    if (auto id = Director::instance().host().callString("getUniqueID", "()Ljava/lang/String;")) deviceId_ = *id;
}

void Root::loadAds(int kind) {
    Director::instance().host().callVoid("loadAd", "(I)V", kind);
}

void Root::showAds(int kind) {
    Director::instance().host().callVoid("showAd", "(I)V", kind);
}

bool Root::isChartboostAdsReady() {
    // No answer from the host counts as not ready.
    return Director::instance().host().callBool("isChartboostAdsReady", "()Z").value_or(false);
}

bool Root::showChartboostAds() {
    if (!isChartboostAdsReady()) return false;
    showAds(4);
    return true;
}

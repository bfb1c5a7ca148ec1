#pragma once
// The one bridge to the host activity's ad methods and device id.
#include <string>

#include "base/GameSession.h"

class Root : public GameSession::Part {
public:
    // The running session's bridge, made on first use.
    static Root* getInstance();
    // Asks the host for its device id.
    explicit Root(GameSession& session);
    void loadAds(int kind);
    void showAds(int kind);
    bool isChartboostAdsReady();
    bool showChartboostAds();
    const std::string& deviceId() const { return deviceId_; }

private:
    std::string deviceId_;
};

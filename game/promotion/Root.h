#pragma once
// The one bridge to the host activity's ad methods and device id.
#include <string>

class Root {
public:
    // Created on first use, never destroyed.
    static Root* getInstance();
    void loadAds(int kind);
    void showAds(int kind);
    bool isChartboostAdsReady();
    bool showChartboostAds();
    const std::string& deviceId() const { return deviceId_; }

private:
    Root();
    std::string deviceId_;
};

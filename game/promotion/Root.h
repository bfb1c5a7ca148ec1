#pragma once
// The one bridge to the host activity's ad methods and device id.
#include <memory>
#include <string>

class Root {
public:
    // Created on first use, never destroyed.
    static Root* getInstance();
    // Tests only: the next getInstance() builds a fresh bridge, which asks
    // the host for its device id again.
    static void forgetInstance();
    void loadAds(int kind);
    void showAds(int kind);
    bool isChartboostAdsReady();
    bool showChartboostAds();
    const std::string& deviceId() const { return deviceId_; }

private:
    Root();
    friend std::default_delete<Root>;
    ~Root() = default;
    std::string deviceId_;
};

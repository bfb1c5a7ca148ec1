#pragma once
// The first scene: clears the texture cache and the promotion keys, shows
// the loading animation for 2.1 s whatever the network does, then fades to
// the main menu.
#include "engine/scene/Scene.h"
#include "promotion/loadAd.h"

namespace engine {
class Timeline;
}

class Splash : public engine::Layer, public loadAd {
public:
    static engine::Scene* createScene();
    static Splash* create();
    bool init() override;
    const char* typeName() const override { return "Splash"; }

    void showLoading();
    void makeLoad();

private:
    engine::Node* root_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};

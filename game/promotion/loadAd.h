#pragma once
// The interstitial wait screen: a short hidden cover over a layer while the
// host is asked to load and then show a full-screen advertisement (kind 2).
// The splash and the activity scenes carry one of these beside their layer.
#include "base/Music.h"

namespace engine {
class Layer;
class Menu;
}  // namespace engine

class loadAd : public Music {
public:
    // Remembers the layer (and a menu to keep disabled, usually none) and
    // starts one request on them.
    void loadInterAd(engine::Layer* layer, engine::Menu* menu);
    // One request on the stored layer and menu.
    void showImage();

private:
    engine::Layer* adLayer_ = nullptr;
    engine::Menu* adMenu_ = nullptr;
    float barX_ = 0;
    float barY_ = 0;
};

#pragma once
// Every quad of one frame, as the scene handed them over, with the pictures
// they show kept alive so the frame can be replayed after its scene is gone.
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bench {

struct RecordedFrame {
    engine::Color3 clear;
    std::vector<engine::Quad> quads;
    std::vector<engine::RefPtr<engine::Texture>> pictures;  // every texture a quad names
};

class QuadRecorder : public engine::Renderer {
public:
    void beginFrame(engine::Color3 clear) override {
        frame = {};
        frame.clear = clear;
        seen_.clear();
    }
    void drawQuad(const engine::Quad& quad) override {
        frame.quads.push_back(quad);
        if (quad.texture && seen_.insert(quad.texture).second) frame.pictures.emplace_back(quad.texture);
    }
    void endFrame() override {}
    engine::Image readPixels() override { return {}; }
    engine::Size outputSize() const override { return {960, 640}; }

    RecordedFrame frame;

private:
    std::set<const engine::Texture*> seen_;
};

}  // namespace bench

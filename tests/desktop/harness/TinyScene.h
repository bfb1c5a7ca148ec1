#pragma once
// A tiny scene for driving the harness: a layer "ProbeLayer" holding
// "holder" (at 200,100, scale 2) with the 40x30 node "target" at 50,60 in it,
// so the target's centre is (300, 220) in design space. The target's
// listener claims touches that begin inside it; a recorder behind every
// node claims all touches; a key listener records codes. Every record keeps
// its frame.
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"

namespace harness_test {

struct TouchRecord {
    engine::TouchPhase phase;
    engine::Vec2 at;  // design space
    long frame;
};

class NamedLayer : public engine::Layer {
public:
    static NamedLayer* create(const char* name) {
        auto* layer = engine::makeAutoreleased<NamedLayer>();
        layer->name_ = name;
        return layer;
    }
    const char* typeName() const override { return name_; }

private:
    const char* name_ = "NamedLayer";
};

inline engine::Scene* sceneOf(const char* layerClass) {
    auto* scene = engine::Scene::create();
    scene->addChild(NamedLayer::create(layerClass));
    return scene;
}

struct TinyScene {
    engine::Scene* scene = nullptr;
    engine::Node* target = nullptr;
    std::vector<TouchRecord> targetTouches;  // claimed by the target
    std::vector<TouchRecord> allTouches;     // the recorder's view
    std::vector<std::pair<int, long>> keys;  // code, frame

    TinyScene() {
        auto& director = engine::Director::instance();
        scene = sceneOf("ProbeLayer");
        engine::Node* layer = scene->children().front().get();
        engine::Node* holder = engine::Node::create();
        holder->setName("holder");
        holder->setPosition(200, 100);
        holder->setScale(2);
        layer->addChild(holder);
        target = engine::Node::create();
        target->setName("target");
        target->setContentSize({40, 30});
        target->setAnchor({0.5, 0.5});
        target->setPosition(50, 60);
        holder->addChild(target);

        auto record = [](std::vector<TouchRecord>& into, engine::TouchPhase phase, engine::Touch& t) {
            into.push_back({phase, t.location(), engine::Director::instance().frame()});
        };
        auto* onTarget = engine::TouchListener::create();
        onTarget->onBegan = [this, record](engine::Touch& t) {
            if (!target->worldBoundingBox().contains(t.location())) return false;
            record(targetTouches, engine::TouchPhase::Began, t);
            return true;
        };
        onTarget->onMoved = [this, record](engine::Touch& t) { record(targetTouches, engine::TouchPhase::Moved, t); };
        onTarget->onEnded = [this, record](engine::Touch& t) { record(targetTouches, engine::TouchPhase::Ended, t); };
        director.dispatcher().addListener(onTarget, target);

        auto* recorder = engine::TouchListener::create();
        recorder->onBegan = [this, record](engine::Touch& t) {
            record(allTouches, engine::TouchPhase::Began, t);
            return true;
        };
        recorder->onMoved = [this, record](engine::Touch& t) { record(allTouches, engine::TouchPhase::Moved, t); };
        recorder->onEnded = [this, record](engine::Touch& t) { record(allTouches, engine::TouchPhase::Ended, t); };
        director.dispatcher().addListener(recorder, 1);

        auto* keyListener = engine::KeyListener::create();
        keyListener->onReleased = [this](int code) { keys.emplace_back(code, engine::Director::instance().frame()); };
        director.dispatcher().addListener(keyListener, 1);
    }
};

}  // namespace harness_test

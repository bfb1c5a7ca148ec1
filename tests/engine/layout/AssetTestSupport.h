#pragma once
// A running scene over the layout fixtures, with every log line caught so a
// test can insist on none (or exactly the one a broken asset owes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/layout/Layout.h"
#include "engine/scene/Scene.h"
#include "support/LogCatcher.h"

namespace asset_test {

class AssetTest : public ::testing::Test {
protected:
    engine::Scene* scene = nullptr;
    engine::test::LogCatcher logs;

    void SetUp() override {
        engine::Director::reset();
        engine::clearLayoutCache();
        engine::engineRandom().reseed();
        engine::Director::instance().files().setAssetRoot(CRADLEKIN_FIXTURES "/layouts");
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
    }

    void TearDown() override { engine::Director::reset(); }

    // Loads a layout and hangs it in the running scene.
    engine::Node* show(const std::string& file) {
        engine::Node* root = engine::loadLayout(file);
        scene->addChild(root);
        return root;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step();
    }

    // Exactly one line was logged and it names `needle`.
    ::testing::AssertionResult loggedOnce(const std::string& needle) const {
        if (logs.size() == 1 && logs[0].find(needle) != std::string::npos) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure()
                       << "expected one line naming \"" << needle << "\", got " << logs.size() << ":";
        for (const auto& line : logs.lines()) failure << "\n  " << line;
        return failure;
    }
};

}  // namespace asset_test

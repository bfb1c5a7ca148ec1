#pragma once
// What tests read of an activity frame that no scene needs: whether a tool is
// in a finger, the home and next buttons, the physics world and its screen
// edge, the rub task, the scene's scripts and its registered timelines. The
// frame keeps these to itself and lets this probe in.
//
//   EXPECT_TRUE(FrameProbe(frame).isDragging(step));
#include <map>
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"

class FrameProbe {
public:
    explicit FrameProbe(ActivityFrame* frame) : frame_(*frame) {}

    // The tool of the step (or its item) is in a finger.
    bool isDragging(int step, int item = 0) const { return frame_.machine_.isHeld(step, item); }
    engine::Sprite* homeButton() const { return frame_.chrome_.home(); }
    engine::Sprite* nextButton() const { return frame_.chrome_.next(); }
    engine::PhysicsWorld* physicsWorld() const { return frame_.physics_; }
    engine::Node* screenEdge() const { return frame_.screenEdge_; }
    const RubTask& rubTask() const { return frame_.rub_; }
    // The opening script, then one per idle character.
    std::vector<Script> sceneScripts() const {
        std::vector<Script> scripts{frame_.openingScript()};
        for (Script& idle : frame_.idleScripts()) scripts.push_back(std::move(idle));
        return scripts;
    }
    // Every timeline the scene registered, by name.
    const std::map<std::string, engine::RefPtr<engine::Timeline>>& timelines() const { return frame_.timelines_; }

private:
    ActivityFrame& frame_;
};

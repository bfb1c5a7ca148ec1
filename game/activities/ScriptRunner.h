#pragma once
// The one reader of scripts. It turns cues into what they do on a stage: a
// screen that can find nodes by path, knows its timelines by name and plays
// sounds. Waits become engine waits, so a script runs as one action sequence
// on a node, and stopping that node's actions stops the script.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "activities/Script.h"

class Music;
namespace engine {
class Action;
class Node;
class Timeline;
}  // namespace engine

// What a script acts on. Node paths name nodes as the harness does: "a/b" is
// the first node named b below the first node named a, depth first; "." is
// the stage's own node. Cues a stage has no use for log a line and do
// nothing, so a popup can share the runner with the activities.
class CueStage {
public:
    virtual ~CueStage() = default;
    virtual engine::Node* stageNode() = 0;
    virtual engine::Node* cueNode(const std::string& path) = 0;
    virtual engine::Timeline* cueTimeline(const std::string& name) = 0;
    virtual Music& cueMusic() = 0;
    virtual void cuePraise();
    virtual void cueCelebrate();
    virtual void cueArm(int step, int item, bool on);
    virtual void cueHand(bool visible);
    virtual void cueHandAt(engine::Vec2 position);
    virtual void cueIdle();
    virtual void cueEnding();
    // A draw from the engine's seeded generator, from 0 to count - 1.
    virtual int cueRandom(int count);
};

// The first node along a path below `root` (see CueStage), or nullptr.
engine::Node* findByPath(engine::Node* root, const std::string& path);
// Walks a path's parts from `root`: each non-empty part is handed to `next`
// with the node reached so far; a nullptr answer ends the walk there.
engine::Node* walkPath(engine::Node* root, const std::string& path,
                       const std::function<engine::Node*(engine::Node* at, const std::string& part)>& next);

// A stage for any screen: nodes below a root, timelines registered by name,
// the screen's sound.
class NodeStage : public CueStage {
public:
    NodeStage(engine::Node* root, Music& music) : root_(root), music_(music) {}
    void registerTimeline(const std::string& name, engine::Timeline* timeline) { timelines_[name] = timeline; }
    engine::Node* stageNode() override { return root_; }
    engine::Node* cueNode(const std::string& path) override;
    engine::Timeline* cueTimeline(const std::string& name) override;
    Music& cueMusic() override { return music_; }

private:
    engine::Node* root_;
    Music& music_;
    std::map<std::string, engine::Timeline*> timelines_;
};

class ScriptRunner {
public:
    explicit ScriptRunner(CueStage& stage) : stage_(stage) {}

    // One cue, now (a wait does nothing).
    void apply(const Cue& cue);
    // Every cue but the waits, now, in order.
    void runNow(const Script& script);
    // The cues before the first wait at once, here; the rest as one action
    // sequence on `on` (the stage's node when null).
    void run(const Script& script, engine::Node* on = nullptr);
    // The script as actions appended to a sequence being built.
    void append(const Script& script, std::vector<engine::Action*>& actions);
    // The script repeated endlessly on `on` (idle animations).
    void repeat(const Script& script, engine::Node* on = nullptr);
    // From here on every cue does nothing, also those of sequences already
    // running: a screen that leaves lets the cues pending on its nodes run out
    // through the fade without their effects (a popup, an ad, the gate).
    void halt() { halted_ = true; }

private:
    CueStage& stage_;
    bool halted_ = false;
};

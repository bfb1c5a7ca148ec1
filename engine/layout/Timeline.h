#pragma once
// A layout file's timeline, run as an action on any node. Track paths are
// resolved against the node it runs on, so one file's timeline can drive a
// node of another layout whose subtree has the same paths; a path that does
// not resolve is simply not part of that node and is skipped. A timeline is
// never done: it stays on its node, playing or paused, until stopped.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/layout/TimelineData.h"

namespace engine {

class Timeline : public Action {
public:
    // Shares the parsed data; an empty timeline when data is nullptr.
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    explicit Timeline(std::shared_ptr<const TimelineData> data);

    // Keeps whatever play state was set before running, and shows it.
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    // Also lets go of the nodes it was driving.
    void stop() override;

    // Shows the frame at once and stays there; leaves the current animation.
    void gotoFrameAndPause(int frame);
    // Plays a named animation from its start frame, which is shown at once.
    // An unknown name logs one line and changes nothing.
    void play(const std::string& name, bool loop);
    void pause();
    // Goes on from the current frame: within the current animation, or up to
    // the end of the timeline when there is none.
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return looping_; }
    int currentFrame() const;
    double exactFrame() const { return frame_; }
    // The animation played last ("" after gotoFrameAndPause or before any play).
    const std::string& currentAnimation() const { return animation_; }
    bool hasAnimation(const std::string& name) const;
    double fps() const { return data_->fps; }
    const TimelineData& data() const { return *data_; }

private:
    std::shared_ptr<const TimelineData> data_;
    double frame_ = 0;
    int rangeStart_ = 0, rangeEnd_ = 0;
    std::string animation_;
    bool playing_ = false;
    bool looping_ = false;
    bool positioned_ = false;  // a frame has been chosen, so starting shows it

    // Each distinct track path, with the node it reached last time. Checking
    // that node's names and parents is cheaper than searching the children
    // again every step; it is held so a removed node cannot dangle.
    struct ResolvedPath {
        const std::vector<std::string>* segments;
        RefPtr<Node> node;
    };
    std::vector<ResolvedPath> paths_;
    std::vector<std::size_t> pathOfTrack_;
    std::vector<Node*> resolvedNow_;

    void apply();
    Node* resolve(ResolvedPath& path);
};

// The timeline running on a node (the last one added when there are
// several, since the last applied wins), or nullptr. Used by the node dump.
Timeline* timelineOf(const Node* node);

}  // namespace engine

#pragma once
// Actions animate a node over virtual time. An action started during frame N
// is first advanced in frame N+1, so a wait of d seconds started at time t
// ends at t + d to within the 1e-6 tolerance. Leftover time of an action that
// finished inside a sequence carries into the next one.
#include "engine/base/Ref.h"

namespace engine {

class Node;

constexpr double kTimeTolerance = 1e-6;

class Action : public Ref {
public:
    // Binds the action to its node and resets it to its beginning.
    virtual void start(Node* target);
    // Advances by dt. Returns the time not used once the action is done
    // (0 while it is still going).
    virtual double advance(double dt) = 0;
    // Sets the progress 0..1 directly; used by easing and by sequences under
    // an easing, where progress may move backwards.
    virtual void update(double /*t*/) {}
    virtual double duration() const { return 0; }
    virtual bool isDone() const { return done_; }
    // Ends the action where it is; a stopped action is never advanced again.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    long startFrame() const { return startFrame_; }
    void setStartFrame(long f) { startFrame_ = f; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;

private:
    int tag_ = -1;
    long startFrame_ = -1;
};

}  // namespace engine

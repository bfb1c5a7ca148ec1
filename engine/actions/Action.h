#pragma once
// Actions animate a node over virtual time. An action started during frame N
// is first advanced in frame N+1, so a wait of d seconds started at time t
// ends at t + d to within the 1e-6 tolerance. Leftover time of an action that
// finished inside a sequence carries into the next one.
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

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

// An action with a duration; subclasses implement update(t).
class IntervalAction : public Action {
public:
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0;
};

// Happens at once; its leftover time is all of dt.
class InstantAction : public Action {
public:
    double advance(double dt) override;
    void update(double t) override;
    void start(Node* target) override;

protected:
    virtual void fire() = 0;

private:
    bool fired_ = false;
};

// --- timing -----------------------------------------------------------------
class Wait : public IntervalAction {
public:
    static Wait* create(double seconds);
    explicit Wait(double seconds) : IntervalAction(seconds) {}
};

class Callback : public InstantAction {
public:
    static Callback* create(std::function<void()> fn);
    explicit Callback(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void fire() override;

private:
    std::function<void()> fn_;
};

class Sequence : public IntervalAction {
public:
    static Sequence* create(std::vector<Action*> actions);
    explicit Sequence(std::vector<Action*> actions);
    void start(Node* target) override;
    double advance(double dt) override;
    void update(double t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> starts_;
    std::size_t index_ = 0;
    bool childStarted_ = false;
    int eased_ = -1;  // child reached by update(t)
    void startChild(std::size_t i);
};

class Repeat : public IntervalAction {
public:
    static Repeat* create(Action* action, int times);
    Repeat(Action* action, int times);
    void start(Node* target) override;
    double advance(double dt) override;
    void update(double t) override;
    void stop() override;

private:
    RefPtr<Action> inner_;
    int times_;
    int count_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* action) : inner_(action) {}
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    RefPtr<Action> inner_;
};

// --- node properties --------------------------------------------------------
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(double seconds, Vec2 to);
    MoveTo(double seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(double seconds, Vec2 delta);
    MoveBy(double seconds, Vec2 delta) : IntervalAction(seconds), delta_(delta) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, delta_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(double seconds, double s);
    static ScaleTo* create(double seconds, double sx, double sy);
    ScaleTo(double seconds, double sx, double sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    double fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(double seconds, int opacity);
    static FadeTo* fadeIn(double seconds) { return create(seconds, 255); }
    static FadeTo* fadeOut(double seconds) { return create(seconds, 0); }
    FadeTo(double seconds, int opacity) : IntervalAction(seconds), to_(opacity) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    int from_ = 255, to_;
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(double seconds, Color3 to);
    TintTo(double seconds, Color3 to) : IntervalAction(seconds), to_(to) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Color3 from_, to_;
};

// Runs on a ProgressBar: its percentage moves to the given value.
class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(double seconds, double percentage);
    ProgressTo(double seconds, double percentage) : IntervalAction(seconds), to_(percentage) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    double from_ = 0, to_;
};

// --- easing -------------------------------------------------------------------
enum class Easing { CubicInOut, ExponentialInOut, BounceInOut };
double ease(Easing kind, double t);

// Applies an easing curve to the whole of the wrapped action.
class Eased : public IntervalAction {
public:
    static Eased* create(Easing kind, Action* inner);
    Eased(Easing kind, Action* inner);
    void start(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    Easing kind_;
    RefPtr<Action> inner_;
};

// Shorthands that read like the scripts they appear in.
inline Action* cubicInOut(Action* a) {
    return Eased::create(Easing::CubicInOut, a);
}
inline Action* exponentialInOut(Action* a) {
    return Eased::create(Easing::ExponentialInOut, a);
}
inline Action* bounceInOut(Action* a) {
    return Eased::create(Easing::BounceInOut, a);
}
inline Action* seq(std::vector<Action*> actions) {
    return Sequence::create(std::move(actions));
}
inline Action* wait(double seconds) {
    return Wait::create(seconds);
}
inline Action* call(std::function<void()> fn) {
    return Callback::create(std::move(fn));
}
inline Action* forever(Action* a) {
    return RepeatForever::create(a);
}

}  // namespace engine

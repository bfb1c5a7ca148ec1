#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- base ---------------------------------------------------------------------
void Action::start(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    if (done_ || stopped_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeTolerance) {
        update(1.0);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return 0;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    fired_ = false;
}

double InstantAction::advance(double dt) {
    if (!done_ && !stopped_) update(1.0);
    return dt;
}

void InstantAction::update(double t) {
    if (fired_ || stopped_ || t < 1.0 - kTimeTolerance) return;
    fired_ = true;
    done_ = true;
    fire();
}

// --- timing -------------------------------------------------------------------
Wait* Wait::create(double seconds) {
    auto* a = new Wait(seconds);
    a->autorelease();
    return a;
}

Callback* Callback::create(std::function<void()> fn) {
    auto* a = new Callback(std::move(fn));
    a->autorelease();
    return a;
}

void Callback::fire() {
    if (!fn_) return;
    RefPtr<Action> keep(this);  // the callback may stop the action that runs it
    auto fn = fn_;
    fn();
}

namespace {
double totalDuration(const std::vector<Action*>& actions) {
    double sum = 0;
    for (auto* a : actions)
        if (a) sum += a->duration();
    return sum;
}
}  // namespace

Sequence* Sequence::create(std::vector<Action*> actions) {
    auto* a = new Sequence(std::move(actions));
    a->autorelease();
    return a;
}

Sequence::Sequence(std::vector<Action*> actions) : IntervalAction(totalDuration(actions)) {
    double at = 0;
    for (auto* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        starts_.push_back(at);
        at += a->duration();
    }
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    index_ = 0;
    childStarted_ = false;
    eased_ = -1;
}

void Sequence::startChild(std::size_t i) {
    actions_[i]->start(target_);
}

double Sequence::advance(double dt) {
    if (done_ || stopped_) return dt;
    RefPtr<Action> keep(this);
    elapsed_ += dt;
    while (index_ < actions_.size()) {
        Action* child = actions_[index_].get();
        if (!childStarted_) {
            startChild(index_);
            childStarted_ = true;
        }
        dt = child->advance(dt);
        if (stopped_) return 0;
        if (!child->isDone()) return 0;
        ++index_;
        childStarted_ = false;
    }
    done_ = true;
    return dt;
}

void Sequence::update(double t) {
    // Driven by an easing: progress may move either way.
    if (actions_.empty() || stopped_) return;
    RefPtr<Action> keep(this);
    const double at = t * duration_;
    int targetIndex = static_cast<int>(actions_.size()) - 1;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        double end = starts_[i] + actions_[i]->duration();
        if (at < end - kTimeTolerance) {
            targetIndex = static_cast<int>(i);
            break;
        }
    }
    if (t >= 1.0 - kTimeTolerance) targetIndex = static_cast<int>(actions_.size()) - 1;
    if (targetIndex > eased_) {
        for (int i = std::max(eased_, 0); i < targetIndex; ++i) {
            if (i > eased_ || eased_ < 0) startChild(i);
            actions_[i]->update(1.0);
            if (stopped_) return;
        }
        startChild(targetIndex);
    } else if (targetIndex < eased_) {
        for (int i = eased_; i > targetIndex; --i) actions_[i]->update(0.0);
    }
    eased_ = targetIndex;
    Action* child = actions_[targetIndex].get();
    double d = child->duration();
    double local = d > 0 ? (at - starts_[targetIndex]) / d : 1.0;
    child->update(std::clamp(local, 0.0, 1.0));
}

void Sequence::stop() {
    Action::stop();
    for (auto& a : actions_) a->stop();
}

Repeat* Repeat::create(Action* action, int times) {
    auto* a = new Repeat(action, times);
    a->autorelease();
    return a;
}

Repeat::Repeat(Action* action, int times)
    : IntervalAction(action ? action->duration() * std::max(times, 0) : 0),
      inner_(action),
      times_(std::max(times, 0)) {}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->start(target);
}

double Repeat::advance(double dt) {
    if (done_ || stopped_) return dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    RefPtr<Action> keep(this);
    while (count_ < times_) {
        dt = inner_->advance(dt);
        if (stopped_) return 0;
        if (!inner_->isDone()) return 0;
        if (++count_ < times_) inner_->start(target_);
    }
    done_ = true;
    return dt;
}

void Repeat::update(double t) {
    if (!inner_ || times_ == 0) return;
    double at = t * times_;
    int cycle = std::min(static_cast<int>(std::floor(at + kTimeTolerance)), times_ - 1);
    while (count_ < cycle) {
        inner_->update(1.0);
        ++count_;
        inner_->start(target_);
    }
    inner_->update(std::clamp(at - cycle, 0.0, 1.0));
}

void Repeat::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

RepeatForever* RepeatForever::create(Action* action) {
    auto* a = new RepeatForever(action);
    a->autorelease();
    return a;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (inner_) inner_->start(target);
}

double RepeatForever::advance(double dt) {
    if (!inner_ || stopped_) return 0;
    RefPtr<Action> keep(this);
    // A cycle that takes no time would spin; such a cycle runs once a step.
    for (int cycles = 0; cycles < 1000; ++cycles) {
        dt = inner_->advance(dt);
        if (stopped_ || !inner_->isDone()) return 0;
        inner_->start(target_);
        if (inner_->duration() <= kTimeTolerance) return 0;
    }
    return 0;
}

void RepeatForever::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

// --- node properties --------------------------------------------------------------
MoveTo* MoveTo::create(double seconds, Vec2 to) {
    auto* a = new MoveTo(seconds, to);
    a->autorelease();
    return a;
}
void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
void MoveTo::update(double t) {
    target_->setPosition(from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(double seconds, Vec2 delta) {
    auto* a = new MoveBy(seconds, delta);
    a->autorelease();
    return a;
}
void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
void MoveBy::update(double t) {
    target_->setPosition(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(double seconds, double s) {
    return create(seconds, s, s);
}
ScaleTo* ScaleTo::create(double seconds, double sx, double sy) {
    auto* a = new ScaleTo(seconds, sx, sy);
    a->autorelease();
    return a;
}
void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(double t) {
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

FadeTo* FadeTo::create(double seconds, int opacity) {
    auto* a = new FadeTo(seconds, opacity);
    a->autorelease();
    return a;
}
void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->opacity();
}
void FadeTo::update(double t) {
    target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
}

TintTo* TintTo::create(double seconds, Color3 to) {
    auto* a = new TintTo(seconds, to);
    a->autorelease();
    return a;
}
void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->color();
}
void TintTo::update(double t) {
    auto mix = [t](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(a + (b - a) * t));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

ProgressTo* ProgressTo::create(double seconds, double percentage) {
    auto* a = new ProgressTo(seconds, percentage);
    a->autorelease();
    return a;
}
void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    auto* bar = dynamic_cast<ProgressBar*>(target);
    from_ = bar ? bar->percentage() : 0;
}
void ProgressTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

// --- easing -------------------------------------------------------------------------
namespace {
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

double ease(Easing kind, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (kind) {
        case Easing::CubicInOut:
            if (t < 0.5) return 4 * t * t * t;
            return 1 - std::pow(-2 * t + 2, 3) / 2;
        case Easing::ExponentialInOut:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5) return std::pow(2, 20 * t - 10) / 2;
            return (2 - std::pow(2, -20 * t + 10)) / 2;
        case Easing::BounceInOut:
            if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) / 2;
            return (1 + bounceOut(2 * t - 1)) / 2;
    }
    return t;
}

Eased* Eased::create(Easing kind, Action* inner) {
    auto* a = new Eased(kind, inner);
    a->autorelease();
    return a;
}

Eased::Eased(Easing kind, Action* inner) : IntervalAction(inner ? inner->duration() : 0), kind_(kind), inner_(inner) {}

void Eased::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void Eased::update(double t) {
    if (inner_) inner_->update(ease(kind_, t));
}

void Eased::stop() {
    Action::stop();
    if (inner_) inner_->stop();
}

}  // namespace engine

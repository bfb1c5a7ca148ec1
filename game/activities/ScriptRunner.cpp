#include "activities/ScriptRunner.h"

#include <algorithm>

#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using engine::Node;

namespace {
void noUse(const char* what) {
    engine::log(engine::LogLevel::Info, "script", std::string("no ") + what + " here");
}
}  // namespace

void CueStage::cuePraise() {
    noUse("praise");
}
void CueStage::cueCelebrate() {
    noUse("celebration");
}
void CueStage::cueArm(int, int, bool) {
    noUse("steps");
}
void CueStage::cueHand(bool) {
    noUse("hand pointer");
}
void CueStage::cueHandAt(engine::Vec2) {
    noUse("hand pointer");
}
void CueStage::cueIdle() {
    noUse("idle animation");
}
void CueStage::cueEnding() {
    noUse("ending");
}
int CueStage::cueRandom(int count) {
    return engine::engineRandom().between(0, count - 1);
}

Node* walkPath(Node* root, const std::string& path,
               const std::function<Node*(Node* at, const std::string& part)>& next) {
    Node* at = root;
    for (std::size_t begin = 0; at && begin <= path.size();) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string part = path.substr(begin, end - begin);
        if (!part.empty()) at = next(at, part);
        begin = end + 1;
    }
    return at;
}

Node* findByPath(Node* root, const std::string& path) {
    if (!root) return nullptr;
    if (path == ".") return root;
    return walkPath(root, path, [](Node* at, const std::string& part) { return at->findNamed(part); });
}

Node* NodeStage::cueNode(const std::string& path) {
    Node* found = findByPath(root_, path);
    if (!found) engine::logAssetProblem("script names no node \"" + path + "\"");
    return found;
}

engine::Timeline* NodeStage::cueTimeline(const std::string& name) {
    auto it = timelines_.find(name);
    return it == timelines_.end() ? nullptr : it->second;
}

// --- the cues ----------------------------------------------------------------------------
void ScriptRunner::apply(const Cue& c) {
    using K = Cue::Kind;
    if (halted_) return;
    Music& music = stage_.cueMusic();
    switch (c.kind) {
        case K::Wait:
            return;
        case K::Play:
        case K::PauseAt: {
            engine::Timeline* t = stage_.cueTimeline(c.name);
            if (!t) {
                engine::logAssetProblem("script names no timeline \"" + c.name + "\"");
                return;
            }
            if (c.kind == K::Play)
                t->play(c.animation, c.loop);
            else
                t->gotoFrameAndPause(c.value);
            return;
        }
        case K::Sound:
            music.playEffect(c.name, c.loop);
            return;
        case K::StopSounds:
            music.stopAllEffect();
            return;
        case K::RandomSound:
            music.playEffect(c.name + std::to_string(stage_.cueRandom(c.value)) + ".mp3", false);
            return;
        case K::Praise:
            stage_.cuePraise();
            return;
        case K::Celebrate:
            stage_.cueCelebrate();
            return;
        case K::Arm:
        case K::Disarm:
            stage_.cueArm(c.value, c.item, c.kind == K::Arm);
            return;
        case K::HandAt:
            stage_.cueHandAt(c.point);
            return;
        case K::ShowHand:
        case K::HideHand:
            stage_.cueHand(c.kind == K::ShowHand);
            return;
        case K::GateOpen:
            music.enableSceneTouch();
            return;
        case K::GateClose:
            music.disableSceneTouch();
            return;
        case K::RunOn:
            if (!c.nodes.empty())
                if (Node* n = stage_.cueNode(c.nodes.front())) run(c.nested, n);
            return;
        case K::Idle:
            stage_.cueIdle();
            return;
        case K::Ending:
            stage_.cueEnding();
            return;
        case K::Run:
            if (c.fn) c.fn();
            return;
        default:
            applyToNodes(c);
    }
}

void ScriptRunner::applyToNodes(const Cue& c) {
    using K = Cue::Kind;
    for (const std::string& path : c.nodes) {
        Node* n = stage_.cueNode(path);
        if (!n) continue;
        switch (c.kind) {
            case K::Show:
            case K::Hide:
                n->setVisible(c.kind == K::Show);
                break;
            case K::Move:
                n->runAction(engine::MoveTo::create(c.seconds, c.point));
                break;
            case K::Place:
                n->setPosition(c.point);
                break;
            case K::Scale:
                n->setScale(c.amount);
                break;
            case K::Pulse:
                stage_.cueMusic().scaleUpDown(n, 0.3, 1.1, 1.0);
                break;
            case K::StopActions:
                n->stopAllActions();
                break;
            case K::OpacityBy:
                n->setOpacity(n->opacity() + c.value);
                break;
            case K::Opacity:
                n->setOpacity(c.value);
                break;
            case K::FadeTo:
                n->runAction(engine::FadeTo::create(c.seconds, c.value));
                break;
            case K::EmitterStart:
            case K::EmitterStop:
                if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) {
                    if (c.kind == K::EmitterStart)
                        p->restart();
                    else
                        p->stop();
                } else {
                    engine::logAssetProblem("\"" + path + "\" is no particle emitter");
                }
                break;
            case K::Texture:
                if (auto* s = dynamic_cast<engine::Sprite*>(n))
                    s->setTexture(c.name);
                else
                    engine::logAssetProblem("\"" + path + "\" is no sprite");
                break;
            default:
                break;
        }
    }
}

// --- scripts -----------------------------------------------------------------------------
void ScriptRunner::runNow(const Script& script) {
    for (const Cue& c : script)
        if (!c.isWait()) apply(c);
}

void ScriptRunner::append(const Script& script, std::vector<engine::Action*>& actions) {
    for (const Cue& c : script) {
        if (c.isWait())
            actions.push_back(engine::wait(c.seconds));
        else
            actions.push_back(engine::call([this, c] { apply(c); }));
    }
}

void ScriptRunner::run(const Script& script, Node* on) {
    std::size_t first = 0;
    for (; first < script.size() && !script[first].isWait(); ++first) apply(script[first]);
    if (first == script.size()) return;
    std::vector<engine::Action*> actions;
    append(Script(script.begin() + static_cast<std::ptrdiff_t>(first), script.end()), actions);
    (on ? on : stage_.stageNode())->runAction(engine::seq(actions));
}

void ScriptRunner::repeat(const Script& script, Node* on) {
    if (script.empty()) return;
    std::vector<engine::Action*> actions;
    append(script, actions);
    (on ? on : stage_.stageNode())->runAction(engine::forever(engine::seq(actions)));
}

/*
 * Carries scripts out on a stage. run() applies the cues before the first wait directly and turns
 * the rest into one action sequence; repeat() puts the whole script into an endless one. Either
 * way a cue ends up in apply(), which visits its payload with a CueEffect that looks up nodes and
 * timelines through the stage. Lookups happen when the cue fires, and a name that is not found is
 * logged and skipped, so the rest of the script goes on. The runner and its stage must outlive the
 * sequences, which call back into them.
 */
#include "activities/ScriptRunner.h"

#include <algorithm>
#include <string>
#include <variant>

#include "base/Music.h"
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
// Logged as information, not as an asset problem: a stage may well lack what a shared script asks
// for.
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
    // `count` must be at least 1; with 0 the upper end would fall to -1, below the lower one.
    return engine::engineRandom().between(0, count - 1);
}

Node* walkPath(Node* root, const std::string& path,
               const std::function<Node*(Node* at, const std::string& part)>& next) {
    Node* at = root;
    // For "a/b" the parts are "a" from 0 and "b" from 2, then `begin` is 4 and past the size of 3.
    // Empty parts are skipped, so "a//b" and "a/b/" walk the same way, and an empty path gives
    // `root` itself.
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
    // Each part takes the first match and the walk never turns back: if the first "a" has no "b"
    // below it, the result is nullptr even when a later "a" has one.
    return walkPath(root, path, [](Node* at, const std::string& part) { return at->findNamed(part); });
}

Node* NodeStage::cueNode(const std::string& path) {
    Node* found = findByPath(root_, path);
    if (!found) engine::logAssetProblem("script names no node \"" + path + "\"");
    return found;
}

engine::Timeline* NodeStage::cueTimeline(const std::string& name) {
    auto it = timelines_.find(name);
    // The stage only answers nullptr here; CueEffect::timeline() writes the log line.
    return it == timelines_.end() ? nullptr : it->second;
}

// --- the cues ----------------------------------------------------------------------------
namespace {

// What each kind of cue does on a stage: one operator a kind, and no
// fallback, so a kind added to the payloads without its operator here does
// not compile.
class CueEffect {
public:
    CueEffect(CueStage& stage, ScriptRunner& runner, const Cue& cue)
        : stage_(stage), runner_(runner), cue_(cue), music_(stage.cueMusic()) {}

    // A wait has no effect of its own, as append() turns it into an engine wait, but std::visit
    // needs an operator for it.
    void operator()(const cues::Wait&) {}
    void operator()(const cues::Play& p) {
        if (engine::Timeline* t = timeline(p.timeline)) t->play(p.animation, p.loop);
    }
    void operator()(const cues::PauseAt& p) {
        if (engine::Timeline* t = timeline(p.timeline)) t->gotoFrameAndPause(p.frame);
    }
    void operator()(const cues::Sound& p) { music_.playEffect(p.file, p.loop); }
    void operator()(const cues::StopSounds&) { music_.stopAllEffect(); }
    void operator()(const cues::RandomSound& p) {
        // The folder must end in its slash: "sounds/tool/dress/" with a draw of 3 gives
        // "sounds/tool/dress/3.mp3".
        music_.playEffect(p.folder + std::to_string(stage_.cueRandom(p.count)) + ".mp3", false);
    }
    void operator()(const cues::Praise&) { stage_.cuePraise(); }
    void operator()(const cues::Celebrate&) { stage_.cueCelebrate(); }
    void operator()(const cues::Arm& p) { stage_.cueArm(p.step, p.item, p.on); }
    void operator()(const cues::HandAt& p) { stage_.cueHandAt(p.position); }
    void operator()(const cues::Hand& p) { stage_.cueHand(p.visible); }
    void operator()(const cues::Gate& p) {
        if (p.open)
            music_.enableSceneTouch();
        else
            music_.disableSceneTouch();
    }
    void operator()(const cues::RunOn& p) {
        if (cue_.nodes.empty()) return;
        // Only the first node gets the script. Its cues up to its first wait run inside this call,
        // before the outer script's next cue.
        if (Node* n = stage_.cueNode(cue_.nodes.front())) runner_.run(p.script, n);
    }
    void operator()(const cues::Idle&) { stage_.cueIdle(); }
    void operator()(const cues::Ending&) { stage_.cueEnding(); }
    void operator()(const cues::Run& p) {
        if (p.fn) p.fn();
    }

    // --- on the cue's nodes
    void operator()(const cues::Visibility& p) {
        eachNode([&](Node* n, const std::string&) { n->setVisible(p.visible); });
    }
    void operator()(const cues::Move& p) {
        // The move runs as an action beside the script, which does not wait for it; a cue that
        // must follow the arrival needs a wait of at least the same length.
        eachNode([&](Node* n, const std::string&) { n->runAction(engine::MoveTo::create(p.seconds, p.to)); });
    }
    void operator()(const cues::Place& p) {
        eachNode([&](Node* n, const std::string&) { n->setPosition(p.at); });
    }
    void operator()(const cues::Scale& p) {
        eachNode([&](Node* n, const std::string&) { n->setScale(p.scale); });
    }
    void operator()(const cues::Pulse&) {
        eachNode([&](Node* n, const std::string&) { music_.scaleUpDown(n, 0.3, 1.1, 1.0); });
    }
    void operator()(const cues::StopActions&) {
        // Scripts running on the node end too, since they are actions of that node.
        eachNode([&](Node* n, const std::string&) { n->stopAllActions(); });
    }
    void operator()(const cues::OpacityBy& p) {
        // The delta is added to each node's own opacity: with 50, nodes at 100 and 150 are set to
        // 150 and 200. Running the cue again adds it again.
        eachNode([&](Node* n, const std::string&) { n->setOpacity(n->opacity() + p.delta); });
    }
    void operator()(const cues::Opacity& p) {
        eachNode([&](Node* n, const std::string&) { n->setOpacity(p.opacity); });
    }
    void operator()(const cues::FadeTo& p) {
        eachNode([&](Node* n, const std::string&) { n->runAction(engine::FadeTo::create(p.seconds, p.opacity)); });
    }
    void operator()(const cues::Emitter& p) {
        eachNode([&](Node* n, const std::string& path) {
            auto* emitter = dynamic_cast<engine::ParticleSystem*>(n);
            if (!emitter)
                engine::logAssetProblem("\"" + path + "\" is no particle emitter");
            else if (p.start)
                emitter->restart();
            else
                emitter->stop();
        });
    }
    void operator()(const cues::Texture& p) {
        eachNode([&](Node* n, const std::string& path) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(n))
                sprite->setTexture(p.picture);
            else
                engine::logAssetProblem("\"" + path + "\" is no sprite");
        });
    }

private:
    engine::Timeline* timeline(const std::string& name) {
        engine::Timeline* t = stage_.cueTimeline(name);
        if (!t) engine::logAssetProblem("script names no timeline \"" + name + "\"");
        return t;
    }
    template <class Fn>
    void eachNode(Fn fn) {
        // A path without a node is skipped, and the cue still reaches the other nodes it names.
        for (const std::string& path : cue_.nodes)
            if (Node* n = stage_.cueNode(path)) fn(n, path);
    }

    CueStage& stage_;
    ScriptRunner& runner_;
    const Cue& cue_;
    Music& music_;
};

}  // namespace

void ScriptRunner::apply(const Cue& c) {
    // Tested as each cue fires, not when it is scheduled, which is how halt() also silences
    // sequences already on a node.
    if (halted_) return;
    std::visit(CueEffect(stage_, *this, c), c.what);
}

// --- scripts -----------------------------------------------------------------------------
void ScriptRunner::runNow(const Script& script) {
    for (const Cue& c : script)
        if (!c.isWait()) apply(c);
}

// Each callback captures its cue by value, because the sequence fires long after the caller's
// script may be gone. It captures the runner by pointer.
void ScriptRunner::append(const Script& script, std::vector<engine::Action*>& actions) {
    for (const Cue& c : script) {
        if (const auto* pause = c.as<cues::Wait>())
            actions.push_back(engine::wait(pause->seconds));
        else
            actions.push_back(engine::call([this, c] { apply(c); }));
    }
}

void ScriptRunner::run(const Script& script, Node* on) {
    std::size_t first = 0;
    // For hide, wait(0.3), sound, the hide takes effect before run() returns, and the wait and the
    // sound form the sequence. A script without waits finishes here and adds no action.
    for (; first < script.size() && !script[first].isWait(); ++first) apply(script[first]);
    if (first == script.size()) return;
    std::vector<engine::Action*> actions;
    append(Script(script.begin() + static_cast<std::ptrdiff_t>(first), script.end()), actions);
    (on ? on : stage_.stageNode())->runAction(engine::seq(actions));
}

void ScriptRunner::repeat(const Script& script, Node* on) {
    // An empty script has no sequence to repeat. Unlike run(), nothing is applied during this
    // call: leading cues belong to the sequence, so that every round includes them.
    if (script.empty()) return;
    std::vector<engine::Action*> actions;
    append(script, actions);
    (on ? on : stage_.stageNode())->runAction(engine::forever(engine::seq(actions)));
}

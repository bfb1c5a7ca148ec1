#include "base/GameSession.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"

namespace {

// The holder of a session for a run without the game's application: the
// lifecycle hooks do nothing, as nothing was launched.
class SessionOnly : public engine::Application, public SessionOwner {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    GameSession& session() override { return session_; }

private:
    GameSession session_{GameConfig::fromBuild()};
};

}  // namespace

GameSession::~GameSession() {
    while (!parts_.empty()) parts_.pop_back();
}

GameSession& GameSession::current() {
    auto& director = engine::Director::instance();
    if (auto* owner = dynamic_cast<SessionOwner*>(director.application())) return owner->session();
    auto holder = std::make_unique<SessionOnly>();
    GameSession& session = holder->session();
    director.setApplication(std::move(holder));
    return session;
}

#pragma once
// What one run of the game keeps beside its scenes: the addresses it uses,
// the bridge to the host's ad methods and the cross-promotion client. The
// application owns it and the director owns the application, so every run
// (a launch after Director::reset()) starts with a session of its own.
#include <memory>

#include "app/GameConfig.h"

class Promotion;
class Root;

class GameSession {
public:
    explicit GameSession(GameConfig config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session of the director's application; a run whose host installed
    // none (a test on the bare engine) gets an application with the build's
    // addresses on first use.
    static GameSession& current();

    GameConfig& config() { return config_; }
    const GameConfig& config() const { return config_; }
    // Made on first use: the bridge asks the host for its device id then.
    Root& root();
    Promotion& promotion();

private:
    GameConfig config_;
    std::unique_ptr<Root> root_;
    std::unique_ptr<Promotion> promotion_;
};

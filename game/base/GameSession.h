#pragma once
// What one run of the game keeps beside its scenes: the addresses it uses
// and the parts made on first use (the bridge to the host's ad methods, the
// cross-promotion client). The application owns it and the director owns
// the application, so every run (a launch after Director::reset()) starts
// with a session of its own.
//
// The session knows its parts only as parts: each part's class finds itself
// here (`Root::getInstance()` is `GameSession::current().part<Root>()`), so
// the folders of the parts lean on this one and never the other way round.
#include <memory>
#include <type_traits>
#include <vector>

#include "base/GameConfig.h"

class GameSession {
public:
    // Something a run keeps; made as Part(session), destroyed with the
    // session, the last made first.
    class Part {
    public:
        virtual ~Part() = default;
    };

    explicit GameSession(GameConfig config) : config_(std::move(config)) {}
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session of the director's application. A run that installed none
    // (a test on the bare engine) gets one with the build's addresses, held
    // by the director like an application's.
    static GameSession& current();

    GameConfig& config() { return config_; }
    const GameConfig& config() const { return config_; }

    // The session's part of class P, made on first use.
    template <class P>
    P& part() {
        static_assert(std::is_base_of_v<Part, P>, "a session keeps only its parts");
        for (const auto& kept : parts_)
            if (auto* found = dynamic_cast<P*>(kept.get())) return *found;
        parts_.push_back(std::make_unique<P>(*this));
        return static_cast<P&>(*parts_.back());
    }

private:
    GameConfig config_;
    std::vector<std::unique_ptr<Part>> parts_;
};

// What the director's application is when it holds the run's session.
class SessionOwner {
public:
    virtual GameSession& session() = 0;

protected:
    ~SessionOwner() = default;
};

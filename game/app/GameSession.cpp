/*
 * Finds the running application's session, installing an application if there is none, and builds
 * Root and Promotion on first use.
 */
#include "app/GameSession.h"

#include "app/GameApplication.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"

GameSession::GameSession(GameConfig config) : config_(std::move(config)) {}

// Defined here because unique_ptr needs both complete types to delete them.
GameSession::~GameSession() = default;

GameSession& GameSession::current() {
    GameApplication* app = GameApplication::instance();
    if (!app) app = GameApplication::install();
    return app->session();
}

Root& GameSession::root() {
    if (!root_) root_ = std::make_unique<Root>();
    return *root_;
}

Promotion& GameSession::promotion() {
    if (!promotion_) promotion_ = std::make_unique<Promotion>(config_);
    return *promotion_;
}

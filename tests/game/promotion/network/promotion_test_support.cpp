#include "promotion_test_support.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>

#include "app/GameApplication.h"
#include "base/GameSession.h"
#include "engine/backends/curl/CurlHttpBackend.h"
#include "engine/core/Director.h"
#include "engine/services/Http.h"

namespace promotion_test {
// --- the promotion server -----------------------------------------------------------

PromoServer::PromoServer() {
    server_ = std::make_unique<engine::test::LoopbackHttpServer>([this](httplib::Server& server) {
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Route route;
            bool known = false;
            {
                std::lock_guard lock(mutex_);
                const int hit = state_.hits[request.path]++;
                const int now = ++state_.running[request.path];
                state_.mostAtOnce[request.path] = std::max(state_.mostAtOnce[request.path], now);
                auto it = state_.routes.find(request.path);
                if (it != state_.routes.end() && !it->second.empty()) {
                    known = true;
                    route = it->second[std::min<std::size_t>(hit, it->second.size() - 1)];
                }
            }
            if (route.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
            if (!known) {
                response.status = 404;
            } else if (!route.location.empty()) {
                response.status = 302;
                response.set_header("Location", route.location);
            } else {
                response.status = route.status;
                response.set_content(route.body, "application/octet-stream");
            }
            std::lock_guard lock(mutex_);
            --state_.running[request.path];
        });
    });
}

PromoServer::~PromoServer() = default;

std::string PromoServer::url(const std::string& path) const {
    return server_->url(path);
}

void PromoServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    state_.routes[path] = {std::move(route)};
}

void PromoServer::serve(const std::string& path, std::string body, int delayMs) {
    Route r;
    r.body = std::move(body);
    r.delayMs = delayMs;
    route(path, std::move(r));
}

void PromoServer::serveInTurn(const std::string& path, std::vector<std::string> bodies) {
    std::lock_guard lock(mutex_);
    auto& routes = state_.routes[path];
    routes.clear();
    for (auto& body : bodies) {
        Route r;
        r.body = std::move(body);
        routes.push_back(std::move(r));
    }
}

int PromoServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = state_.hits.find(path);
    return it == state_.hits.end() ? 0 : it->second;
}

int PromoServer::totalHits() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, n] : state_.hits) total += n;
    return total;
}

int PromoServer::mostAtOnce(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = state_.mostAtOnce.find(path);
    return it == state_.mostAtOnce.end() ? 0 : it->second;
}

// --- files ----------------------------------------------------------------------------

std::string imageBytes(const std::string& name) {
    return std::string("\xFF\xD8\xFF\0 picture ", 13) + name;
}

// --- the fixture ----------------------------------------------------------------------

void PromotionFixture::SetUp() {
    restartDirector();
}

void PromotionFixture::setRequestAddresses(const std::string& bigBanner, const std::string& moreApps) {
    bigBannerUrl_ = bigBanner;
    moreAppsUrl_ = moreApps;
    GameConfig& config = GameSession::current().config();
    config.promoBannerUrl = bigBanner;
    config.promoMoreAppsUrl = moreApps;
}

void PromotionFixture::restartDirector() {
    engine::Director::reset();
    auto& director = engine::Director::instance();
    director.files().setWritablePath(writable());
    engine::Services services;
    services.settings =
        std::make_unique<engine::SettingsStore>(std::make_unique<engine::MemorySettingsBackend>(), director.trace());
    services.http = std::make_unique<engine::HttpClient>(std::make_unique<engine::CurlHttpBackend>(),
                                                         director.mainQueue(), director.trace());
    director.installServices(std::move(services));
    GameConfig config = GameConfig::fromBuild();
    config.promoBannerUrl = bigBannerUrl_;
    config.promoMoreAppsUrl = moreAppsUrl_;
    GameApplication::install(config);
    director.trace().addSink([this](const nlohmann::json& event) {
        const std::string kind = event.value("ev", "");
        if (kind == "http") ++requestsSent_;
        if (kind == "download")
            downloads_.push_back(
                {std::filesystem::path(event.value("file", "")).filename().string(), event.value("ok", false)});
    });
}

void PromotionFixture::TearDown() {
    engine::Director::reset();  // ends running transfers before the servers go
}

engine::SettingsStore& PromotionFixture::settings() {
    return engine::Director::instance().settings();
}

bool PromotionFixture::fileExists(const std::string& name) const {
    return std::filesystem::exists(folder_.file(name));
}

bool PromotionFixture::settle(std::chrono::seconds bound) {
    auto& director = engine::Director::instance();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        director.step();
        // A transfer posts its result before it stops counting as in flight.
        if (director.http().inFlight() == 0 && director.mainQueue().empty()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace promotion_test

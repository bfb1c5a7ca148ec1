#pragma once
// What the promotion tests stand on: a promotion server on 127.0.0.1 whose
// answers and images the test writes, misbehaving loopback sockets, and a
// director with an in-memory settings store and the real HTTP stack.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Settings.h"
#include "support/Loopback.h"
#include "support/ScratchFolder.h"

namespace promotion_test {

using engine::test::readFile;
using engine::test::RefusingPort;
using engine::test::SilentListener;

// One route of the server: an answer, or a redirect when `location` is set.
struct Route {
    int status = 200;
    std::string body;
    std::string location;
    int delayMs = 0;
};

// A cpp-httplib server on an ephemeral loopback port. Routes may be added
// while it runs; it counts the requests of each path and how many of them
// overlapped.
class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    std::string url(const std::string& path) const;
    void route(const std::string& path, Route route);
    void serve(const std::string& path, std::string body, int delayMs = 0);
    // Successive requests get the answers in turn; the last one repeats.
    void serveInTurn(const std::string& path, std::vector<std::string> bodies);
    int hits(const std::string& path) const;
    int totalHits() const;
    int mostAtOnce(const std::string& path) const;

private:
    struct State {
        std::map<std::string, std::vector<Route>> routes;
        std::map<std::string, int> hits;
        std::map<std::string, int> running;
        std::map<std::string, int> mostAtOnce;
    };
    mutable std::mutex mutex_;
    State state_;
    // Last: it answers from the state above until it is stopped.
    std::unique_ptr<engine::test::LoopbackHttpServer> server_;
};

// Bytes that look like a small picture and differ per name (a NUL included).
std::string imageBytes(const std::string& name);

// A fresh director whose settings live in memory and whose HTTP client is
// the real one, a writable folder of its own, and a game session whose two
// request addresses are empty until the test sets them.
class PromotionFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Tears the director down and builds a fresh one on the same folder, as
    // a new game run in the same process does.
    // The session's addresses keep to the ones last set.
    void restartDirector();
    // The request addresses of this run and of every run restarted after it.
    void setRequestAddresses(const std::string& bigBanner, const std::string& moreApps);

    engine::SettingsStore& settings();
    std::string writable() const { return folder_.path() + "/"; }
    bool fileExists(const std::string& name) const;
    std::vector<std::string> filesInFolder() const { return folder_.entries(); }
    // Steps the director until no transfer is running and no result waits,
    // or until the wall-clock bound; false when the bound was hit.
    bool settle(std::chrono::seconds bound = std::chrono::seconds(20));
    // The trace's http requests and finished downloads, in order ("file" / "ok").
    struct Download {
        std::string file;
        bool ok;
    };
    int requestsSent() const { return requestsSent_; }
    const std::vector<Download>& downloads() const { return downloads_; }

private:
    engine::test::ScratchFolder folder_{"promo"};
    std::string bigBannerUrl_, moreAppsUrl_;
    int requestsSent_ = 0;
    std::vector<Download> downloads_;
};

}  // namespace promotion_test

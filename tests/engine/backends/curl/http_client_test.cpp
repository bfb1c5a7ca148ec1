// The HTTP client facade: transfers on workers, results on the main thread
// only, downloads that appear whole or not at all, and a shutdown that
// neither hangs nor calls back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "engine/backends/curl/CurlHttpBackend.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Trace.h"
#include "engine/services/Http.h"
#include "support/LogCatcher.h"
#include "support/Loopback.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The fixed answers the tests share: a short text, a binary body, a 404 and a redirect out of
// HTTP.
void routes(httplib::Server& server) {
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
        // The length is given because the body holds two NULs, where a plain C string would end: 1
        // + 3 + 2 + 4 = 10 bytes.
        res.set_content(std::string("\x89PNG\0\0body", 10), "image/png");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // A client that followed this redirect would hand back a local file as if it had been
    // downloaded, so the download test expects a failure here.
    server.Get("/to-file",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs once, before the first client exists, so that a proxy set in the environment does not
    // come between curl and the loopback servers.
    static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost,::1", 1); }

    HttpClientTest() {
        client = std::make_unique<HttpClient>(std::make_unique<CurlHttpBackend>(), queue, trace);
        // Short limits let a transfer that gets nowhere end within the time drainUntil allows.
        client->limits().connectTimeout = 2;
        client->limits().lowSpeedSeconds = 1;
    }

    // Runs the main-thread queue, as the director's step does, until `done`.
    bool drainUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so work finished by the last drain still
        // counts even if time has just run out.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            queue.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are destroyed in reverse order: the client goes first, while the queue and trace it
    // was given still exist.
    MainQueue queue;
    Trace trace;
    test::TraceRecorder events{trace};
    test::LogCatcher log;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, EveryCallbackRunsOnTheMainThreadFromTheQueue) {
    test::LoopbackHttpServer server(routes);
    test::RefusingPort refused;
    test::ScratchFolder folder("net");
    const auto mainThread = std::this_thread::get_id();
    std::set<std::thread::id> callbackThreads;
    std::vector<HttpResponse> responses;
    int downloadsDone = 0;

    for (const char* path : {"/hello", "/missing"}) {
        client->send({server.url(path), path, [&](const HttpResponse& r) {
                          callbackThreads.insert(std::this_thread::get_id());
                          responses.push_back(r);
                      }});
    }
    // Nothing answers on this port, so the response has no HTTP status; the check below expects 0,
    // unlike the 404 of a server that did answer.
    client->send({"http://127.0.0.1:" + std::to_string(refused.port()) + "/", "refused", [&](const HttpResponse& r) {
                      callbackThreads.insert(std::this_thread::get_id());
                      responses.push_back(r);
                  }});
    for (const char* path : {"/picture.png", "/missing"}) {
        // path + 1 skips the leading slash, so "/picture.png" is saved as "picture.png" in the
        // scratch folder.
        client->download(
            {server.url(path), folder.file(path + 1), path},
            [&](const DownloadTask&) {
                callbackThreads.insert(std::this_thread::get_id());
                ++downloadsDone;
            },
            [&](const DownloadTask&, const std::string&) {
                callbackThreads.insert(std::this_thread::get_id());
                ++downloadsDone;
            });
    }

    // When this returns the transfers are over, but nobody has drained the queue yet, so a
    // response seen now must have come straight from a worker.
    client->waitIdle();
    EXPECT_TRUE(responses.empty()) << "a callback ran before the queue was drained";
    // Three sends and two downloads; the success and failure callbacks raise the same counter, so
    // it reaches 2 whichever way each download ends.
    ASSERT_TRUE(drainUntil([&] { return responses.size() == 3 && downloadsDone == 2; }));
    EXPECT_EQ(callbackThreads, std::set<std::thread::id>{mainThread});
    EXPECT_EQ(client->inFlight(), 0);

    std::map<std::string, HttpResponse> byTag;
    // Workers may finish in any order, so answers are looked up by tag, not by position.
    for (const auto& r : responses) byTag[r.tag] = r;
    EXPECT_TRUE(byTag["/hello"].succeeded);
    EXPECT_EQ(byTag["/hello"].body, "hi there");
    EXPECT_FALSE(byTag["/missing"].succeeded);
    EXPECT_EQ(byTag["/missing"].status, 404);
    EXPECT_FALSE(byTag["refused"].succeeded);
    EXPECT_EQ(byTag["refused"].status, 0);
    // Failed transfers say so in the log.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(HttpClientTest, DownloadAppearsUnderItsNameOnlyWhenComplete) {
    test::LoopbackHttpServer server(routes);
    // Promises 5000 bytes, sends twelve and closes, so the headers look like a success and only
    // the missing length betrays the cut.
    test::RawAnswerServer cut("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n\x89PNG partial");
    test::RefusingPort refused;
    test::ScratchFolder folder("net");
    const std::string target = folder.file("picture.png");

    std::string failure;
    bool succeeded = false;
    // Clears the last outcome and waits for the answer, so each case is judged alone and the trace
    // lists the downloads in the order of these calls.
    auto run = [&](const std::string& url) {
        failure.clear();
        succeeded = false;
        bool done = false;
        client->download(
            {url, target, "picture"},
            [&](const DownloadTask& task) {
                EXPECT_EQ(task.identifier, "picture");
                succeeded = done = true;
            },
            [&](const DownloadTask&, const std::string& error) {
                failure = error;
                done = true;
            });
        EXPECT_TRUE(drainUntil([&] { return done; })) << url;
    };

    // Four ways to fail: a body cut short, an error status, a redirect to a file URL and a refused
    // connection. Each must give an error text and leave no file, not even a temporary.
    for (const std::string& url : {cut.url("/picture.png"), server.url("/missing"), server.url("/to-file"),
                                   "http://127.0.0.1:" + std::to_string(refused.port()) + "/p.png"}) {
        run(url);
        EXPECT_FALSE(succeeded) << url;
        EXPECT_FALSE(failure.empty()) << url;
        // front() is evaluated when the check fails, which means the folder has at least one
        // entry.
        EXPECT_TRUE(folder.entries().empty()) << url << " left " << folder.entries().front();
    }

    run(server.url("/picture.png"));
    EXPECT_TRUE(succeeded) << failure;
    EXPECT_EQ(test::readFile(target), std::string("\x89PNG\0\0body", 10));

    // A later failure leaves the earlier, complete file as it was.
    run(cut.url("/picture.png"));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(test::readFile(target), std::string("\x89PNG\0\0body", 10));
    // The exact list also shows that the failed attempt left no temporary beside the good file.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"picture.png"});

    std::vector<bool> traced;
    for (const auto& e : events)
        if (e["ev"] == "download") traced.push_back(e["ok"].get<bool>());
    // Four failures from the loop, then the success, then the cut transfer over the existing file.
    EXPECT_EQ(traced, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(HttpClientTest, RequestsAreTraced) {
    // No callback is given and the queue is not drained: the event must already be recorded when
    // send returns, whatever becomes of the transfer.
    client->send({"http://127.0.0.1:1/x", "promo", nullptr});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["ev"], "http");
    EXPECT_EQ(events[0]["url"], "http://127.0.0.1:1/x");
    EXPECT_EQ(events[0]["tag"], "promo");
}

TEST_F(HttpClientTest, ShutdownCancelsStalledTransfersAndCallsNothingBack) {
    test::SilentListener silent;
    test::ScratchFolder folder("net");
    client->limits().lowSpeedSeconds = 60;  // only the shutdown can end these
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
    int called = 0;
    // With the download below, seven transfers are outstanding at shutdown, all to a listener that
    // never answers.
    for (int i = 0; i < 6; ++i) client->send({url, "stalled", [&](const HttpResponse&) { ++called; }});
    client->download(
        {url, folder.file("never.png"), "never"}, [&](const DownloadTask&) { ++called; },
        [&](const DownloadTask&, const std::string&) { ++called; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the workers connect

    const auto start = Clock::now();
    // Destroying the client must break off the stalled transfers; waiting for the 60-second limit
    // set above would overrun the three seconds allowed.
    client.reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
    // Drained after the client is gone, so a callback left behind in the queue would run here and
    // be counted.
    queue.drain();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(folder.entries().empty());
}

// Fifteen pictures from a server that sends two bytes a second: each one
// ends at the client's deadline, so the four workers are not held for good
// and every picture is answered.
TEST_F(HttpClientTest, PicturesFromATricklingServerEndAtTheDeadlineAndFreeTheWorkers) {
    test::TricklingServer trickle(2);
    test::ScratchFolder folder("net");
    client->limits().downloadDeadline = 0.5;
    int failed = 0;
    for (int i = 0; i < 15; ++i) {
        const std::string name = "picture" + std::to_string(i) + ".jpg";
        // The success callback does nothing, so a picture wrongly reported as complete keeps the
        // count below 15 and the wait below fails.
        client->download(
            {trickle.url("/" + name), folder.file(name), name}, [](const DownloadTask&) {},
            [&](const DownloadTask&, const std::string&) { ++failed; });
    }
    // With four workers, 15 pictures take four rounds (4 + 4 + 4 + 3) of half a second, about 2
    // seconds, well inside the 10 allowed.
    EXPECT_TRUE(drainUntil([&] { return failed == 15; }, 10)) << failed << " of 15 pictures answered";
    EXPECT_EQ(client->inFlight(), 0);
    EXPECT_TRUE(folder.entries().empty()) << "no partial picture is left";
}

// Stands in for the network to watch which threads run the transfers.
class ThreadRecordingBackend : public HttpBackend {
public:
    // Sends the URL back as the body, so the test can tell which request an answer belongs to.
    HttpResponse get(const std::string& url, const TransferLimits&) override {
        record();
        HttpResponse r;
        r.status = 200;
        r.succeeded = true;
        r.body = url;
        return r;
    }
    bool download(const std::string&, const std::string&, const TransferLimits&, std::string& error) override {
        error = "not here";
        return false;
    }
    // Returns a copy made under the lock, since workers may be inserting while the test reads.
    std::set<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void record() {
        {
            // The lock ends with this block, before the sleep; held through it, it would make the
            // workers wait for one another. The sleep keeps each one busy long enough for others
            // to take requests.
            std::lock_guard lock(mutex_);
            threads_.insert(std::this_thread::get_id());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

TEST_F(HttpClientTest, ManyRequestsShareABoundedPoolOfWorkers) {
    auto backend = std::make_unique<ThreadRecordingBackend>();
    // Taken before the move below; it stays valid because the client that then owns the backend
    // lives past the last use.
    ThreadRecordingBackend& recorder = *backend;
    // Replaces the fixture's client with one limited to three workers.
    client = std::make_unique<HttpClient>(std::move(backend), queue, trace, 3);
    std::vector<std::string> answered;
    // A named std::function, so the lambda can capture itself by reference and pass itself on to
    // the follow-up request.
    std::function<void(const HttpResponse&)> onAnswer = [&](const HttpResponse& r) {
        answered.push_back(r.body);
        // A callback may start the next request.
        if (r.body == "u0") client->send({"again", "t", onAnswer});
    };
    for (int i = 0; i < 40; ++i) client->send({"u" + std::to_string(i), "t", onAnswer});
    // Forty requests from the loop and the one started by the callback for "u0" make 41.
    ASSERT_TRUE(drainUntil([&] { return answered.size() == 41; }));
    EXPECT_LE(recorder.threads().size(), 3u);
    EXPECT_FALSE(recorder.threads().count(std::this_thread::get_id()));
    EXPECT_EQ(std::count(answered.begin(), answered.end(), "again"), 1);
}

}  // namespace
}  // namespace engine

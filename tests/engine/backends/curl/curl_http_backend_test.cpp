// The libcurl backend against servers on this machine's loopback: answers,
// failures, and the limits that keep a bad server from holding a transfer.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/backends/curl/CurlHttpBackend.h"
#include "support/Loopback.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoopbackHttpServer;

// Uses the steady clock, so a change of the system time during a test cannot upset the bounds on
// elapsed time.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The explicit length keeps the text from ending at the first NUL. The 18 characters written here
// and the literal's own closing NUL make 19.
const std::string kBinaryBody("head\0middle\0\xff tail", 19);

void routes(httplib::Server& server) {
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kBinaryBody, "application/octet-stream");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Redirects to itself, so nothing but the client's own limit on redirects ends the chain.
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/to-file",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "text/plain");
    });
    // No length announced: only the write callback can count it.
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        // The provider is called again with the offset reached so far. Ten pieces of 100 bytes
        // bring it to 1000, where done() ends the body.
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 1000) {
                sink.done();
                return true;
            }
            // The temporary string lives until the end of the full expression, so its data stays
            // valid while write() runs.
            return sink.write(std::string(100, 'y').data(), 100);
        });
    });
}

class CurlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy from the environment must not take loopback traffic.
        ::setenv("no_proxy", "127.0.0.1,localhost,::1", 1);
    }
    // Short limits keep the tests of failing servers quick. GoogleTest builds a new fixture for
    // each test, so a test may change limits without affecting the next.
    CurlBackendTest() {
        limits.connectTimeout = 2;
        limits.lowSpeedSeconds = 1;
    }

    CurlHttpBackend backend;
    TransferLimits limits;
};

TEST_F(CurlBackendTest, GetAnswersWithStatusAndBody) {
    LoopbackHttpServer server(routes);
    struct Case {
        std::string path;
        long status;
        bool succeeded;
        std::string body;
    } cases[] = {
        {"/hello", 200, true, "hi there"},
        {"/binary", 200, true, kBinaryBody},  // NUL bytes and length kept
        {"/hop", 200, true, "hi there"},      // redirects are followed
        {"/missing", 404, false, "no such page"},
    };
    for (const auto& c : cases) {
        HttpResponse response = backend.get(server.url(c.path), limits);
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.succeeded, c.succeeded) << c.path;
        EXPECT_EQ(response.body.size(), c.body.size()) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
        // The error text must be empty exactly when the transfer succeeded. A 404 therefore
        // carries an error and still hands over the page's body.
        EXPECT_EQ(response.error.empty(), c.succeeded) << c.path << ": " << response.error;
    }
}

TEST_F(CurlBackendTest, OnlyHttpAndHttpsAreSpokenEvenAfterARedirect) {
    LoopbackHttpServer server(routes);
    // The first address is plain HTTP and turns to a file only through the redirect; the others
    // name a refused scheme directly. The ftp and dict addresses use the port of a running server,
    // so their failure cannot be put down to a refused connection.
    const std::string cases[] = {
        server.url("/to-file"),
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/x",
        "dict://127.0.0.1:" + std::to_string(server.port()) + "/x",
    };
    for (const auto& url : cases) {
        HttpResponse response = backend.get(url, limits);
        EXPECT_FALSE(response.succeeded) << url;
        // A passwd file normally has a line starting with root:, so finding it would mean that the
        // local file had been read.
        EXPECT_EQ(response.body.find("root:"), std::string::npos) << url;
        EXPECT_NE(response.error.find("not supported"), std::string::npos) << url << ": " << response.error;
    }
    test::ScratchFolder folder("net");
    std::string error;
    // Downloading goes through a separate method of the backend, so the same redirect is tried
    // there as well.
    EXPECT_FALSE(backend.download(server.url("/to-file"), folder.file("passwd"), limits, error));
    EXPECT_EQ(test::readFile(folder.file("passwd")).find("root:"), std::string::npos);
}

TEST_F(CurlBackendTest, RedirectChainsAreBounded) {
    LoopbackHttpServer server(routes);
    const auto start = Clock::now();
    HttpResponse response = backend.get(server.url("/loop"), limits);
    EXPECT_FALSE(response.succeeded);
    EXPECT_NE(response.error.find("redirect"), std::string::npos) << response.error;
    // The bound on time shows that the chain is cut off quickly and not left to run into some
    // longer timeout.
    EXPECT_LT(secondsSince(start), 2.0);
}

TEST_F(CurlBackendTest, SizeCapStopsTheTransfer) {
    LoopbackHttpServer server(routes);
    // Both bodies are 1000 bytes, twice the cap. The plain one announces its length; the chunked
    // one passes 500 only with its sixth piece, after data has already arrived, and the body must
    // be empty even then.
    limits.maxBytes = 500;
    for (const char* path : {"/big", "/big-chunked"}) {
        HttpResponse response = backend.get(server.url(path), limits);
        EXPECT_FALSE(response.succeeded) << path;
        EXPECT_TRUE(response.body.empty()) << path;
        EXPECT_NE(response.error.find("larger than 500 bytes"), std::string::npos) << path << ": " << response.error;
    }
    // The cap is inclusive: a body of exactly 1000 bytes still passes.
    limits.maxBytes = 1000;
    EXPECT_TRUE(backend.get(server.url("/big-chunked"), limits).succeeded);
}

TEST_F(CurlBackendTest, RefusedConnectionFailsAtOnce) {
    test::RefusingPort port;
    const auto start = Clock::now();
    HttpResponse response = backend.get("http://127.0.0.1:" + std::to_string(port.port()) + "/", limits);
    EXPECT_FALSE(response.succeeded);
    // No HTTP answer came back, so there is no status to report and it stays 0.
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("connect"), std::string::npos) << response.error;
    // Below the fixture's connect timeout of 2 s, so the failure must come from the refusal and
    // not from waiting.
    EXPECT_LT(secondsSince(start), 1.0);
}

TEST_F(CurlBackendTest, ListenerThatNeverAcceptsEndsAtTheConnectTimeout) {
    // Backlog 0: once the accept queue holds what it can, the kernel drops
    // further handshakes, so the client's connect hangs.
    test::SilentListener listener(0);
    // The queue must be full before the request starts, or the kernel would complete the handshake
    // and the connect would not hang.
    ASSERT_TRUE(listener.fillBacklog()) << "the kernel accepted every handshake";
    limits.connectTimeout = 0.3;
    limits.lowSpeedSeconds = 0;
    const auto start = Clock::now();
    HttpResponse response = backend.get("http://127.0.0.1:" + std::to_string(listener.port()) + "/", limits);
    const double elapsed = secondsSince(start);
    EXPECT_FALSE(response.succeeded);
    // Leaving out the first letter accepts the word with or without a capital.
    EXPECT_NE(response.error.find("onnect"), std::string::npos) << response.error;
    // The window surrounds the 0.3 s set above and ends below the fixture's 2 s, so it shows that
    // the changed timeout took effect.
    EXPECT_GE(elapsed, 0.25);
    EXPECT_LT(elapsed, 1.5);
}

TEST_F(CurlBackendTest, ServerThatAcceptsAndNeverAnswersIsGivenUp) {
    // The kernel completes the handshake for a listening socket without any accept call, so the
    // connect timeout does not apply here and the low speed limit of 1 s has to end the wait.
    test::SilentListener listener;
    limits.lowSpeedSeconds = 1;
    const auto start = Clock::now();
    HttpResponse response = backend.get("http://127.0.0.1:" + std::to_string(listener.port()) + "/", limits);
    const double elapsed = secondsSince(start);
    EXPECT_FALSE(response.succeeded);
    EXPECT_FALSE(response.error.empty());
    EXPECT_GE(elapsed, 0.9);
    EXPECT_LT(elapsed, 3.5);
}

// Two bytes a second pass any stall check: only the deadline ends them.
TEST_F(CurlBackendTest, ATricklingServerIsGivenUpAtTheTransfersDeadline) {
    test::TricklingServer trickle(2);
    test::ScratchFolder folder("net");
    limits.lowSpeedSeconds = 1;
    // The two deadlines differ so that each call can be matched to its own: get() must end after
    // about 1 s, while the download must last at least 1.4 s and so cannot have been cut off at
    // the answer's deadline.
    limits.answerDeadline = 1.0;
    limits.downloadDeadline = 1.5;
    auto start = Clock::now();
    HttpResponse response = backend.get(trickle.url("/answer"), limits);
    EXPECT_FALSE(response.succeeded);
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
    // Some bytes may have arrived before the deadline, but a partial answer is not handed over.
    EXPECT_TRUE(response.body.empty());
    EXPECT_GE(secondsSince(start), 0.9);
    EXPECT_LT(secondsSince(start), 3.0);

    // The clock starts anew, since the time spent in get() would otherwise count towards the
    // download's bounds.
    start = Clock::now();
    std::string error;
    EXPECT_FALSE(backend.download(trickle.url("/picture.png"), folder.file("picture.png"), limits, error));
    EXPECT_NE(error.find("imed out"), std::string::npos) << error;
    EXPECT_GE(secondsSince(start), 1.4);
    EXPECT_LT(secondsSince(start), 3.5);
}

TEST_F(CurlBackendTest, DownloadSucceedsOnlyWithTheWholeBody) {
    LoopbackHttpServer server(routes);
    // Announces 1000 bytes, sends 12 and closes. The 200 status alone would look like success, so
    // the backend has to notice the missing bytes.
    test::RawAnswerServer cut("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly a start");
    test::ScratchFolder folder("net");
    std::string error;
    EXPECT_TRUE(backend.download(server.url("/binary"), folder.file("whole"), limits, error)) << error;
    EXPECT_EQ(test::readFile(folder.file("whole")), kBinaryBody);

    struct Case {
        std::string url;
        std::string errorPart;
    } failures[] = {
        {cut.url("/file.png"), "transfer closed"},
        {server.url("/missing"), "404"},
        {server.url("/to-file"), "rotocol"},
    };
    for (const auto& c : failures) {
        // Cleared for each case, so a message left by the previous one cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(backend.download(c.url, folder.file("failed"), limits, error)) << c.url;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.url << ": " << error;
    }
}

}  // namespace
}  // namespace engine

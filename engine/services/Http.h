#pragma once
// HTTP GET requests and file downloads. Transfers run on a small pool of
// worker threads that never touch game state; every callback runs on the main
// thread through the director's queue, and the callbacks themselves are only
// ever copied, called and destroyed there.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class MainQueue;
class Trace;

struct HttpResponse {
    std::string tag;
    long status = 0;         // HTTP status, 0 when no answer came
    bool succeeded = false;  // a 2xx answer was read completely
    std::string body;        // bytes as received, NUL included
    std::string error;       // why it failed, for the log
};

struct HttpRequest {
    std::string url;
    std::string tag;
    std::function<void(const HttpResponse&)> onResponse;
};

struct TransferLimits {
    double connectTimeout = 4;  // seconds
    long lowSpeedBytes = 1;     // abort when slower than this many bytes a second ...
    long lowSpeedSeconds = 10;  // ... for this many whole seconds (0: never)
    // Seconds a whole transfer may take, connecting included (0: no end): a
    // server that trickles a few bytes a second passes the low-speed check
    // and would hold a worker for good.
    double answerDeadline = 60;     // a GET's answer
    double downloadDeadline = 120;  // a downloaded file (a picture)
    long maxRedirects = 5;
    long maxBytes = 16 * 1024 * 1024;  // body size cap (0: none)
};

class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Blocking; runs on a worker thread and must not touch game state.
    virtual HttpResponse get(const std::string& url, const TransferLimits& limits) = 0;
    // Downloads into tempPath; true when the whole body arrived.
    virtual bool download(const std::string& url, const std::string& tempPath, const TransferLimits& limits,
                          std::string& error) = 0;
    // Makes running and later transfers end soon with an error; the client
    // calls it when it shuts down. May be called from any thread.
    virtual void cancelAll() {}
};

// Answers every request with a failure, as a device without network would.
class OfflineHttpBackend : public HttpBackend {
public:
    HttpResponse get(const std::string&, const TransferLimits&) override;
    bool download(const std::string&, const std::string&, const TransferLimits&, std::string& error) override;
};

struct DownloadTask {
    std::string url;
    std::string path;  // final local path
    std::string identifier;
};

class HttpClient {
public:
    static constexpr int kDefaultWorkers = 4;
    // The queue and the trace must outlive the client.
    HttpClient(std::unique_ptr<HttpBackend> backend, MainQueue& queue, Trace& trace, int workers = kDefaultWorkers);
    // Cancels what is still running, waits for the workers, and drops the
    // callbacks of unfinished transfers (also those already queued but not yet
    // drained): none of them is called after this.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    void setConnectTimeout(double seconds) { limits_.connectTimeout = seconds; }
    TransferLimits& limits() { return limits_; }
    void send(HttpRequest request);
    // Written to a temporary file and renamed into place only when complete.
    void download(DownloadTask task, std::function<void(const DownloadTask&)> onSuccess,
                  std::function<void(const DownloadTask&, const std::string& error)> onError);
    // Blocks until every transfer started so far has handed its result to the queue.
    void waitIdle();
    // Transfers waiting for a worker or running.
    int inFlight() const;

private:
    struct Job;
    struct Shared;
    void enqueue(Job job);
    static void work(std::shared_ptr<Shared> shared);

    std::unique_ptr<HttpBackend> backend_;
    MainQueue& queue_;
    Trace& trace_;
    TransferLimits limits_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine

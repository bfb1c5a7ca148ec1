/*
 * Runs blocking transfers on worker threads and brings their results back to the main thread. send
 * and download split each request in two: a plain Job for the workers, and a Pending entry with
 * the callbacks, which stays in Shared under the same id. A worker runs the job through the
 * backend and posts the outcome to the main queue, where deliver matches the id and calls back.
 * One mutex guards the job list, the counters and the waiting entries. The destructor stops and
 * joins the workers before the remaining callbacks are dropped.
 */
#include "engine/services/Http.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"

namespace engine {

HttpResponse OfflineHttpBackend::get(const std::string&, const TransferLimits&) {
    HttpResponse r;
    r.error = "no network";
    return r;
}

bool OfflineHttpBackend::download(const std::string&, const std::string&, const TransferLimits&, std::string& error) {
    error = "no network";
    return false;
}

// What a worker gets: plain data, nothing of the game.
struct HttpClient::Job {
    std::uint64_t id = 0;
    bool isDownload = false;
    std::string url;
    std::string path;  // a download's final path
    TransferLimits limits;
};

namespace {

// What the main thread keeps for a transfer until its result is delivered.
// The functions may hold game objects, so only the main thread touches them.
struct Pending {
    std::string url;
    std::string tag;
    std::function<void(const HttpResponse&)> onResponse;
    DownloadTask task;
    std::function<void(const DownloadTask&)> onSuccess;
    std::function<void(const DownloadTask&, const std::string&)> onError;
};

// A GET fills only response and a download only ok and error; deliver picks the half to read by
// isDownload.
struct Outcome {
    HttpResponse response;  // GET
    bool ok = false;        // download
    std::string error;      // download
};

Outcome fetch(HttpBackend& backend, const std::string& url, const TransferLimits& limits) {
    Outcome outcome;
    outcome.response = backend.get(url, limits);
    return outcome;
}

// The body goes to a temporary file next to the final one and is renamed into
// place only when it is complete, so the final name never holds a partial
// file and a failed attempt leaves nothing behind.
Outcome downloadInto(HttpBackend& backend, const std::string& url, const std::string& path,
                     const TransferLimits& limits, std::uint64_t id) {
    namespace fs = std::filesystem;
    Outcome outcome;
    // The process id and transfer id keep two downloads of the same path apart: "a.png" with
    // process 812 and id 3 becomes "a.png.part-812-3".
    const std::string temp = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(id);
    outcome.ok = backend.download(url, temp, limits, outcome.error);
    std::error_code ec;
    if (outcome.ok) {
        fs::rename(temp, path, ec);
        if (ec) {
            outcome.ok = false;
            outcome.error = "cannot move the download into place: " + ec.message();
        }
    }
    // Covers a failed transfer and a failed rename alike. The error_code form does not throw,
    // which matters because an exception leaving a worker thread would end the program.
    if (!outcome.ok) fs::remove(temp, ec);
    return outcome;
}

}  // namespace

// Held by shared_ptr from the client, each worker and each queued result, so a result drained
// after the client is gone still finds a live mutex and an empty waiting map. The raw pointers
// carry no such guarantee, and deliver returns before using them in that case.
struct HttpClient::Shared {
    HttpBackend* backend = nullptr;
    MainQueue* queue = nullptr;
    Trace* trace = nullptr;
    std::size_t maxWorkers = 1;

    std::mutex mutex;
    std::condition_variable wake;  // a job came, or the client stops
    std::condition_variable idle;  // a transfer handed its result over
    std::deque<Job> jobs;
    std::vector<std::thread> workers;
    std::size_t idleWorkers = 0;
    int pending = 0;  // queued or running, until the result is posted
    bool stopping = false;
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, Pending> waiting;  // main thread only

    void deliver(std::uint64_t id, bool isDownload, const Outcome& outcome);
};

// Runs on the main thread: hands the outcome to the callbacks of transfer `id`,
// unless the client has gone meanwhile (then `waiting` is empty).
void HttpClient::Shared::deliver(std::uint64_t id, bool isDownload, const Outcome& outcome) {
    // The entry is moved out and the lock released before any callback runs. A callback may
    // therefore start another transfer, which takes this same mutex and would otherwise deadlock.
    Pending done;
    {
        std::lock_guard lock(mutex);
        auto it = waiting.find(id);
        if (it == waiting.end()) return;
        done = std::move(it->second);
        waiting.erase(it);
    }
    if (isDownload) {
        // Downloads are traced here, when they finish, while a GET is traced when it is sent.
        trace->emit("download", {{"url", done.task.url}, {"file", done.task.path}, {"ok", outcome.ok}});
        if (outcome.ok) {
            if (done.onSuccess) done.onSuccess(done.task);
        } else {
            log(LogLevel::Warning, "http", "download of " + done.task.url + " failed: " + outcome.error);
            if (done.onError) done.onError(done.task, outcome.error);
        }
        return;
    }
    // Copied because the outcome is const and the tag has to be added; the worker never had it.
    HttpResponse response = outcome.response;
    response.tag = done.tag;
    if (!response.succeeded) {
        log(LogLevel::Warning, "http",
            "request \"" + done.tag + "\" to " + done.url +
                " failed: " + (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
    }
    // Called for failures too, so the receiver has to check succeeded.
    if (done.onResponse) done.onResponse(response);
}

HttpClient::HttpClient(std::unique_ptr<HttpBackend> backend, MainQueue& queue, Trace& trace, int workers)
    : backend_(backend ? std::move(backend) : std::make_unique<OfflineHttpBackend>()),
      queue_(queue),
      trace_(trace),
      shared_(std::make_shared<Shared>()) {
    shared_->backend = backend_.get();
    shared_->queue = &queue_;
    shared_->trace = &trace_;
    shared_->maxWorkers = static_cast<std::size_t>(workers > 0 ? workers : 1);
}

HttpClient::~HttpClient() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        // Queued jobs will never reach a worker that counts them down, so they are subtracted
        // here. With 5 pending and 3 of them queued, 2 remain, and the workers running those take
        // them off.
        shared_->pending -= static_cast<int>(shared_->jobs.size());
        shared_->jobs.clear();
        // Taken out so the joins below run without the lock, which each worker needs in order to
        // finish.
        workers.swap(shared_->workers);
    }
    shared_->wake.notify_all();
    // Must come before the joins, which would otherwise wait for running transfers to end by
    // themselves.
    backend_->cancelAll();
    for (auto& worker : workers) worker.join();
    // Dropped here, on the thread that owns the game, never on a worker.
    std::unordered_map<std::uint64_t, Pending> dropped;
    // Declared after dropped, so it unlocks first and the callbacks are destroyed with the mutex
    // free.
    std::lock_guard lock(shared_->mutex);
    dropped.swap(shared_->waiting);
    shared_->idle.notify_all();
}

int HttpClient::inFlight() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

void HttpClient::waitIdle() {
    std::unique_lock lock(shared_->mutex);
    // Reaching zero means the results are posted, not delivered: callbacks still wait for the main
    // queue to be drained.
    shared_->idle.wait(lock, [&] { return shared_->pending == 0; });
}

void HttpClient::send(HttpRequest request) {
    trace_.emit("http", {{"url", request.url}, {"tag", request.tag}});
    Job job;
    job.url = request.url;
    // Copied per job, so later changes to the limits affect only later transfers and workers never
    // read limits_.
    job.limits = limits_;
    Pending pending;
    pending.url = std::move(request.url);
    pending.tag = std::move(request.tag);
    pending.onResponse = std::move(request.onResponse);
    {
        std::lock_guard lock(shared_->mutex);
        job.id = shared_->nextId++;
        shared_->waiting.emplace(job.id, std::move(pending));
    }
    enqueue(std::move(job));
}

void HttpClient::download(DownloadTask task, std::function<void(const DownloadTask&)> onSuccess,
                          std::function<void(const DownloadTask&, const std::string&)> onError) {
    Job job;
    job.isDownload = true;
    // The address and path are copied before task is moved into the pending entry below.
    job.url = task.url;
    job.path = task.path;
    job.limits = limits_;
    Pending pending;
    pending.url = task.url;
    pending.task = std::move(task);
    pending.onSuccess = std::move(onSuccess);
    pending.onError = std::move(onError);
    {
        std::lock_guard lock(shared_->mutex);
        job.id = shared_->nextId++;
        shared_->waiting.emplace(job.id, std::move(pending));
    }
    enqueue(std::move(job));
}

void HttpClient::enqueue(Job job) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return;
    ++shared_->pending;
    shared_->jobs.push_back(std::move(job));
    // Starts a thread only when queued jobs outnumber waiting workers and the cap allows it. With
    // one idle worker, a first job starts none (1 > 1 fails), while a second queued before that
    // worker wakes does. At the cap, jobs wait in the deque.
    if (shared_->jobs.size() > shared_->idleWorkers && shared_->workers.size() < shared_->maxWorkers)
        shared_->workers.emplace_back(&HttpClient::work, shared_);
    shared_->wake.notify_one();
}

void HttpClient::work(std::shared_ptr<Shared> shared) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared->mutex);
            ++shared->idleWorkers;
            // The condition is tested before sleeping, so a worker that has just finished takes
            // the next queued job without needing a wake-up.
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
            --shared->idleWorkers;
            if (shared->stopping) return;
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
        }
        // Runs without the lock, so a slow transfer does not hold up new requests or other
        // workers.
        Outcome outcome = job.isDownload ? downloadInto(*shared->backend, job.url, job.path, job.limits, job.id)
                                         : fetch(*shared->backend, job.url, job.limits);
        std::lock_guard lock(shared->mutex);
        if (!shared->stopping) {
            shared->queue->post([shared, id = job.id, isDownload = job.isDownload, outcome = std::move(outcome)] {
                shared->deliver(id, isDownload, outcome);
            });
        }
        // Counted down only after the post and under the same lock, so waitIdle cannot return
        // before the result is in the queue. It also happens when stopping, where the outcome
        // itself is discarded.
        --shared->pending;
        shared->idle.notify_all();
    }
}

}  // namespace engine

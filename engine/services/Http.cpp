#include "engine/services/Http.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Trace.h"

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

struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    std::vector<std::thread> threads;
};

HttpClient::HttpClient(std::unique_ptr<HttpBackend> backend, MainQueue& queue, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<OfflineHttpBackend>()),
      queue_(queue),
      trace_(trace),
      shared_(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(shared_->mutex);
        threads.swap(shared_->threads);
    }
    for (auto& t : threads) t.join();
}

int HttpClient::inFlight() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

void HttpClient::waitIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [&] { return shared_->running == 0; });
}

void HttpClient::send(HttpRequest request) {
    trace_.emit("http", {{"url", request.url}, {"tag", request.tag}});
    auto shared = shared_;
    HttpBackend* backend = backend_.get();
    TransferLimits limits = limits_;
    MainQueue* queue = &queue_;
    std::lock_guard lock(shared->mutex);
    ++shared->running;
    shared->threads.emplace_back([=, request = std::move(request)]() mutable {
        HttpResponse response = backend->get(request.url, limits);
        response.tag = request.tag;
        queue->post([request = std::move(request), response = std::move(response)] {
            if (request.onResponse) request.onResponse(response);
        });
        std::lock_guard l(shared->mutex);
        --shared->running;
        shared->idle.notify_all();
    });
}

void HttpClient::download(DownloadTask task, std::function<void(const DownloadTask&)> onSuccess,
                          std::function<void(const DownloadTask&, const std::string&)> onError) {
    auto shared = shared_;
    HttpBackend* backend = backend_.get();
    TransferLimits limits = limits_;
    MainQueue* queue = &queue_;
    Trace* trace = &trace_;
    std::lock_guard lock(shared->mutex);
    ++shared->running;
    shared->threads.emplace_back([=, task = std::move(task)]() mutable {
        std::string error;
        const std::string temp = task.path + ".part";
        bool ok = backend->download(task.url, temp, limits, error);
        std::error_code ec;
        if (ok) {
            std::filesystem::rename(temp, task.path, ec);
            if (ec) {
                ok = false;
                error = "cannot move the download into place: " + ec.message();
            }
        }
        if (!ok) std::filesystem::remove(temp, ec);
        queue->post([=] {
            trace->emit("download", {{"url", task.url}, {"file", task.path}, {"ok", ok}});
            if (ok) {
                if (onSuccess) onSuccess(task);
            } else {
                log(LogLevel::Warning, "http", "download of " + task.url + " failed: " + error);
                if (onError) onError(task, error);
            }
        });
        std::lock_guard l(shared->mutex);
        --shared->running;
        shared->idle.notify_all();
    });
}

}  // namespace engine

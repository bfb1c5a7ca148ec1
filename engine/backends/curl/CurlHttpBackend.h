#pragma once
// HTTP transfers on libcurl. Only http and https are spoken, redirects
// included; the connect time, stalls, the whole transfer's time and the body
// size are bounded by the TransferLimits of each call. Thread-safe: every
// call uses its own handle.
#include <atomic>

#include "engine/services/Http.h"

namespace engine {

class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    // A status >= 400 is kept in the response with succeeded == false.
    HttpResponse get(const std::string& url, const TransferLimits& limits) override;
    // A status >= 400 is a failure; the file is synced before success.
    bool download(const std::string& url, const std::string& tempPath, const TransferLimits& limits,
                  std::string& error) override;
    void cancelAll() override { cancelled_ = true; }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine

#pragma once
// HTTP transfers on libcurl. Only http and https are spoken, redirects
// included; the connect time, stalls, the whole transfer's time and the body
// size are bounded by the TransferLimits of each call. Thread-safe: every
// call uses its own handle.
#include <atomic>
#include <string>

#include "engine/services/Http.h"

namespace engine {

// The certificates https answers are checked against. Empty fields leave the
// library's own default (the system bundle on a desktop), which a device
// does not have: its host names a bundle, or the platform's folder is used.
struct TlsTrust {
    std::string caBundle;  // one file of PEM certificates
    std::string caFolder;  // a folder of certificates by subject hash
    // Where the platform keeps its certificates for such a folder: Android's
    // system store, nothing elsewhere.
    static std::string platformCaFolder();
};

class CurlHttpBackend : public HttpBackend {
public:
    explicit CurlHttpBackend(TlsTrust trust = {});
    // A status >= 400 is kept in the response with succeeded == false.
    HttpResponse get(const std::string& url, const TransferLimits& limits) override;
    // A status >= 400 is a failure; the file is synced before success.
    bool download(const std::string& url, const std::string& tempPath, const TransferLimits& limits,
                  std::string& error) override;
    void cancelAll() override { cancelled_ = true; }

private:
    TlsTrust trust_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine

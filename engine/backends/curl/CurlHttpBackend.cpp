/*
 * Fetches a URL with libcurl, either into a string (get) or into a file (download). Both open a
 * handle, point a Sink at the destination, let configure() set the rules and then block in
 * curl_easy_perform, which calls writeBody for data and checkCancelled for the shared cancelled_
 * flag. Afterwards describe() turns the result code and what the Sink recorded into one error
 * text. configure() must succeed before the transfer runs.
 */
#include "engine/backends/curl/CurlHttpBackend.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// curl_global_init sets up process-wide state, so call_once lets one constructor run it while
// others wait.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// Where the body goes, and why writing it stopped.
struct Sink {
    // When set, data goes here; otherwise it goes to fd.
    std::string* body = nullptr;
    int fd = -1;
    // Zero or less means no limit.
    long maxBytes = 0;
    long received = 0;
    bool tooLarge = false;
    std::string writeError;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    // Tested before storing, so the total stays within the limit: with 100 allowed and 90
    // received, a chunk of 20 is refused whole.
    if (sink.maxBytes > 0 &&
        static_cast<unsigned long>(sink.received) + n > static_cast<unsigned long>(sink.maxBytes)) {
        sink.tooLarge = true;
        return 0;  // any short count ends the transfer
    }
    sink.received += static_cast<long>(n);
    if (sink.body) {
        sink.body->append(data, n);
        return n;
    }
    for (size_t done = 0; done < n;) {
        // write() may take only part of the chunk, hence the loop; a signal before any byte moved
        // gives EINTR and is retried.
        ssize_t w = ::write(sink.fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            sink.writeError = std::strerror(errno);
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    return n;
}

// A nonzero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which describe() reports as
// cancelled.
int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Outside addresses never reach other schemes (file:, ftp:, ...), not even
// through a redirect. False when the library refuses the restriction; the
// transfer must not run then.
bool restrictToHttp(CURL* h) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: protocols by name
    return curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    const long http = CURLPROTO_HTTP | CURLPROTO_HTTPS;
    return curl_easy_setopt(h, CURLOPT_PROTOCOLS, http) == CURLE_OK &&
           curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, http) == CURLE_OK;
#endif
}

// libcurl keeps the pointers to sink, errorBuffer and cancelled, so they must outlive the
// transfer; the strings are copied.
bool configure(CURL* h, const std::string& url, const TransferLimits& limits, double deadline, const TlsTrust& trust,
               Sink& sink, char* errorBuffer, const std::atomic<bool>& cancelled) {
    if (!restrictToHttp(h)) return false;
    // Answers are always verified; only where the certificates come from varies.
    if (!trust.caBundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, trust.caBundle.c_str());
    if (!trust.caFolder.empty()) curl_easy_setopt(h, CURLOPT_CAPATH, trust.caFolder.c_str());
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, limits.maxRedirects);
    if (limits.connectTimeout > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout * 1000));
    // A server that accepts and then stalls is given up after lowSpeedSeconds.
    if (limits.lowSpeedSeconds > 0) {
        // No speed is below 0, so a limit of 0 would switch the stall check off; 1 is the least
        // useful value.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes > 0 ? limits.lowSpeedBytes : 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    }
    // Covers the whole transfer, connecting included; 2.5 seconds becomes 2500.
    if (deadline > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline * 1000));
    // Refuses early when the server announces the size; writeBody catches answers whose size is
    // not announced.
    if (limits.maxBytes > 0) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(h, CURLOPT_USERAGENT, "cradlekin");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // Without this libcurl skips the progress callback and cancelling has no effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    // The cast only satisfies the void* option; checkCancelled reads the flag as const.
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
    return true;
}

const char* kNoRestriction = "the HTTP library cannot be limited to http and https";

// The Sink is asked first because both of its failures reach libcurl as the same write error,
// which would hide the cause.
std::string describe(CURLcode code, const char* errorBuffer, const Sink& sink, const TransferLimits& limits) {
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "answer larger than " + std::to_string(limits.maxBytes) + " bytes";
    if (!sink.writeError.empty()) return "cannot write the file: " + sink.writeError;
    if (code == CURLE_ABORTED_BY_CALLBACK) return "cancelled";
    std::string text = curl_easy_strerror(code);
    if (errorBuffer[0] != '\0') text += std::string(" (") + errorBuffer + ")";
    return text;
}

}  // namespace

std::string TlsTrust::platformCaFolder() {
#ifdef __ANDROID__
    return "/system/etc/security/cacerts";
#else
    return "";
#endif
}

CurlHttpBackend::CurlHttpBackend(TlsTrust trust) : trust_(std::move(trust)) {
    initCurlOnce();
}

HttpResponse CurlHttpBackend::get(const std::string& url, const TransferLimits& limits) {
    HttpResponse response;
    Easy handle(curl_easy_init());
    if (!handle) {
        response.error = "cannot start a transfer";
        return response;
    }
    Sink sink;
    sink.body = &response.body;
    sink.maxBytes = limits.maxBytes;
    // Zeroed so that describe() can tell when libcurl left no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (!configure(handle.get(), url, limits, limits.answerDeadline, trust_, sink, errorBuffer, cancelled_)) {
        response.error = kNoRestriction;
        return response;
    }
    CURLcode code = curl_easy_perform(handle.get());
    // Read even after a failure, so the caller gets a status if one arrived.
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        response.error = describe(code, errorBuffer, sink, limits);
        response.body.clear();  // a partial answer is no answer
        return response;
    }
    // An error status keeps its body, unlike a failed transfer.
    response.succeeded = response.status >= 200 && response.status < 300;
    if (!response.succeeded) response.error = "HTTP status " + std::to_string(response.status);
    return response;
}

// Returns true only once the data is synced and the file closed. On failure error is set and
// whatever was written stays at tempPath.
bool CurlHttpBackend::download(const std::string& url, const std::string& tempPath, const TransferLimits& limits,
                               std::string& error) {
    Easy handle(curl_easy_init());
    if (!handle) {
        error = "cannot start a transfer";
        return false;
    }
    // O_TRUNC drops the content of an earlier attempt.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tempPath + ": " + std::strerror(errno);
        return false;
    }
    Sink sink;
    sink.fd = fd;
    sink.maxBytes = limits.maxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (!configure(handle.get(), url, limits, limits.downloadDeadline, trust_, sink, errorBuffer, cancelled_)) {
        ::close(fd);
        error = kNoRestriction;
        return false;
    }
    // An error page is not the file that was asked for.
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    CURLcode code = curl_easy_perform(handle.get());
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    bool ok = code == CURLE_OK;
    if (!ok) {
        // FAILONERROR turns statuses from 400 up into this code.
        error = code == CURLE_HTTP_RETURNED_ERROR ? "HTTP status " + std::to_string(status)
                                                  : describe(code, errorBuffer, sink, limits);
    } else if (status < 200 || status >= 300) {
        // Reached by, for example, a 304, which libcurl does not count as a failure.
        ok = false;
        error = "HTTP status " + std::to_string(status) + " is not a file";
    } else if (::fsync(fd) != 0) {
        ok = false;
        error = std::string("cannot sync ") + tempPath + ": " + std::strerror(errno);
    }
    // The close runs whether or not the transfer worked; its error is reported only if nothing
    // failed before, keeping the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::string("cannot close ") + tempPath + ": " + std::strerror(errno);
    }
    return ok;
}

}  // namespace engine

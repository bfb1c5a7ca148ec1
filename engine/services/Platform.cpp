/*
 * Traces each address before handing it to the backend; a null backend is replaced by one that
 * does nothing.
 */
#include "engine/services/Platform.h"

#include "engine/base/Trace.h"

namespace engine {

UrlOpener::UrlOpener(std::unique_ptr<UrlOpenerBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<NullUrlOpenerBackend>()), trace_(trace) {}

void UrlOpener::open(const std::string& url) {
    trace_.emit("url", {{"url", url}});
    backend_->open(url);
}

}  // namespace engine

/*
 * Filters show and hide calls against the last accepted request before they reach the backend.
 */
#include "engine/services/WebPages.h"

namespace engine {

WebPages::WebPages(std::unique_ptr<WebPageBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NoWebPageBackend>()) {}

void WebPages::show(const void* owner, const std::string& url, const PixelRect& where) {
    if (owner_ == owner && url_ == url && where_ == where) return;
    owner_ = owner;
    url_ = url;
    where_ = where;
    backend_->show(url, where);
}

void WebPages::hide(const void* owner) {
    // Without the first test, hide(nullptr) would match an empty owner_ and reach the backend.
    if (!owner_ || owner_ != owner) return;
    owner_ = nullptr;
    url_.clear();
    where_ = {};
    backend_->hide();
}

}  // namespace engine

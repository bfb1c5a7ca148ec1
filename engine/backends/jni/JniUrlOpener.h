#pragma once
// Opening an address on a device: the host activity's "openUrl" hands it to
// the platform (a "market://" address to the store). Called on the game
// thread; an address nothing took is one log line.
#include <memory>

#include "engine/backends/jni/JniHostClass.h"
#include "engine/services/Platform.h"

namespace engine {

class JniUrlOpener : public UrlOpenerBackend {
public:
    explicit JniUrlOpener(std::shared_ptr<JniHostClass> host) : host_(std::move(host)) {}
    void open(const std::string& url) override;

private:
    std::shared_ptr<JniHostClass> host_;
};

}  // namespace engine

/*
 * Puts the opening of an address behind a replaceable backend. UrlOpener owns its backend and
 * records each request, but only refers to the trace, which must therefore outlive it.
 */
#pragma once
// Small platform services: opening an address with the platform.
#include <memory>
#include <string>

namespace engine {

class Trace;

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    virtual void open(const std::string& url) = 0;
};

class NullUrlOpenerBackend : public UrlOpenerBackend {
public:
    void open(const std::string&) override {}
};

class UrlOpener {
public:
    UrlOpener(std::unique_ptr<UrlOpenerBackend> backend, Trace& trace);
    void open(const std::string& url);

private:
    std::unique_ptr<UrlOpenerBackend> backend_;
    Trace& trace_;
};

}  // namespace engine

#pragma once
// https on 127.0.0.1 for the certificate tests: a certificate authority made
// for one test run (nobody else trusts it), and a cpp-httplib server whose
// certificate for 127.0.0.1 such an authority signed.
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace engine::test {

class LoopbackHttpServer;

// An EC key and a self-signed CA certificate, made in memory.
class ThrowawayAuthority {
public:
    explicit ThrowawayAuthority(const std::string& name);
    ~ThrowawayAuthority();
    ThrowawayAuthority(const ThrowawayAuthority&) = delete;
    ThrowawayAuthority& operator=(const ThrowawayAuthority&) = delete;

    // The CA certificate in PEM: the bundle a client that trusts it is given.
    std::string certificatePem() const;
    // Writes certificatePem() to a file and returns its path.
    std::string writeBundle(const std::string& path) const;

private:
    friend class LoopbackHttpsServer;
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

// A loopback server speaking TLS with a certificate for 127.0.0.1 and
// "localhost" that `signer` issued; stopped when destroyed.
class LoopbackHttpsServer {
public:
    LoopbackHttpsServer(const ThrowawayAuthority& signer, const std::function<void(httplib::Server&)>& routes);
    ~LoopbackHttpsServer();
    std::string url(const std::string& path) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace engine::test

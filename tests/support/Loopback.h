#pragma once
// Servers on 127.0.0.1 for the HTTP tests: a real HTTP server in a thread, and
// raw sockets that misbehave in the ways the client must survive.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace engine::test {

// A cpp-httplib server on an ephemeral loopback port, stopped when destroyed.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes);
    // Another kind of server (one speaking TLS), its addresses in `scheme`.
    LoopbackHttpServer(std::unique_ptr<httplib::Server> server, const std::function<void(httplib::Server&)>& routes,
                       std::string scheme);
    ~LoopbackHttpServer();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_ = "http";
    std::thread thread_;
    int port_ = 0;
};

// A socket owned by a test, closed when destroyed.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept;
    ~Socket();
    int fd() const { return fd_; }

private:
    int fd_;
};

// A loopback port with a bound socket that does not listen: connecting to it
// is refused at once, and no other program can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    Socket socket_;
    int port_ = 0;
};

// A listening socket that never accepts. The kernel still completes the
// handshake for connections that fit into the backlog, so a client is
// connected and then hears nothing.
class SilentListener {
public:
    explicit SilentListener(int backlog = 16);
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Connects clients until the backlog is full and the kernel starts to drop
    // new connection attempts; true when it got there.
    bool fillBacklog();

private:
    Socket socket_;
    std::vector<Socket> fillers_;
    int port_ = 0;
};

// Answers every connection with the same raw bytes and closes it: for
// answers no well-behaved server library would send.
class RawAnswerServer {
public:
    explicit RawAnswerServer(std::string answer);
    ~RawAnswerServer();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    void serve();
    Socket socket_;
    std::string answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    int port_ = 0;
};

// Answers every connection with a 200 and a long body it sends a byte at a
// time, `bytesPerSecond` bytes a second: fast enough for any stall
// detection, too slow to ever finish.
class TricklingServer {
public:
    explicit TricklingServer(int bytesPerSecond = 2);
    ~TricklingServer();
    std::string url(const std::string& path) const;
    int connections() const { return connections_; }

private:
    void serve();
    Socket socket_;
    int bytesPerSecond_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
    int port_ = 0;
};

}  // namespace engine::test

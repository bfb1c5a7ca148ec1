#include "support/Loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace engine::test {
namespace {

// Port 0 lets bind() choose a free port; any other value names a port to connect to. Both port and
// address go in network byte order.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A TCP socket bound to an ephemeral loopback port; returns the port.
Socket boundSocket(int& port) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address = loopback(0);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind() failed");
    // The address still holds the requested port 0, so getsockname() overwrites it with the one
    // really bound.
    socklen_t length = sizeof address;
    ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

std::string loopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes)
    : LoopbackHttpServer(std::make_unique<httplib::Server>(), routes, "http") {}

LoopbackHttpServer::LoopbackHttpServer(std::unique_ptr<httplib::Server> server,
                                       const std::function<void(httplib::Server&)>& routes, std::string scheme)
    : server_(std::move(server)), scheme_(std::move(scheme)) {
    // Routes are registered before the thread starts, so no request can arrive while the table is
    // being filled.
    routes(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind the loopback server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // stop() makes listen_after_bind() return, which lets join() finish. The thread uses server_,
    // so it must end before the members are destroyed.
    server_->stop();
    thread_.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this check a self-move would close the descriptor and lose it. Setting the source to
    // -1 leaves one owner, so nothing is closed twice.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Socket::~Socket() {
    if (fd_ >= 0) ::close(fd_);
}

std::string RefusingPort::url(const std::string& path) const {
    return loopbackUrl(port_, path);
}
std::string SilentListener::url(const std::string& path) const {
    return loopbackUrl(port_, path);
}

RefusingPort::RefusingPort() {
    socket_ = boundSocket(port_);
}

SilentListener::SilentListener(int backlog) {
    socket_ = boundSocket(port_);
    if (::listen(socket_.fd(), backlog) != 0) throw std::runtime_error("listen() failed");
}

bool SilentListener::fillBacklog() {
    // The default backlog of 16 fills well within 64 attempts; a backlog too large for them ends
    // in false.
    for (int i = 0; i < 64; ++i) {
        Socket client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        sockaddr_in address = loopback(port_);
        ::connect(client.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The non-blocking connect() returns at once, and the socket turns writable when its
        // handshake completes. Silence for 200 ms means the attempt was dropped.
        pollfd p{client.fd(), POLLOUT, 0};
        const bool connected = ::poll(&p, 1, 200) == 1;
        // Every client is kept, the hanging one too, because closing them could free places in the
        // queue.
        fillers_.push_back(std::move(client));
        if (!connected) return true;  // this handshake hangs: the queue is full
    }
    return false;
}

RawAnswerServer::RawAnswerServer(std::string answer) : answer_(std::move(answer)) {
    socket_ = boundSocket(port_);
    if (::listen(socket_.fd(), 16) != 0) throw std::runtime_error("listen() failed");
    thread_ = std::thread([this] { serve(); });
}

RawAnswerServer::~RawAnswerServer() {
    // The loop checks the flag between clients: within about 20 ms when idle, later while a
    // request is still being read.
    stop_ = true;
    thread_.join();
}

std::string RawAnswerServer::url(const std::string& path) const {
    return loopbackUrl(port_, path);
}

void RawAnswerServer::serve() {
    while (!stop_) {
        pollfd p{socket_.fd(), POLLIN, 0};
        // A plain accept would block with no client and never see stop_, hence the short poll
        // first.
        if (::poll(&p, 1, 20) != 1) continue;
        Socket client(::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.fd() < 0) continue;
        // Read the request head, then answer and close.
        std::string request;
        char buffer[4096];
        // The search covers all bytes so far, so a blank line split between two reads is found. A
        // second of silence, end of input or a read error ends the wait, and the answer is sent
        // anyway.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{client.fd(), POLLIN, 0};
            if (::poll(&c, 1, 1000) != 1) break;
            ssize_t n = ::read(client.fd(), buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        ::send(client.fd(), answer_.data(), answer_.size(), MSG_NOSIGNAL);
    }
}

// Zero or less becomes 1, since serve() divides by this value.
TricklingServer::TricklingServer(int bytesPerSecond) : bytesPerSecond_(bytesPerSecond > 0 ? bytesPerSecond : 1) {
    socket_ = boundSocket(port_);
    if (::listen(socket_.fd(), 64) != 0) throw std::runtime_error("listen() failed");
    thread_ = std::thread([this] { serve(); });
}

TricklingServer::~TricklingServer() {
    stop_ = true;
    thread_.join();
}

std::string TricklingServer::url(const std::string& path) const {
    return loopbackUrl(port_, path);
}

void TricklingServer::serve() {
    // At the default 2 bytes a second, the promised 1000000 bytes would take 500000 seconds,
    // nearly six days.
    static const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n";
    std::vector<Socket> clients;
    const auto every = std::chrono::milliseconds(1000 / bytesPerSecond_);
    auto next = std::chrono::steady_clock::now() + every;
    while (!stop_) {
        pollfd p{socket_.fd(), POLLIN, 0};
        if (::poll(&p, 1, 10) == 1) {
            Socket client(::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
            if (client.fd() >= 0) {
                ::send(client.fd(), head.data(), head.size(), MSG_NOSIGNAL);
                clients.push_back(std::move(client));
                ++connections_;
            }
        }
        if (std::chrono::steady_clock::now() < next) continue;
        // Counted from the planned time, not from now, so delays do not add up: at 500 ms steps, a
        // round noticed at 507 is still followed by one due at 1000.
        next += every;
        for (auto& client : clients) ::send(client.fd(), "x", 1, MSG_NOSIGNAL);
    }
}

}  // namespace engine::test

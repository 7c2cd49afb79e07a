// A plain TCP connection for the dev server's tests that speak raw bytes: requests cut anywhere, PROXY
// protocol headers, clients that idle. One per thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace devserver_test {

/// A plain TCP connection to the server from `source` (any 127.x.y.z address reaches loopback).
class Socket {
  public:
    Socket(int port, const char* source = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~Socket() { ::close(fd_); }
    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    /// What arrives until the server closes or `timeout` passes; `closed` tells which.
    std::string receive(std::chrono::milliseconds timeout, bool* closed = nullptr) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  until - std::chrono::steady_clock::now())
                                                  .count());
            if (::poll(&p, 1, std::max(left, 1)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                ended = true;
            else
                got.append(buffer, static_cast<size_t>(n));
        }
        if (closed) *closed = ended;
        return got;
    }
    /// Reads until `text` has arrived (or the server closes, or `timeout` passes).
    std::string receiveUntil(const std::string& text, std::chrono::milliseconds timeout) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace devserver_test

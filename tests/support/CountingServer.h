// A TCP port on loopback that counts what reaches it: every connection and every byte, and never answers.
// A test that must send nothing points the client here and expects both counts to stay at zero. The
// accepting thread stops with the object.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace testing_support {

class CountingServer {
  public:
    CountingServer() {
        fd_ = listenOnLoopback(&port_);
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~CountingServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : clients_) ::close(c);
        if (fd_ >= 0) ::close(fd_);
    }
    CountingServer(const CountingServer&) = delete;
    CountingServer& operator=(const CountingServer&) = delete;

    bool ok() const { return port_ != 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }
    long bytes() const { return bytes_; }

  private:
    void run() {
        while (!stop_) {
            std::vector<pollfd> fds{{fd_, POLLIN, 0}};
            for (int c : clients_) fds.push_back({c, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    clients_.push_back(c);
                    ++connections_;
                }
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
                char buf[4096];
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    bytes_ += n;
                    continue;
                }
                ::close(fds[i].fd);  // the client hung up
                clients_.erase(std::find(clients_.begin(), clients_.end(), fds[i].fd));
            }
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<long> bytes_{0};
    std::vector<int> clients_;  // the accepting thread's own
};

}  // namespace testing_support

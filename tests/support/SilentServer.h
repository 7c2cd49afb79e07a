// A TCP port on loopback that takes connections and never answers: requests sent there stay in flight
// until the test cancels them, so a test answers each request itself, in the order it wants, and no
// transport failure races its answers.
#pragma once

#include <unistd.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace testing_support {

class SilentServer {
  public:
    SilentServer() { fd_ = listenOnLoopback(&port_); }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool ok() const { return port_ != 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support

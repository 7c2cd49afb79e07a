// A loopback HTTP server for the peers' downloads, with a few fixed routes and a count of requests:
//   /pic.png, /other.png   an 8 x 4 PNG
//   /slow.png              the same PNG after 300 ms
//   /text                  "patch list v1"
//   /missing               404
//   /broken                announces 4096 bytes, sends 100, then drops the connection
#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace bridge_test {

/// The 8 x 4 PNG the server hands out.
const std::string& testPng();

class PeerTestServer {
public:
    PeerTestServer();
    ~PeerTestServer();
    PeerTestServer(const PeerTestServer&) = delete;
    PeerTestServer& operator=(const PeerTestServer&) = delete;

    bool started() const { return port_ > 0; }
    std::string url(const std::string& path) const;
    /// Requests that reached `path` so far.
    int hits(const std::string& path) const;

private:
    void count(const std::string& path);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};

}  // namespace bridge_test

/*
 * Serves a few fixed HTTP routes on a loopback port from a background thread, so that a test can
 * download from them and then ask how often a path was requested. The constructor registers the
 * routes, binds a port, starts the listening thread and waits for it to run; the destructor stops
 * the server and joins that thread. Route handlers run on the server's threads while the test
 * reads the counts from its own, so both sides reach the counts under one mutex.
 */
#include "tests/bridge/PeerTestServer.h"

#include <chrono>

namespace bridge_test {

const std::string& testPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb3, 0xcd, 0x7e, 0xf0, 0x00,
        0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x1f, 0x66,
        0xa0, 0xbd, 0x02, 0x00, 0x70, 0xf4, 0x3f, 0xc1, 0x7e, 0x00, 0x28, 0x3e, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the data holds zero bytes: built from the pointer alone, the
    // string would end after eight bytes.
    static const std::string png(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return png;
}

PeerTestServer::PeerTestServer() {
    server_.set_keep_alive_timeout(1);
    auto png = [this](const httplib::Request& req, httplib::Response& res) {
        // Counted before the delay, so a slow request shows in hits() while its answer is still
        // pending.
        count(req.path);
        if (req.path == "/slow.png") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(testPng(), "image/png");
    };
    server_.Get("/pic.png", png);
    server_.Get("/other.png", png);
    server_.Get("/slow.png", png);
    server_.Get("/text", [this](const httplib::Request& req, httplib::Response& res) {
        count(req.path);
        res.set_content("patch list v1", "text/plain");
    });
    server_.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
        count(req.path);
        res.status = 404;
        res.set_content("no such file", "text/plain");
    });
    server_.Get("/broken", [this](const httplib::Request& req, httplib::Response& res) {
        count(req.path);
        res.set_content_provider(4096, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The provider is called again for the rest of the announced
                                     // 4096 bytes: the first call has offset 0 and writes 100, the
                                     // next has offset 100 and gives up.
                                     if (offset > 0) return false;  // drop the connection mid-body
                                     std::string part(100, 'x');
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    // Binding comes before the thread starts, so port_ is settled when the constructor returns; if
    // it fails, no thread is started and started() is false.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most 500 times 2 ms, about a second, for the listening loop to come up.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

PeerTestServer::~PeerTestServer() {
    server_.stop();
    // After a failed bind there is no thread, and joining one that is not joinable would throw.
    if (thread_.joinable()) thread_.join();
}

std::string PeerTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int PeerTestServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    // Looks up with find, since operator[] would insert an entry and cannot be used in a const
    // method.
    return it == hits_.end() ? 0 : it->second;
}

void PeerTestServer::count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++hits_[path];
}

}  // namespace bridge_test

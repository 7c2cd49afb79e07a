#include "server/DevServer.h"

#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "protocol/ZlibBuffer.h"
#include "server/SandboxSeed.h"

namespace devserver {
namespace {

bool makeDirectories(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) partial.push_back(path[i]);
    }
    return true;
}

bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

int64_t systemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

DevServer::DevServer() = default;

DevServer::~DevServer() { stop(); }

bool DevServer::start(const ServerOptions& options, std::string* error) {
    options_ = options;
    if (!options_.clock) options_.clock = systemSeconds;
    if (!options_.log) options_.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    if (options_.gameDataFile.empty())
        options_.gameDataFile = std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json";
    if (options_.sandboxFile.empty())
        options_.sandboxFile = std::string(BC_SOURCE_RESOURCES_DIR) + "/sandbox/friends.json";
    if (options_.dataDir.empty() || !makeDirectories(options_.dataDir)) {
        *error = "cannot create the data folder '" + options_.dataDir + "'";
        return false;
    }

    std::string document;
    if (!readFile(options_.gameDataFile, &document)) {
        *error = "cannot read the game data " + options_.gameDataFile;
        return false;
    }
    if (!rules_.load(document, error)) return false;
    if (!storage_.open(options_.dataDir + "/bubbleclimb.db", error)) return false;
    if (options_.sandboxFile != "-" &&
        seedSandboxFriends(options_.sandboxFile, rules_, storage_, options_.clock(), error) < 0)
        return false;
    if (options_.sandboxFile != "-") rules_.setSandboxGifts(readSandboxGifts(options_.sandboxFile));
    processor_ = std::make_unique<RequestProcessor>(rules_, storage_, options_.clock);

    if (options_.plainHttp) {
        http_ = std::make_unique<httplib::Server>();
    } else {
        if (!ensureCertificate(options_.dataDir, &cert_, error)) return false;
        http_ = std::make_unique<httplib::SSLServer>(cert_.certFile.c_str(), cert_.keyFile.c_str());
    }
    if (!http_->is_valid()) {
        *error = "the TLS certificate or key could not be loaded";
        return false;
    }
    const int threads = options_.threads > 0 ? options_.threads : 8;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_keep_alive_max_count(100000);
    http_->set_keep_alive_timeout(5);
    http_->set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ACK
    http_->set_payload_max_length(protocol::kBufferSize);

    http_->Post("/req/", [this](const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        RequestOutcome outcome;
        std::string body = processor_->handle(req.body, &outcome);
        res.set_content(std::move(body), "application/octet-stream");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char line[512];
        std::snprintf(line, sizeof line, "bubbleclimb-server: %s user=%s result=%s errCode=%d %.2f ms",
                      outcome.pt.empty() ? "-" : outcome.pt.substr(0, 64).c_str(),
                      outcome.userId.empty() ? "-" : outcome.userId.substr(0, 128).c_str(),
                      outcome.succ ? "ok" : "fail", outcome.errCode, ms);
        options_.log(line);
    });
    http_->Get("/status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("bubbleclimb-server ok\n", "text/plain");
    });

    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host.c_str())
                               : (http_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    return true;
}

void DevServer::wait() {
    if (thread_.joinable()) thread_.join();
}

void DevServer::stop() {
    requestStop();
    wait();
}

void DevServer::requestStop() {
    if (http_) http_->stop();
}

std::string DevServer::url() const {
    return std::string(options_.plainHttp ? "http://" : "https://") + options_.host + ":" + std::to_string(port_);
}

std::string DevServer::caFile() const { return options_.plainHttp ? std::string() : cert_.certFile; }

}  // namespace devserver

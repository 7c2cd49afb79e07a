#include "server/DevServer.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "protocol/KitSecrets.h"
#include "protocol/ZlibBuffer.h"
#include "server/LogText.h"
#include "server/SandboxProvider.h"
#include "server/SandboxSeed.h"
#include "server/StorageFactory.h"

namespace devserver {
namespace {

// Creates each leading part of the path in turn and accepts those that exist. The loop runs one
// step past the end so that the last part needs no trailing slash: "/a/b" makes "/a" at index 2
// and "/a/b" at index 4.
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

int64_t systemSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

DevServer::DevServer() = default;

DevServer::~DevServer() {
    stop();
}

bool DevServer::start(const ServerOptions& options, std::string* error) {
    options_ = options;
    if (!options_.clock) options_.clock = systemSeconds;
    if (!options_.log)
        options_.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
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
    storage_ = openStorage(options_.database, options_.dataDir, error);
    if (!storage_) return false;
    if (options_.sandboxFile != "-" &&
        seedSandboxFriends(options_.sandboxFile, rules_, *storage_, options_.clock(), error) < 0)
        return false;
    if (options_.sandboxFile != "-") {
        rules_.setSandboxGifts(readSandboxGifts(options_.sandboxFile));
        rules_.setSandboxFriends(readSandboxFriends(options_.sandboxFile));
    }
    if (options_.kitSecretsFile.empty()) options_.kitSecretsFile = options_.dataDir + "/" + protocol::kKitSecretsFile;
    protocol::KitSecrets& secrets = secrets_;
    if (!protocol::loadOrCreateKitSecrets(options_.kitSecretsFile, &secrets, error)) return false;
    tokens_ = std::make_unique<SignedTokenVerifier>(secrets.tokenSecret);
    trust_.tokens = tokens_.get();
    trust_.storeKey = secrets.storeKey;
    processor_ = std::make_unique<RequestProcessor>(rules_, *storage_, options_.clock, trust_);
    ResultCheckSettings results = options_.results;
    if (results.verifier.gameDataFile.empty()) results.verifier.gameDataFile = options_.gameDataFile;
    if (results.verifier.tempDir.empty()) results.verifier.tempDir = options_.dataDir;
    // Results being proven hold half the request workers at most; the other half serve everyone else.
    if (results.verifier.maxHolders <= 0)
        results.verifier.maxHolders = std::max(1, (options_.threads > 0 ? options_.threads : 8) / 2);
    results_ = std::make_unique<ResultVerification>(rules_, results, options_.log);
    processor_->setResultCheck([this](const Json::Value& data, const Account& me, bool* spent) {
        return results_->check(data, me, spent);
    });

    http_ = std::make_unique<HttpFront>();
    if (!options_.plainHttp) {
        if (!ensureCertificate(options_.dataDir, &cert_, error)) return false;
        if (!http_->useTls(cert_.certFile, cert_.keyFile, error)) return false;
    }
    port_ = http_->bind(options_.host, options_.port, error);
    if (port_ <= 0) return false;

    HttpLimits limits = options_.limits;
    limits.maxBody = protocol::kBufferSize;
    limits.workers = options_.threads > 0 ? options_.threads : 8;
    thread_ = std::thread([this, limits] {
        http_->run(
            limits, [this](const HttpRequest& request) { return answer(request); }, options_.log);
    });
    return true;
}

HttpAnswer DevServer::answer(const HttpRequest& request) {
    HttpAnswer answer;
    answer.contentType = "text/plain";
    if (request.path == "/status") {
        if (request.method != "GET") return HttpAnswer{405, "text/plain", "Method Not Allowed\n"};
        answer.body = "bubbleclimb-server ok\n";
        return answer;
    }
    if (isSandboxProviderPath(request.path))
        return sandboxProviderAnswer(request, rules_, SandboxKeys{secrets_.tokenSecret, secrets_.storeKey},
                                     options_.clock());
    if (request.path != "/req/") return HttpAnswer{404, "text/plain", "Not Found\n"};
    if (request.method != "POST") return HttpAnswer{405, "text/plain", "Method Not Allowed\n"};

    const auto started = std::chrono::steady_clock::now();
    RequestOutcome outcome;
    answer.contentType = "application/octet-stream";
    answer.body = processor_->handle(request.body, &outcome, request.connectionId);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.2f ms", ms);
    options_.log("bubbleclimb-server: " + logField(outcome.pt, 64) +
                 " user=" + logField(outcome.userId, 128) + " result=" + (outcome.succ ? "ok" : "fail") +
                 " errCode=" + std::to_string(outcome.errCode) + " " + time);
    return answer;
}

void DevServer::wait() {
    // The check makes a repeated call, or one after a failed start(), return at once.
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
    // An IPv6 address stands in brackets, or its colons would read as the port's.
    const bool ipv6 = options_.host.find(':') != std::string::npos && options_.host.front() != '[';
    return std::string(options_.plainHttp ? "http://" : "https://") +
           (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

std::string DevServer::caFile() const {
    return options_.plainHttp ? std::string() : cert_.certFile;
}

}  // namespace devserver

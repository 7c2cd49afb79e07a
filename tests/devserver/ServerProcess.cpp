#include "tests/devserver/ServerProcess.h"

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace devserver_test {

ServerProcess::ServerProcess(std::string dataDir, int port, std::string database, std::string sandbox)
    : dataDir_(std::move(dataDir)),
      port_(port),
      database_(std::move(database)),
      sandbox_(std::move(sandbox)) {}

bool ServerProcess::start() {
    const std::string port = std::to_string(port_);
    std::vector<const char*> args = {BC_DEVSERVER_BINARY, "--data-dir", dataDir_.c_str(), "--port",
                                     port.c_str(),        "--sandbox",  sandbox_.c_str()};
    if (verifier_.empty()) {
        // Most of these tests are about storage across processes: results go on the per-game bounds alone.
        args.push_back("--accept-unverified");
    } else {
        args.push_back("--verifier");
        args.push_back(verifier_.c_str());
    }
    if (!database_.empty()) {
        args.push_back("--db");
        args.push_back(database_.c_str());
    }
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        FILE* out = std::freopen(logFile().c_str(), "a", stderr);
        (void)out;
        ::execv(BC_DEVSERVER_BINARY, const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    // Ready when the status page answers over TLS with the server's own CA.
    for (int i = 0; i < 400; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;  // exited: it will not answer
            return false;
        }
        struct stat st {};
        if (::stat(caFile().c_str(), &st) != 0) continue;
        httplib::SSLClient probe("127.0.0.1", port_);
        probe.set_ca_cert_path(caFile().c_str());
        probe.enable_server_certificate_verification(true);
        auto res = probe.Get("/status");
        if (res && res->status == 200) return true;
    }
    return false;
}

void ServerProcess::kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace devserver_test

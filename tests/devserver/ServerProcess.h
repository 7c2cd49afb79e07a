// The server binary as a child process on a data folder (and optionally a shared --db), for the tests
// that kill it, restart it or run several of it on one database.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace devserver_test {

class ServerProcess {
  public:
    /// `database` as the binary's --db ("" for SQLite in `dataDir`); `sandbox` as its --sandbox ("-":
    /// no sandbox friends).
    ServerProcess(std::string dataDir, int port, std::string database = "", std::string sandbox = "-");
    ~ServerProcess() { kill(15); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    /// Plays results in verifier processes of `binary` instead of taking them on the per-game bounds.
    void verifyWith(std::string binary) { verifier_ = std::move(binary); }
    /// Starts the binary and waits until its status page answers over TLS; false when it never does.
    bool start();
    /// The process id while it runs (-1 otherwise).
    pid_t pid() const { return pid_; }
    /// Sends `signal` and reaps the process.
    void kill(int signal);
    std::string caFile() const { return dataDir_ + "/server-ca.pem"; }
    int port() const { return port_; }
    /// What the process wrote to stderr.
    std::string logFile() const { return dataDir_ + ".log"; }

  private:
    std::string dataDir_;
    int port_;
    std::string database_;
    std::string sandbox_;
    std::string verifier_;
    pid_t pid_ = -1;
};

}  // namespace devserver_test

// bubbleclimb-server --data-dir D --port P [--http] [--db postgresql://...]: the dev game server, on its
// embedded SQLite database or on a PostgreSQL database that several server processes share.
#include <signal.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "server/DevServer.h"
#include "server/ServerLog.h"

int main(int argc, char** argv) {
    devserver::ServerOptions options;
    options.dataDir = "bubbleclimb-server-data";
    CLI::App app{"bubbleclimb-server: the dev game server (HTTPS, POST /req/, SQLite or PostgreSQL)"};
    app.add_option("--data-dir", options.dataDir, "Folder of the database, certificate and key");
    app.add_option(
        "--db", options.database,
        "PostgreSQL URI (postgresql://user@host:port/db) shared by server processes; default: SQLite "
        "in the data folder");
    app.add_option("--port", options.port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_flag("--http", options.plainHttp, "Serve plain HTTP instead of HTTPS");
    app.add_option("--host", options.host, "Address to listen on");
    app.add_option("--gamedata", options.gameDataFile, "Game data document to serve and to decide by");
    app.add_option("--sandbox", options.sandboxFile, "Sandbox friends to seed as accounts ('-' for none)");
    app.add_option("--kit-secrets", options.kitSecretsFile,
                   "Secrets shared with the social kit and the store (default: made in the data folder)");
    app.add_option("--threads", options.threads,
                   "Threads that run requests (default: one per core on SQLite, two on PostgreSQL)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--max-connections-per-peer", options.limits.maxConnectionsPerPeer,
                   "Open connections allowed from one address")
        ->check(CLI::Range(1, 100000));
    app.add_option("--verifier", options.results.verifier.binary,
                   "The game host binary that verifies each result's replay (bubbleclimb)");
    app.add_flag("--accept-unverified", options.results.acceptUnverified,
                 "Take a result without a replay on the per-game bounds alone");
    app.add_option("--verifier-workers", options.results.verifier.workers,
                   "Verifier processes at once (default and most: half the cores)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--verifier-time-limit", options.results.verifier.timeLimitSeconds,
                   "Seconds one verification may take before it is killed and the result refused")
        ->check(CLI::Range(0.1, 600.0));
    std::string logLevel = "info", logFile;
    app.add_option("--log-level", logLevel,
                   "The lowest level logged: debug, info, warn, error (default info)")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    app.add_option("--log-file", logFile, "Append the log to this file as well");
    CLI11_PARSE(app, argc, argv);
    using devserver::ServerLogLevel;
    std::string logError;
    if (!devserver::startServerLog(logLevel, logFile, &logError)) {
        std::fprintf(stderr, "bubbleclimb-server: %s\n", logError.c_str());
        return 2;
    }
    options.log = [](const std::string& line) { devserver::serverLogLine(ServerLogLevel::Info, line); };

    // SIGINT and SIGTERM end the server cleanly: a thread waits for them, every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server;
    std::string error;
    if (!server.start(options, &error)) {
        devserver::serverLogLine(ServerLogLevel::Error, "bubbleclimb-server: " + error);
        return 1;
    }
    devserver::serverNote(ServerLogLevel::Info, "bubbleclimb-server: listening on " + server.url());
    if (!server.caFile().empty())
        devserver::serverNote(ServerLogLevel::Info, "bubbleclimb-server: CA file " + server.caFile());
    devserver::serverNote(ServerLogLevel::Info, "bubbleclimb-server: schema version " +
                                                    std::to_string(server.storage().schemaVersion()));

    std::atomic<int> stopSignal{0};
    std::thread waiter([&server, &stopSignal, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopSignal = signal;
        server.requestStop();
    });
    server.wait();
    // The server stopped by itself: wake the waiter.
    const bool bySignal = stopSignal != 0;
    kill(getpid(), SIGTERM);
    waiter.join();
    devserver::serverNote(ServerLogLevel::Info,
                          bySignal ? std::string("bubbleclimb-server: stopped on ") + strsignal(stopSignal)
                                   : std::string("bubbleclimb-server: stopped"));
    return 0;
}

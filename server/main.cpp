// bubbleclimb-server --data-dir D --port P [--http] [--db postgresql://...] [--config FILE]: the dev game
// server, on its embedded SQLite database or on a PostgreSQL database that several server processes share.
// Every flag may also be set in a settings file (server/ServerConfigFile.h); flags win over the file.
#include <signal.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "server/DevServer.h"
#include "server/ServerConfigFile.h"
#include "server/ServerLog.h"

namespace {

constexpr const char* kDescription =
    "bubbleclimb-server " BC_VERSION ": the dev game server (HTTPS, POST /req/, SQLite or PostgreSQL)";

// Where the log goes and how much of it: settings of the program rather than of the server object.
struct LogSettings {
    std::string level = "info";
    std::string file;
};

// Every setting of a running server, bound to `o` and `log`. Defaults are their values when this is
// called, and --help shows them.
void defineSettings(CLI::App& app, devserver::ServerOptions& o, LogSettings& log) {
    app.option_defaults()->always_capture_default();
    app.add_option("--data-dir", o.dataDir, "Folder of the database, certificate and key");
    app.add_option(
        "--db", o.database,
        "PostgreSQL URI (postgresql://user@host:port/db) shared by server processes; empty: SQLite "
        "in the data folder");
    app.add_option("--port", o.port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_flag("--http", o.plainHttp, "Serve plain HTTP instead of HTTPS")
        ->default_str(o.plainHttp ? "true" : "false");
    app.add_option("--host", o.host, "Address to listen on");
    app.add_option("--gamedata", o.gameDataFile,
                   "Game data document to serve and to decide by (empty: the shipped one)");
    app.add_option("--sandbox", o.sandboxFile,
                   "Sandbox friends to seed as accounts ('-' for none; empty: the shipped ones)");
    app.add_option("--kit-secrets", o.kitSecretsFile,
                   "Secrets shared with the social kit and the store (empty: made in the data folder)");
    app.add_option("--threads", o.threads,
                   "Threads that run requests (0: one per core on SQLite, two per core on PostgreSQL)")
        ->check(CLI::Range(0, 1024));
    app.add_option("--max-connections", o.limits.maxConnections, "Open connections allowed in all")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-connections-per-peer", o.limits.maxConnectionsPerPeer,
                   "Open connections allowed from one client address (players behind one carrier or "
                   "office address share it)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--proxy-protocol-from", o.limits.proxyProtocolFrom,
                   "Addresses of trusted load balancers: a connection from one of them must open with a "
                   "PROXY protocol header (v1 or v2), and the client it names is the peer for the limits "
                   "and the log; any other connection is its own peer")
        ->delimiter(',');
    app.add_option("--verifier", o.results.verifier.binary,
                   "The game host binary that verifies each result's replay (bubbleclimb)");
    app.add_flag("--accept-unverified", o.results.acceptUnverified,
                 "Take a result without a replay on the per-game bounds alone")
        ->default_str(o.results.acceptUnverified ? "true" : "false");
    app.add_option("--verifier-workers", o.results.verifier.workers,
                   "Verifier processes at once (0: half the cores, also the most)")
        ->check(CLI::Range(0, 1024));
    app.add_option("--verifier-time-limit", o.results.verifier.timeLimitSeconds,
                   "Seconds one verification may take before it is killed and the result refused")
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--log-level", log.level, "The lowest level logged: debug, info, warn, error")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    app.add_option("--log-file", log.file, "Append the log to this file as well (empty: none)");
}

// The settings in effect, as a settings file that reads back to the same: a fresh app bound to `o`
// captures o's values as its defaults.
std::string settingsFileText(devserver::ServerOptions o, LogSettings log) {
    CLI::App app;
    defineSettings(app, o, log);
    std::string text = "[server]\n";
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_lnames().empty() || option->get_lnames().front() == "help") continue;
        std::string value = option->get_default_str();
        const bool list = option->get_expected_max() > 1;
        if (list && value.size() >= 2 && value.front() == '[' && value.back() == ']')
            value = value.substr(1, value.size() - 2);
        const bool quoted = option->get_expected_max() != 0 &&
                            (list || option->get_type_name().find("TEXT") != std::string::npos);
        text += option->get_lnames().front() + " = " + (quoted ? "\"" + value + "\"" : value) + "\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::ServerOptions options;
    options.dataDir = "bubbleclimb-server-data";

    // First the command line alone: --help, --version, and where the settings file is.
    LogSettings log;
    std::string configFile;
    bool printConfig = false;
    {
        devserver::ServerOptions defaults = options;
        LogSettings logDefaults = log;
        CLI::App app{kDescription};
        defineSettings(app, defaults, logDefaults);
        app.set_version_flag("--version", std::string("bubbleclimb-server ") + BC_VERSION);
        app.add_option("--config", configFile, "Settings file (INI or TOML: name = value, as the flags)");
        app.add_flag("--print-config", printConfig,
                     "Print the settings in effect as a settings file and exit");
        CLI11_PARSE(app, argc, argv);
    }
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bubbleclimb-server: cannot read the settings file %s\n",
                         configFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<devserver::ConfigEntry> entries;
        std::string error;
        const auto define = [&options, &log](CLI::App& app) { defineSettings(app, options, log); };
        if (!devserver::readConfigEntries(text.str(), configFile, &entries, &error) ||
            !devserver::applyConfigEntries(entries, configFile, define, &error)) {
            std::fprintf(stderr, "bubbleclimb-server: %s\n", error.c_str());
            return 2;
        }
    }
    {
        // Then the command line again, over the file's values.
        CLI::App app{kDescription};
        defineSettings(app, options, log);
        app.add_option("--config", configFile);
        app.add_flag("--print-config", printConfig);
        CLI11_PARSE(app, argc, argv);
        if (printConfig) {
            std::printf("%s", settingsFileText(options, log).c_str());
            return 0;
        }
    }
    using devserver::ServerLogLevel;
    std::string logError;
    if (!devserver::startServerLog(log.level, log.file, &logError)) {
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
    devserver::serverNote(ServerLogLevel::Info, "bubbleclimb-server: game data " + server.gameDataFile());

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

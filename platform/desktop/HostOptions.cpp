#include "platform/desktop/HostOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/base/Log.h"

namespace host {

ParseResult parseHostOptions(int argc, char** argv) {
    ParseResult result;
    HostOptions& o = result.options;
    CLI::App app{"bubbleclimb: the timed, floor-climbing bubble shooter (desktop host)"};
    app.add_flag("--headless", o.headless, "Render offscreen without a window (automatic when there is no display)");
    app.add_option("--frames", o.frames, "Stop after N frames (headless runs step exactly 1/60 s per frame)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--data-dir", o.dataDir, "Folder for the player's local data");
    app.add_option("--lang", o.language, "Language code that overrides the system language")
        ->check(CLI::IsMember({"en", "ko"}));
    app.set_version_flag("--version", std::string("bubbleclimb ") + BC_VERSION, "Print the version and exit");
    uint32_t seed = 0;
    CLI::Option* seedOption = app.add_option("--seed", seed, "Fix the random generators so a run repeats exactly");
    app.add_flag("--gallery", o.gallery, "Show the engine gallery (a visual check of the renderer)");
    app.add_option("--script", o.script, "Drive the game from an automation script; exit 0 when it passes");
    app.add_option("--resources", o.resourceDirs, "Extra resource folder, searched first (repeatable)");
    CLI::Option* widthOption =
        app.add_option("--window-width", o.windowWidth, "Initial window width in pixels")->check(CLI::Range(64, 8192));
    CLI::Option* heightOption =
        app.add_option("--window-height", o.windowHeight, "Initial window height in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--peers-jar", o.peersJar, "The Java peers' jar (default: found near the executable)");
    app.add_option("--server", o.serverUrl, "Game server address, e.g. https://127.0.0.1:8443");
    app.add_option("--ca", o.caFile, "CA file (PEM) that trusts the game server's certificate");
    // Taken and ignored, so that older scripts still start the game: the keys now stay with the server.
    app.add_option("--kit-secrets", o.kitSecrets, "Ignored: tokens and receipts are signed by the game server");
    app.add_flag("--autoplay", o.autoplay, "A bot plays a whole game and prints its score, floor and gold");
    app.add_option("--replay", o.replayFile, "Play a recorded game again and print its score, floor and gold");
    app.add_flag("--verify", o.verify,
                 "With --replay: run headless without drawing; exit 0 only when the figures match the recording");
    app.add_option("--game-data", o.gameDataFile, "With --replay: the game data document the game was played on");
    app.add_option("--log-level", o.logLevel, "The lowest level logged (default info)")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    app.add_option("--log-file", o.logFile, "Append the log to this file as well as to stderr");
    bool checkOnly = false;
    app.add_flag("--check-args", checkOnly,
                 "Only check the command line: exit 0 when it is valid, 2 when not");
    if (argc > 0 && argv[0]) o.argv0 = argv[0];
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the version are answers (0); any other fault is a usage error, as a tool's exit 2.
        const int printed = app.exit(e);
        result.exitCode = printed == 0 ? 0 : kUsageError;
        return result;
    }
    if (seedOption->count() > 0) o.seed = seed;
    o.windowSizeGiven = widthOption->count() > 0 || heightOption->count() > 0;
    if (o.verify && o.replayFile.empty()) {
        std::fprintf(stderr, "--verify needs --replay FILE\n");
        result.exitCode = kUsageError;
    }
    if (checkOnly && !result.exitCode) result.exitCode = 0;
    return result;
}

bool startLogging(const HostOptions& options) {
    eng::LogLevel level = eng::LogLevel::Info;
    eng::parseLogLevel(options.logLevel, &level);  // the parser checked the name
    eng::setLogLevel(level);
    if (options.logFile.empty()) return true;
    std::string error;
    if (eng::setLogFile(options.logFile, &error)) return true;
    std::fprintf(stderr, "bubbleclimb: the log file %s cannot be opened: %s\n", options.logFile.c_str(),
                 error.c_str());
    return false;
}

}  // namespace host

// The desktop host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;          // render offscreen; forced when there is no display
    int frames = 0;                 // stop after this many frames (0: run until the window closes)
    std::string screenshot;         // write the last frame as a PNG here
    std::string dataDir;            // the data folder (user defaults, peer files); default: XDG data home
    std::string language;           // overrides the system language ("ko", "en")
    std::optional<uint32_t> seed;   // fixes the random generators so a headless run repeats
    bool gallery = false;           // show the engine gallery instead of the game
    std::string script;             // automation script (see Automation.h); the run ends with it
    std::vector<std::string> resourceDirs;  // extra resource roots, searched before the built-in ones
    int windowWidth = 640;
    int windowHeight = 960;
    bool windowSizeGiven = false;   // a size on the command line wins over the one the window remembers
    std::string peersJar;           // the Java peers' jar; default: found near the executable
    std::string serverUrl;          // the game server ("https://host:port"); default: the built-in address
    std::string caFile;             // PEM file of the CA that trusts the game server (the dev server's own)
    std::string kitSecrets;         // ignored: the game server's provider signs tokens and receipts
    bool autoplay = false;          // a bot plays a whole game and the run ends with its result
    std::string argv0;              // the program name, to find the jar when /proc/self/exe is unreadable
    std::string replayFile;         // play this recorded game again and print its figures
    bool verify = false;            // with replayFile: headless, undrawn, exit 0 only when every figure matches
    std::string gameDataFile;       // with replayFile: the game data document (default: the shipped one)
    std::string logLevel = "info";  // the lowest level logged: debug, info, warn, error
    std::string logFile;            // log lines are appended here too
};

/// The exit code of a wrong command line (an unknown flag, a bad value, a missing argument).
inline constexpr int kUsageError = 2;

/// Parses argv. Answers the options, or an exit code when the program should stop: 0 after --help or
/// --version, kUsageError after a usage error (the fault and a pointer to --help on stderr).
struct ParseResult {
    HostOptions options;
    std::optional<int> exitCode;
};
ParseResult parseHostOptions(int argc, char** argv);

/// Sets the log's level and file from the options; false (with a message on stderr) when the file
/// cannot be opened.
bool startLogging(const HostOptions& options);

}  // namespace host

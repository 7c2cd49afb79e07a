// bubbleclimb: the desktop host of the game.
#include "platform/desktop/Host.h"
#include "platform/desktop/HostOptions.h"
#include "platform/desktop/ReplayRun.h"

int main(int argc, char** argv) {
    host::ParseResult parsed = host::parseHostOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    if (!host::startLogging(parsed.options)) return 1;
    if (!parsed.options.replayFile.empty()) return host::runReplay(parsed.options);
    host::Host app(parsed.options);
    return app.run();
}

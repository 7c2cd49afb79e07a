// bubbleclimb: the desktop host of the game.
#include "platform/desktop/Host.h"
#include "platform/desktop/HostOptions.h"

int main(int argc, char** argv) {
    host::ParseResult parsed = host::parseHostOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    host::Host app(parsed.options);
    return app.run();
}

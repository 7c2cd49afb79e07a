// Replays from outside: a verifier reads every result's replay from the network, and the host reads
// any file it is given. The input is tried as compressed replay bytes and as the replay's JSON; whatever
// reads must write and read back to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Json.h"
#include "protocol/GameReplay.h"

namespace {

bool sameReplay(const protocol::GameReplay& a, const protocol::GameReplay& b) {
    return protocol::gameReplayToJson(a) == protocol::gameReplayToJson(b);
}

void roundTrip(const protocol::GameReplay& replay) {
    std::string bytes;
    if (!protocol::writeGameReplay(replay, &bytes)) abort();
    protocol::GameReplay again;
    std::string error;
    // The defaults are the widest bounds the reader knows, so what was read must read again.
    if (!protocol::readGameReplay(bytes, &again, &error) || !sameReplay(replay, again)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    protocol::GameReplay replay;
    std::string error;
    if (protocol::readGameReplay(input, &replay, &error)) roundTrip(replay);

    Json::Value root;
    if (eng::parseJson(input, root)) {
        protocol::GameReplay fromJson;
        if (protocol::gameReplayFromJson(root, &fromJson, &error)) roundTrip(fromJson);
    }
    return 0;
}

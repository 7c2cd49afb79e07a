// Fuzz target for the dev server's request path: bytes in as a POST body, a response frame out, on a
// real SQLite store with the shipped game data. Each input is tried twice: as the raw body (broken
// zlib, bombs) and as envelope text compressed the way a client sends it (so the envelope reader and
// the request rules see the bytes too). Nothing may crash, throw or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/ZlibBuffer.h"
#include "server/GameRules.h"
#include "server/RequestProcessor.h"
#include "server/SqliteStorage.h"

namespace {

struct Server {
    devserver::GameRules rules;
    devserver::SqliteStorage storage;
    std::unique_ptr<devserver::RequestProcessor> processor;

    Server() {
        std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!rules.load(text.str(), &error)) std::abort();
        char dir[] = "/tmp/fuzz_devserver_XXXXXX";
        if (!mkdtemp(dir) || !storage.open(std::string(dir) + "/accounts.db", &error)) std::abort();
        processor = std::make_unique<devserver::RequestProcessor>(rules, storage, [] { return int64_t(1767225600); });
    }
};

Server& server() {
    static Server s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    devserver::RequestOutcome outcome;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    server().processor->handle(raw, &outcome);

    std::vector<unsigned char> packed(size + size / 100 + 64);
    size_t packedSize = packed.size();
    if (protocol::ezcompress(packed.data(), &packedSize, data, size) == 0) {
        server().processor->handle(std::string(reinterpret_cast<const char*>(packed.data()), packedSize), &outcome);
    }
    return 0;
}

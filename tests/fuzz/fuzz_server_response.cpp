// Fuzz target for what the game server sends back: the body goes through the client's whole completion
// path (inflate, frame parse, pre-dispatch into the player state, dispatch to a handler). The first byte
// picks the form of the rest: odd = a JSON text that is deflated first (so mutations reach the parser
// and the pre-dispatch step), even = the raw body bytes. Nothing may crash or throw, and every body must
// end in exactly one dispatch.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/base/Log.h"

namespace {

struct CountingHandler : ServerRequestHandler {
    int calls = 0;
    void onServerResponse(std::string, bool, int, Json::Value) override { ++calls; }
};

std::string deflateText(const uint8_t* data, size_t size) {
    uLongf bound = compressBound(size);
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &bound, data, size, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CountingHandler* handler = [] {
        eng::setLogLevel(eng::LogLevel::Error);
        auto* h = new CountingHandler();
        ServerRequest::Inst()->addHandler(h);
        return h;
    }();
    if (size == 0) return 0;
    eng::HttpResponse response;
    response.status = 200;
    response.body = (data[0] & 1) ? deflateText(data + 1, size - 1)
                                  : std::string(reinterpret_cast<const char*>(data + 1), size - 1);

    const int before = handler->calls;
    ServerRequest::Inst()->onHttpRequestCompleted(response,
                                                  ServerRequest::SentRequest{"myInfo", Json::Value()});
    if (handler->calls != before + 1) std::abort();
    // Keep the profile from growing across inputs.
    MyUserInfo::clearAll();
    return 0;
}

// The server client's own cost per exchange, as a share of one 1/60 s frame:
//  - building and deflating a "resultGame" request (the real request function; the HTTP client is shut
//    down so nothing leaves the process);
//  - inflating, parsing and dispatching a "settingData" response that carries the shipped game data
//    document, against bare zlib inflate + jsoncpp parse of the same bytes (layer_ratio = ours / bare).
#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "protocol/Envelope.h"
#include "protocol/ZlibBuffer.h"

namespace {

// One 1/60 s frame, the unit behind every frame_share here: a mean of 100 microseconds gives
// 0.0001 / (1/60) = 0.006.
constexpr double kFrameSeconds = 1.0 / 60;
// Mean seconds of the bare inflate and parse, left by BM_SettingDataBareInflateAndParse for the
// dispatch benchmark to divide by. It stays 0 when the bare benchmark has not run, for example
// when it is filtered out.
double gBareSeconds = 0;

// Wraps the game data document as one JSON string inside a response frame and deflates it. Both
// settingData benchmarks call this, so they work on the same bytes.
std::string settingDataBody() {
    std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    protocol::CompactJsonWriter writer;
    std::string frame =
        writer.write(protocol::makeResponseFrame("settingData", true, 1, Json::Value(text.str())));
    // compressBound gives the worst-case length, so compress2 cannot run out of room. size goes in
    // as the capacity and comes back as the real length, to which the body is then cut.
    uLongf size = compressBound(frame.size());
    std::string body(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&body[0]), &size, reinterpret_cast<const Bytef*>(frame.data()),
              frame.size(), Z_DEFAULT_COMPRESSION);
    body.resize(size);
    return body;
}

// Reads the document out of the data, as the title screen does.
struct DocumentReader : ServerRequestHandler {
    // Adds up over all passes; a total of 0 at the end means that no document text arrived.
    size_t bytes = 0;
    void onServerResponse(std::string, bool succ, int, Json::Value data) override {
        if (succ && data.isString()) bytes += data.asString().size();
    }
};

void BM_ResultGameBuildAndDeflate(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    eng::HttpClient::instance().shutdown();
    ServerRequest* client = ServerRequest::Inst();
    double seconds = 0;
    int i = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        // The first argument changes on each pass, so the requests are not identical.
        client->reqResultGame(123456 + i, 780, 95, 7, 3);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++i;
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void BM_SettingDataBareInflateAndParse(benchmark::State& state) {
    const std::string body = settingDataBody();
    std::vector<unsigned char> buffer(protocol::kBufferSize);
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    double seconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        // uncompress takes the capacity in size and replaces it with the inflated length, which
        // then marks the end of the text for the parser; the buffer is not zero-terminated.
        uLongf size = buffer.size();
        uncompress(buffer.data(), &size, reinterpret_cast<const Bytef*>(body.data()), body.size());
        Json::Value root;
        const char* text = reinterpret_cast<const char*>(buffer.data());
        reader->parse(text, text + size, &root, nullptr);
        // Keeps the compiler from dropping a parse whose result is otherwise unused.
        benchmark::DoNotOptimize(root);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    gBareSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["frame_share"] = gBareSeconds / kFrameSeconds;
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void BM_SettingDataInflateParseDispatch(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    eng::HttpResponse response;
    response.status = 200;
    response.body = settingDataBody();
    DocumentReader reader;
    ServerRequest* client = ServerRequest::Inst();
    // The reader lives on this function's stack, so it has to be taken off the shared client again
    // before the function returns.
    client->addHandler(&reader);
    const ServerRequest::SentRequest sent{"settingData", Json::Value()};
    double seconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        // Hands the finished response straight to the completion callback, so no network time is
        // measured.
        client->onHttpRequestCompleted(response, sent);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    client->deleteHandler(&reader);
    const double ours = seconds / static_cast<double>(state.iterations());
    state.counters["frame_share"] = ours / kFrameSeconds;
    // With 2 ms bare and 3 ms here the ratio is 1.5; without a bare mean the counter is left out
    // rather than divided by zero.
    if (gBareSeconds > 0) state.counters["layer_ratio"] = ours / gBareSeconds;
    if (reader.bytes == 0) state.SkipWithError("the document never reached the handler");
}

}  // namespace

BENCHMARK(BM_ResultGameBuildAndDeflate)->Unit(benchmark::kMicrosecond);
// Registered ahead of the dispatch benchmark because benchmarks run in registration order by
// default and that one reads gBareSeconds.
BENCHMARK(BM_SettingDataBareInflateAndParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingDataInflateParseDispatch)->Unit(benchmark::kMicrosecond);

// The dev server's HTTP framing: request heads, lengths and chunked bodies from any client, fed in
// pieces of every size. The reader must never take more than the cap into a body, never consume bytes
// it was not given, and always end in a request, a refusal with a status, or a wish for more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "server/HttpRequestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kCap = 4096;  // small, so that inputs reach it
    // The first byte picks the piece size, as the network would cut the stream.
    const size_t piece = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    devserver::HttpRequestReader reader(kCap, 1024);
    while (left > 0) {
        const size_t offered = left < piece ? left : piece;
        size_t used = 0;
        const auto state = reader.feed(bytes, offered, &used);
        if (used > offered) std::abort();
        bytes += used;
        left -= used;
        if (state == devserver::HttpRequestReader::State::failed) {
            const int status = reader.status();
            if (status != 400 && status != 413 && status != 417 && status != 431 && status != 501)
                std::abort();
            break;
        }
        if (state == devserver::HttpRequestReader::State::complete) {
            if (reader.request().body.size() > kCap) std::abort();
            reader.reset();  // the next request on the same connection
            continue;
        }
        if (state == devserver::HttpRequestReader::State::needMore && used < offered) std::abort();
    }
    return 0;
}

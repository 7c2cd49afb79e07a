#include "protocol/ZlibBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace protocol {
namespace {

constexpr size_t kScratchSize = 16384;

// Feeds at most UINT_MAX input bytes at a time: z_stream counts in uInt.
void feedInput(z_stream& zs, const unsigned char*& src, size_t& left) {
    if (zs.avail_in != 0 || left == 0) return;
    size_t n = std::min<size_t>(left, UINT_MAX);
    zs.next_in = const_cast<Bytef*>(src);
    zs.avail_in = static_cast<uInt>(n);
    src += n;
    left -= n;
}

// One stream per thread and direction, reset between calls: initialising a deflate stream allocates and
// clears its whole window, which costs more than compressing a small request.
struct DeflateStream {
    z_stream zs{};
    bool ok = false;
    DeflateStream() { ok = deflateInit(&zs, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~DeflateStream() {
        if (ok) deflateEnd(&zs);
    }
};
struct InflateStream {
    z_stream zs{};
    bool ok = false;
    InflateStream() { ok = inflateInit(&zs) == Z_OK; }
    ~InflateStream() {
        if (ok) inflateEnd(&zs);
    }
};

}  // namespace

int ezcompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen) {
    thread_local DeflateStream stream;
    if (!stream.ok) return Z_MEM_ERROR;
    z_stream& zs = stream.zs;
    deflateReset(&zs);
    zs.avail_in = 0;  // a reset keeps the input of the last call
    int rc;
    const size_t capacity = *destLen;
    size_t produced = 0;
    unsigned char scratch[kScratchSize];
    size_t left = srcLen;
    for (;;) {
        feedInput(zs, src, left);
        // Into the caller's buffer while it has room, then into scratch only to count the needed length.
        bool intoDest = produced < capacity;
        size_t room = intoDest ? std::min<size_t>(capacity - produced, UINT_MAX) : kScratchSize;
        zs.next_out = intoDest ? dest + produced : scratch;
        zs.avail_out = static_cast<uInt>(room);
        rc = deflate(&zs, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return rc;
    }
    *destLen = produced;
    return produced <= capacity ? Z_OK : Z_BUF_ERROR;
}

int ezuncompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen) {
    thread_local InflateStream stream;
    if (!stream.ok) return Z_MEM_ERROR;
    z_stream& zs = stream.zs;
    inflateReset(&zs);
    zs.avail_in = 0;
    int rc;
    const size_t capacity = *destLen;
    size_t produced = 0;
    unsigned char scratch[kScratchSize];
    size_t left = srcLen;
    int result = Z_OK;
    for (;;) {
        feedInput(zs, src, left);
        bool intoDest = produced < capacity;
        size_t room = intoDest ? std::min<size_t>(capacity - produced, UINT_MAX) : kScratchSize;
        zs.next_out = intoDest ? dest + produced : scratch;
        zs.avail_out = static_cast<uInt>(room);
        uInt inBefore = zs.avail_in;
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t made = room - zs.avail_out;
        produced += made;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            result = rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
            break;
        }
        // No progress with all input consumed: the stream ends early (truncated).
        if (made == 0 && zs.avail_in == 0 && left == 0 && inBefore == 0) {
            result = Z_DATA_ERROR;
            break;
        }
        if (produced > capacity && produced >= kInflateCountCap) {
            produced = kInflateCountCap;
            break;
        }
    }
    if (result != Z_OK) return result;
    *destLen = produced;
    return produced <= capacity ? Z_OK : Z_BUF_ERROR;
}

}  // namespace protocol

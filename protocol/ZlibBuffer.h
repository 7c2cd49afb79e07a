// One-shot zlib deflate and inflate into a caller's buffer. The length argument holds the capacity on
// entry and the produced length on return. Results: 0 (Z_OK) when the output fit; Z_BUF_ERROR (-5) when
// it did not, with the length set to the length that would have been needed; any other zlib error as zlib
// gives it (Z_DATA_ERROR, -3, for a corrupt or truncated stream and for one that needs a dictionary).
#pragma once

#include <cstddef>

namespace protocol {

/// Size of the shared request and response buffers.
inline constexpr size_t kBufferSize = 262144;
/// How far ezuncompress keeps counting an output that does not fit. A stream that inflates past this is
/// treated as hostile (a decompression bomb): counting stops and the length reports this cap.
inline constexpr size_t kInflateCountCap = 16 * kBufferSize;

/// Deflate (RFC 1950 framing, default level).
int ezcompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen);
/// Inflate one zlib stream; bytes after the stream's end are ignored.
int ezuncompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen);

}  // namespace protocol

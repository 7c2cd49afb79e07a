// Standard base64 (RFC 4648, with padding), for binary blobs inside JSON members. Pure, any thread.
#pragma once

#include <string>

namespace protocol {

std::string base64Encode(const std::string& bytes);
/// False on any character outside the alphabet, misplaced padding or a length that is not a multiple
/// of four; `bytes` is then unspecified.
bool base64Decode(const std::string& text, std::string* bytes);

}  // namespace protocol

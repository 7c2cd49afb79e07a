// Account credentials: random keys issued at registration, and the digest under which the private key is
// stored and looked up (the key itself never reaches the database or a log).
#pragma once

#include <string>

namespace devserver {

/// `bytes` random bytes from the OpenSSL generator, as lower-case hex; "" when the generator fails.
std::string randomHex(int bytes);
/// SHA-256 of `text`, as lower-case hex.
std::string sha256Hex(const std::string& text);

}  // namespace devserver

/*
 * Makes random keys and SHA-256 digests through OpenSSL and spells both in hex with one helper. If
 * either OpenSSL call fails the result is an empty string, so callers must check for it before
 * they use the value.
 */
#include "server/KeyMaker.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace devserver {
namespace {

std::string toHex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xAF becomes "af".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

}  // namespace

std::string randomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) return std::string();
    return toHex(buffer.data(), buffer.size());
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) return std::string();
    return toHex(digest, size);
}

}  // namespace devserver

#include "protocol/KitSignature.h"

#include <json/value.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "protocol/Envelope.h"

namespace protocol {
namespace {

constexpr const char* kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* kIssuer = "bubbleclimb-social-sandbox";
// The header every token carries; a token naming another algorithm is refused, never tried.
constexpr const char* kHeader = "{\"alg\":\"HS256\",\"typ\":\"JWT\"}";

std::string encode(const std::string& bytes, const char* alphabet) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
    }
    return out;
}

bool decode(const std::string& text, const char* alphabet, std::string* out) {
    if (text.size() % 4 == 1) return false;
    int table[256];
    for (int& t : table) t = -1;
    for (int k = 0; k < 64; ++k) table[static_cast<unsigned char>(alphabet[k])] = k;
    std::string bytes;
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        const int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    // Leftover bits must be zero, so every token has exactly one spelling.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return false;
    *out = std::move(bytes);
    return true;
}

bool readClaims(const std::string& text, Json::Value* claims) {
    return parseJson(text.data(), text.size(), claims, 8) && claims->isObject();
}

}  // namespace

std::string hmacSha256(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size))
        return std::string();
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool sameBytes(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string base64UrlEncode(const std::string& bytes) {
    return encode(bytes, kUrlSafe);
}
bool base64UrlDecode(const std::string& text, std::string* out) {
    return decode(text, kUrlSafe, out);
}

std::string issueAccessToken(const std::string& key, const std::string& userId, int64_t issuedAt,
                             int64_t lifetimeSeconds) {
    Json::Value claims(Json::objectValue);
    claims["sub"] = userId;
    claims["iat"] = Json::Int64(issuedAt);
    claims["exp"] = Json::Int64(issuedAt + lifetimeSeconds);
    claims["iss"] = kIssuer;
    CompactJsonWriter writer;
    const std::string signedPart = base64UrlEncode(kHeader) + "." + base64UrlEncode(writer.write(claims));
    const std::string mac = hmacSha256(key, signedPart);
    if (mac.empty()) return std::string();
    return signedPart + "." + base64UrlEncode(mac);
}

TokenCheck checkAccessToken(const std::string& key, const std::string& token, const std::string& userId,
                            int64_t now, int64_t maxLifetime) {
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return TokenCheck::Malformed;
    std::string header, claimsText, mac;
    if (!base64UrlDecode(token.substr(0, first), &header) ||
        !base64UrlDecode(token.substr(first + 1, second - first - 1), &claimsText) ||
        !base64UrlDecode(token.substr(second + 1), &mac) || header != kHeader)
        return TokenCheck::Malformed;
    const std::string expected = hmacSha256(key, token.substr(0, second));
    if (expected.empty() || !sameBytes(expected, mac)) return TokenCheck::BadSignature;
    Json::Value claims;
    if (!readClaims(claimsText, &claims)) return TokenCheck::Malformed;
    const Json::Value& sub = claims["sub"];
    const Json::Value& exp = claims["exp"];
    const Json::Value& iat = claims["iat"];
    if (!sub.isString() || !exp.isInt64() || !iat.isInt64() || iat.asInt64() < 0)
        return TokenCheck::Malformed;
    if (sub.asString() != userId) return TokenCheck::WrongSubject;
    if (exp.asInt64() <= now) return TokenCheck::Expired;
    constexpr int64_t kClockDrift = 60;
    if (iat.asInt64() > now + kClockDrift || exp.asInt64() - iat.asInt64() > maxLifetime ||
        exp.asInt64() > now + maxLifetime)
        return TokenCheck::TooLong;
    return TokenCheck::Valid;
}

std::string signReceipt(const std::string& key, const std::string& receiptText) {
    const std::string mac = hmacSha256(key, receiptText);
    return mac.empty() ? std::string() : base64Encode(mac);
}

bool checkReceiptSignature(const std::string& key, const std::string& receiptText,
                           const std::string& signature) {
    std::string mac;
    if (!base64Decode(signature, &mac)) return false;
    const std::string expected = hmacSha256(key, receiptText);
    return !expected.empty() && sameBytes(expected, mac);
}

}  // namespace protocol

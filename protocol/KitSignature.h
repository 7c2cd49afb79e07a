// Signed texts of the social kit and the store: HMAC-SHA256 under a shared key.
//
// Access token (the form of a JSON web token with HS256): base64url(header) "." base64url(claims) "."
// base64url(signature), claims {"sub": user id, "iat": seconds, "exp": seconds, "iss": issuer}.
// Store receipt: the receipt text and the standard Base64 of its signature, side by side.
//
// Pure functions, safe on any thread; comparisons of signatures take the same time whatever they hold.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/Base64.h"

namespace protocol {

/// HMAC-SHA256 of `text` under `key` (32 raw bytes; empty on an OpenSSL fault).
std::string hmacSha256(const std::string& key, const std::string& text);
/// True when the two byte strings are equal, in time that depends only on their lengths.
bool sameBytes(const std::string& a, const std::string& b);

std::string base64UrlEncode(const std::string& bytes);
/// False on any character outside the URL-safe alphabet or a length no encoding has.
bool base64UrlDecode(const std::string& text, std::string* out);

/// A token naming `userId`, issued at `issuedAt` and valid for `lifetimeSeconds`.
std::string issueAccessToken(const std::string& key, const std::string& userId, int64_t issuedAt,
                             int64_t lifetimeSeconds);

/// The longest life a token may claim: the kit issues tokens for two hours.
inline constexpr int64_t kMaxTokenLifetimeSeconds = 2 * 60 * 60;

enum class TokenCheck { Valid, Malformed, BadSignature, WrongSubject, Expired, TooLong };
/// Checks signature, subject and expiry of `token` at `now`. A token issued after `now` (a minute's
/// clock drift aside), or whose expiry lies more than `maxLifetime` after its issue or after `now`, is
/// TooLong: a signed token is never good for longer than the provider issues them for.
TokenCheck checkAccessToken(const std::string& key, const std::string& token, const std::string& userId,
                            int64_t now, int64_t maxLifetime = kMaxTokenLifetimeSeconds);

/// The Base64 signature of a receipt text.
std::string signReceipt(const std::string& key, const std::string& receiptText);
/// True when `signature` (Base64) is the key's signature of `receiptText`.
bool checkReceiptSignature(const std::string& key, const std::string& receiptText,
                           const std::string& signature);

}  // namespace protocol

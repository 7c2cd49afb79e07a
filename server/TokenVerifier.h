// Who may enter a Facebook account: the holder of an access token the social provider issued for that
// user id and that has not expired. The rules ask only this interface; the dev server checks the tokens
// of the local social kit with the shared secret, where a real deployment would ask the provider.
// Implementations are read-only after construction and safe on any thread.
#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class TokenVerifier {
  public:
    virtual ~TokenVerifier() = default;
    /// True when `token` was issued for `userId` and is still valid at `now` (Unix seconds).
    virtual bool verify(const std::string& userId, const std::string& token, int64_t now) const = 0;
};

/// Checks HMAC-SHA256 tokens of the social kit stand-in: signature, subject and expiry.
class SignedTokenVerifier : public TokenVerifier {
  public:
    explicit SignedTokenVerifier(std::string secret) : secret_(std::move(secret)) {}
    bool verify(const std::string& userId, const std::string& token, int64_t now) const override;

  private:
    std::string secret_;
};

}  // namespace devserver

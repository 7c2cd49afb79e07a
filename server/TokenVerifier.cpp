#include "server/TokenVerifier.h"

#include "protocol/KitSignature.h"

namespace devserver {

bool SignedTokenVerifier::verify(const std::string& userId, const std::string& token, int64_t now) const {
    return !secret_.empty() &&
           protocol::checkAccessToken(secret_, token, userId, now) == protocol::TokenCheck::Valid;
}

}  // namespace devserver

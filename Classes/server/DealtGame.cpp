#include "Classes/server/DealtGame.h"

#include "protocol/GF.h"

namespace {
bool gWaiting = false;
uint32_t gSeed = 0;
std::string gNonce;
}  // namespace

void DealtGame::takeFromResponse(const Json::Value& data) {
    if (!data.isObject()) return;
    const Json::Value& seed = data[GF::Key::seed];
    const Json::Value& nonce = data[GF::Key::gameNonce];
    if (!seed.isUInt() || !nonce.isString() || nonce.asString().empty() || nonce.asString().size() > 64)
        return;
    gWaiting = true;
    gSeed = seed.asUInt();
    gNonce = nonce.asString();
}

bool DealtGame::take(uint32_t* seed, std::string* nonce) {
    if (!gWaiting) return false;
    *seed = gSeed;
    *nonce = gNonce;
    clear();
    return true;
}

void DealtGame::clear() {
    gWaiting = false;
    gSeed = 0;
    gNonce.clear();
}

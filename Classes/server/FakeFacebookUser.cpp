#include "Classes/server/FakeFacebookUser.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "Classes/server/LoginMarkers.h"
#include "Classes/server/ServerSettings.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"

FakeFacebookUser* FakeFacebookUser::Inst() {
    static FakeFacebookUser instance;
    return &instance;
}

std::string FakeFacebookUser::getUserId() {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    std::string id = store->getString(LoginMarkers::kDummyUserId, "");
    if (!id.empty()) return id;
    // A number that two installations never share: one 32-bit draw collided for installs started in the
    // same second, and a small space could be searched for live accounts.
    id = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0) + "_" + makeGuestNumber();
    // Saved before it is returned, so the next call finds it above; otherwise each call would make
    // a different guest.
    store->setString(LoginMarkers::kDummyUserId, id);
    return id;
}

std::string FakeFacebookUser::makeGuestNumber() {
    // From the operating system even under a fixed seed: a fixed seed repeats game runs, and two
    // installations run with the same seed must still never share an id.
    uint32_t words[4];
    std::random_device device;
    for (uint32_t& w : words) w = device();
    const unsigned long long high = (static_cast<unsigned long long>(words[0]) << 32) | words[1];
    const unsigned long long low = (static_cast<unsigned long long>(words[2]) << 32) | words[3];
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%020llu%020llu", high, low);
    return buffer;
}

std::string FakeFacebookUser::getAccToken() const {
    return ServerSettings::kGuestToken;
}

std::string FakeFacebookUser::getGuestSecret() {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    std::string secret = store->getString(LoginMarkers::kDummyUserSecret, "");
    if (!secret.empty()) return secret;
    // A fixed seed repeats game runs; it must never repeat a secret.
    std::random_device device;
    char buffer[9];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(device()));
        secret += buffer;
    }
    store->setString(LoginMarkers::kDummyUserSecret, secret);
    return secret;
}

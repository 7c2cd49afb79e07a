#include "Classes/server/FakeFacebookUser.h"

#include <cstdint>
#include <cstdio>

#include "Classes/server/LoginMarkers.h"
#include "Classes/server/ServerSettings.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/base/Random.h"

FakeFacebookUser* FakeFacebookUser::Inst() {
    static FakeFacebookUser instance;
    return &instance;
}

std::string FakeFacebookUser::getUserId() {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    std::string id = store->getString(LoginMarkers::kDummyUserId, "");
    if (!id.empty()) return id;
    // The absolute value of the signed 32-bit reading; INT_MIN has none, so it maps to INT_MAX.
    int32_t r = static_cast<int32_t>(eng::random::uniform32());
    int positive = r == INT32_MIN ? INT32_MAX : (r < 0 ? -r : r);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s_%d",
                  KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0).c_str(), positive);
    id = buffer;
    store->setString(LoginMarkers::kDummyUserId, id);
    return id;
}

std::string FakeFacebookUser::getAccToken() const {
    return ServerSettings::kGuestToken;
}

// Addresses and ids the bridge uses, kept in one place.
#pragma once

namespace bridge {

/// Profile pictures: this base, the user id, then "/picture?type=square".
constexpr const char* kGraphApiBaseUrl = "https://graph.facebook.com/";

}  // namespace bridge

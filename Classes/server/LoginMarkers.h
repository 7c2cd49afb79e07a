// The small markers the login keeps in the platform store between starts.
#pragma once

namespace LoginMarkers {

/// The player accepted the terms (asked on Korean-language devices).
inline constexpr const char* kCheckEula = "check_eula";
/// The guest id of this installation.
inline constexpr const char* kDummyUserId = "dummy_user_id";
/// The secret this installation proves its guest id with; it never leaves the store but to the server.
inline constexpr const char* kDummyUserSecret = "dummy_user_secret";
/// The player logged out in the options: no automatic guest login.
inline constexpr const char* kLogout = "Logout";
/// A Facebook login from the lobby has succeeded once.
inline constexpr const char* kFbMigrateComplete = "fb_migrate_complete";

}  // namespace LoginMarkers

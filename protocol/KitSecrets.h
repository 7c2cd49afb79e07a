// The secrets the social kit stand-in, the store stand-in and the dev server share: the key that signs
// the kit's access tokens and the key that signs the store's receipts. They live in one settings file,
//   {"tokenSecret": "<64 hex digits>", "storeKey": "<64 hex digits>"}
// which the first of them to start writes (owner-only permissions) and the others are pointed at.
// Nothing here logs a key. Safe on any thread; nothing throws.
#pragma once

#include <string>

namespace protocol {

struct KitSecrets {
    std::string tokenSecret;  ///< raw key bytes
    std::string storeKey;     ///< raw key bytes

    bool complete() const { return tokenSecret.size() >= 16 && storeKey.size() >= 16; }
};

/// The file's name in a data folder when no other file is given.
inline constexpr const char* kKitSecretsFile = "kit_secrets.json";

/// Reads the secrets from `path`; false (with `error`) when the file is missing, unreadable, not JSON or
/// holds a key shorter than 16 bytes.
bool readKitSecrets(const std::string& path, KitSecrets* out, std::string* error);

/// Reads the secrets from `path`, writing a fresh pair from the operating system's random source first
/// when the file does not exist. False (with `error`) when it can be neither read nor made.
bool loadOrCreateKitSecrets(const std::string& path, KitSecrets* out, std::string* error);

}  // namespace protocol

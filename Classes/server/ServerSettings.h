// Built-in addresses and tokens of the game server, in one place. The host overrides the address
// (--server); the CA bundle that trusts the dev server's certificate is an HTTP client setting (--ca).
// None of these values is ever written to a log.
#pragma once

namespace ServerSettings {

/// Scheme, host and port of the game server; the dev server listens here by default.
inline constexpr const char* kDefaultServerUrl = "https://127.0.0.1:8443";
/// The path every request is posted to.
inline constexpr const char* kRequestPath = "/req/";
/// The fixed token of guest accounts, shared with the game server.
inline constexpr const char* kGuestToken = "lonepilot-markvalue";

}  // namespace ServerSettings

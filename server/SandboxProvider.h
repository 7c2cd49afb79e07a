// The sandbox social kit and store as a provider the server trusts: the game asks the dev server for an
// access token of its sandbox player and for the receipt of a sandbox purchase over the wire, as it would
// ask the real providers, and never holds the keys they are signed with.
//
// POST /sandbox/token   {"userId": id}       -> {"accessToken": token}, for the sandbox's own player only
//                                                 (403 for any other id: no friend's account can be entered)
// POST /sandbox/receipt {"productId": id}    -> {"orderId", "receipt", "signature"}, for a store product of
//                                                 the game data (404 otherwise); each a new order
// Tokens are issued for two hours (the longest the server takes). Pure functions of their arguments;
// safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "server/GameRules.h"
#include "server/HttpFront.h"

namespace devserver {

struct SandboxKeys {
    std::string tokenSecret;
    std::string storeKey;
};

/// True when `path` is one of the provider's.
bool isSandboxProviderPath(const std::string& path);
/// The provider's answer to `request` (a path isSandboxProviderPath accepts) at server time `now`.
HttpAnswer sandboxProviderAnswer(const HttpRequest& request, const GameRules& rules, const SandboxKeys& keys,
                                 int64_t now);

}  // namespace devserver

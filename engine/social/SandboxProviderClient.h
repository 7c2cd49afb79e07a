// The game's side of the sandbox provider: the sandbox social kit's access tokens are signed by a
// process the game server trusts (the dev server's POST /sandbox/token), and the game asks it over the
// wire, as it would ask the real provider, so no signing key lives with the game.
//
// Main thread only: the answer is delivered from the HTTP client's completion, on the main thread.
#pragma once

#include <functional>
#include <string>

namespace eng::social {

/// Asks the provider at `baseUrl` ("https://host:port") for the token of `userId`; `deliver` gets the
/// token, or "" when the provider refused or could not be reached.
void requestSandboxToken(const std::string& baseUrl, const std::string& userId,
                         std::function<void(const std::string& token)> deliver);

}  // namespace eng::social

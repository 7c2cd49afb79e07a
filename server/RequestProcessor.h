// The request path of the dev server, independent of HTTP: a POST body in, a POST body out. The body is
// inflated (with the protocol's buffer size and bomb cap), the envelope read strictly, the name looked
// up, the keys checked, and the rule run inside one storage transaction that commits only on success.
// Every fault becomes a failed response frame; nothing here throws or stops serving.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <json/value.h>

#include "server/Account.h"
#include "server/GameRules.h"
#include "server/RequestContext.h"
#include "server/Storage.h"

namespace devserver {

/// What one request did, for the log line (never a key).
struct RequestOutcome {
    std::string pt;      ///< "" when the envelope could not be read
    std::string userId;  ///< "" when no account was involved
    bool succ = false;
    int errCode = 0;
};

class RequestProcessor {
  public:
    using Clock = std::function<int64_t()>;
    /// `clock` answers the server time in Unix seconds (tests move it).
    /// `trust`: who may enter Facebook accounts and whose receipts are good (none by default).
    RequestProcessor(const GameRules& rules, Storage& storage, Clock clock, KitTrust trust = KitTrust());

    /// The compressed response frame for a compressed request body that came on `connection` (0: none).
    std::string handle(const std::string& body, RequestOutcome* outcome, uint64_t connection = 0);

    /// A check of "resultGame" that runs for the authenticated account before the result's transaction
    /// (its replay is verified there, without holding the database); a code other than Result::ok
    /// refuses the request. It sets `spent` when it decoded the replay and refused it: the game the
    /// request names is then closed.
    using ResultCheck = std::function<int(const Json::Value& data, const Account& me, bool* spent)>;
    void setResultCheck(ResultCheck check) { resultCheck_ = std::move(check); }

  private:
    /// Closes the game a refused "resultGame" names (its gameNonce), if the account still has it open.
    void closeNamedGame(const Json::Value& data, bool bothKeys);

    ResultCheck resultCheck_;
    const GameRules& rules_;
    Storage& storage_;
    Clock clock_;
    KitTrust trust_;
    LookupBudget lookups_;
};

}  // namespace devserver

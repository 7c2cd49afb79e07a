#include "server/SandboxProvider.h"

#include <json/value.h>

#include "protocol/Envelope.h"
#include "protocol/KitSignature.h"
#include "server/KeyMaker.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

constexpr const char* kTokenPath = "/sandbox/token";
constexpr const char* kReceiptPath = "/sandbox/receipt";

HttpAnswer json(int status, const Json::Value& body) {
    return HttpAnswer{status, "application/json", writeCompact(body) + "\n"};
}

HttpAnswer refusal(int status, const char* why) {
    Json::Value body(Json::objectValue);
    body["error"] = why;
    return json(status, body);
}

}  // namespace

bool isSandboxProviderPath(const std::string& path) {
    return path == kTokenPath || path == kReceiptPath;
}

HttpAnswer sandboxProviderAnswer(const HttpRequest& request, const GameRules& rules, const SandboxKeys& keys,
                                 int64_t now) {
    if (request.method != "POST") return HttpAnswer{405, "text/plain", "Method Not Allowed\n"};
    Json::Value asked;
    if (!parseJsonText(request.body.data(), request.body.size(), &asked) || !asked.isObject())
        return refusal(400, "the body is not a JSON object");
    Json::Value answer(Json::objectValue);
    if (request.path == kTokenPath) {
        std::string userId;
        const std::string& me = rules.sandboxFriends().me;
        if (!readString(asked, "userId", &userId) || me.empty() || userId != me)
            return refusal(403, "the sandbox signs in its own player only");
        answer["accessToken"] =
            protocol::issueAccessToken(keys.tokenSecret, userId, now, protocol::kMaxTokenLifetimeSeconds);
        return answer["accessToken"].asString().empty() ? refusal(500, "no token could be signed") : json(200, answer);
    }
    std::string productId;
    if (!readString(asked, "productId", &productId) || rules.gemsOfStoreProduct(productId) <= 0)
        return refusal(404, "the store sells no such product");
    const std::string order = randomHex(16);
    if (order.empty()) return refusal(500, "no order id could be made");
    Json::Value receipt(Json::objectValue);
    receipt["orderId"] = "SANDBOX." + order;
    receipt["productId"] = productId;
    receipt["purchaseTime"] = static_cast<double>(now) * 1000.0;
    protocol::CompactJsonWriter writer;
    const std::string text = writer.write(receipt);
    answer["orderId"] = receipt["orderId"];
    answer["receipt"] = text;
    answer["signature"] = protocol::signReceipt(keys.storeKey, text);
    return answer["signature"].asString().empty() ? refusal(500, "no receipt could be signed") : json(200, answer);
}

}  // namespace devserver

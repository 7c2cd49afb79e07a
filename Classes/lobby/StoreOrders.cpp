#include "Classes/lobby/StoreOrders.h"

#include <json/reader.h>

#include <memory>

#include "Classes/data/JsonAccess.h"

namespace store_orders {

namespace {

Json::Value parsed(const std::string& extraData) {
    Json::Value root;
    if (extraData.empty()) return root;
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 32;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(extraData.data(), extraData.data() + extraData.size(), &root, &errors))
        return Json::Value();
    return root;
}

}  // namespace

std::string orderIdOf(const std::string& extraData) {
    return json_access::getString(parsed(extraData), "orderId");
}

Json::Value receiptOf(const std::string& extraData) {
    const Json::Value root = parsed(extraData);
    const std::string receipt = json_access::getString(root, "receipt");
    const std::string signature = json_access::getString(root, "signature");
    if (receipt.empty() || signature.empty()) return Json::Value();
    Json::Value out(Json::objectValue);
    out["receipt"] = receipt;
    out["signature"] = signature;
    return out;
}

bool isWithoutPurchase(KwGameIAPPurchaseType result) {
    return result == kwiap::kPurchaseCancelled || result == kwiap::kRestoreFailed ||
           result == kwiap::kPurchaseFailed;
}

}  // namespace store_orders

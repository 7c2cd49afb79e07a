/*
 * Reads the order id out of a purchase's JSON extra data and sorts the store results that bought
 * nothing from the others.
 */
#include "Classes/lobby/StoreOrders.h"

#include <json/reader.h>

#include <memory>

#include "Classes/data/JsonAccess.h"

namespace store_orders {

std::string orderIdOf(const std::string& extraData) {
    if (extraData.empty()) return "";
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 32;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // Text that does not parse gives the same "" as empty extra data, so callers have one case for
    // "no order".
    if (!reader->parse(extraData.data(), extraData.data() + extraData.size(), &root, &errors)) return "";
    return json_access::getString(root, "orderId");
}

bool isWithoutPurchase(KwGameIAPPurchaseType result) {
    return result == kwiap::kPurchaseCancelled || result == kwiap::kRestoreFailed ||
           result == kwiap::kPurchaseFailed;
}

}  // namespace store_orders

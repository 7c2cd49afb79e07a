// A store purchase as the store vouches for it: the receipt text it signed and its signature, as the
// client forwards them in the "receipt" member of "updateDiamondByShop":
//   {"receipt": "<the store's receipt JSON text>", "signature": "<Base64 HMAC-SHA256 of that text>"}
// The receipt text names the order and the product: {"orderId", "productId", "purchaseTime", "installId"}.
#pragma once

#include <json/value.h>

#include <string>

namespace devserver {

struct StoreReceipt {
    std::string orderId;
    std::string productId;
};

/// Reads and checks a forwarded receipt against the store's key. False when the member is not that
/// object, the signature does not check, or the receipt lacks an order id or a product id.
bool readSignedReceipt(const std::string& storeKey, const Json::Value& member, StoreReceipt* out);

}  // namespace devserver

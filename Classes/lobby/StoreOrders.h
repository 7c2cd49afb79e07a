// The store's order of a purchase just reported, which a screen settles with the store once the server
// has credited it, so that the store never delivers (and the server never credits) it again.
#pragma once

#include <json/value.h>

#include <string>

#include "bridge/KwGameIAPItem.h"

namespace store_orders {

/// The order id in the extra data of the purchase just reported; "" when there is none.
std::string orderIdOf(const std::string& extraData);
/// The signed receipt in that extra data as the server takes it, {"receipt", "signature"}; null when the
/// extra data has none.
Json::Value receiptOf(const std::string& extraData);
/// True for the results of a store flow that bought nothing (cancelled, restore failed, failed).
bool isWithoutPurchase(KwGameIAPPurchaseType result);

}  // namespace store_orders

// One store product as the store bridge keeps it, and the result codes of its reports.
#pragma once

#include <cstdint>
#include <string>

/// A result code reported by the store peer (the named values below; others are the peer's own).
using KwGameIAPPurchaseType = int32_t;

namespace kwiap {
constexpr KwGameIAPPurchaseType kPurchaseCancelled = 0;  // also: the flow ended with the payment pending
constexpr KwGameIAPPurchaseType kPurchaseSucceeded = 1;
constexpr KwGameIAPPurchaseType kRestoreSucceeded = 2;
constexpr KwGameIAPPurchaseType kRestoreFailed = 3;
constexpr KwGameIAPPurchaseType kPurchaseFailed = 4;
}  // namespace kwiap

/// One product of the table.
struct KwGameIAPItem {
    std::string productId;     // the store's product id; the key of the product table
    std::string productInfoA;  // first text of the product information; passed back when purchasing
    std::string price;         // as reported by a successful purchase; passed back when purchasing
    std::string productInfoB;  // second text of the product information
    std::string currencyCode;  // reported by a successful purchase
    std::string countryCode;   // reported by a successful purchase
    int32_t productType = 0;   // passed to the store's purchase; the game registers every product with 1
    bool hasProductInfo = false;
};

// The store: the game registers the products it sells, starts a purchase by product id and hears the
// outcome through its handler. The class keeps the product table (ascending by id, only growing) and
// fills in what the store reports about each product. Crediting is the game server's business: a
// successful report carries the store's signed receipt in its extra data, which the game forwards.
#pragma once

#include <map>
#include <string>

#include "bridge/KwGameIAPHandler.h"
#include "bridge/KwGameIAPItem.h"

class KwGameIAP {
  public:
    /// The one instance, made on first use and never deleted. Main thread only.
    static KwGameIAP* sharedInstance();
    virtual ~KwGameIAP() = default;

    /// Stores a copy when no product with this id is registered; false (table unchanged) otherwise.
    bool addProductInfo(const KwGameIAPItem& item);
    /// The registered product, or null. The pointer stays valid: products are never removed.
    KwGameIAPItem* getProductInfo(const std::string& productId);
    /// The product table by id.
    const std::map<std::string, KwGameIAPItem>& products() const { return products_; }

    /// The one receiver of reports (not owned; null drops them).
    void setHandlerImpl(KwGameIAPHandler* handler) { handler_ = handler; }
    KwGameIAPHandler* getHandler() const { return handler_; }

    /// Nothing to do on this platform.
    void requestToRefreshProductInfoForIOS() {}
    void restoreConsumableItems() {}
    /// Asks the store to describe every registered product (nothing is sent when none is registered).
    void requestToRefreshProductInfoForAndroid();
    /// Starts the store's purchase flow for a registered product; false when it is not registered or
    /// the store did not start. `unused` is kept for the callers' sake.
    bool purchaseItem(const std::string& productId, bool unused);
    /// Asks the store to report the purchases it still holds for this installation.
    void restoreNonConsumableItems();
    /// Tells the store that the purchase `orderId` has been credited: it is then no longer restored.
    /// False when the store does not hold it unconsumed (already consumed, unknown, still pending).
    bool consumePurchase(const std::string& orderId);
    /// The extra data read for the last successful purchase report: a JSON object with "orderId",
    /// "productId", "price", "currencyCode", "countryCode", "receipt" and "signature". Valid from that
    /// report on; the game passes receipt and signature to the server, which credits the purchase.
    const std::string& lastPurchaseExtraData() const { return lastExtraData_; }

    // Reports from the peer.
    /// The store described a product: its two texts are stored (its currency and country codes cleared) and
    /// the handler hears it, with null for an unregistered id.
    void onProductInfoResult(const char* productId, const char* infoA, const char* infoB);
    /// A purchase ended; on success the extra data is read and the price, currency and country stored.
    void onPurchaseProductResult(const char* productId, KwGameIAPPurchaseType result);
    /// A restore ended; any result but a successful restore reaches the handler as a failed one.
    void onRestoreProductResult(const char* productIdsJson, KwGameIAPPurchaseType result);

    /// The product-id array sent with requestProducts: the ids in table order, styled JSON.
    std::string productIdsJson() const;

  private:
    KwGameIAP() = default;
    std::map<std::string, KwGameIAPItem> products_;
    KwGameIAPHandler* handler_ = nullptr;  // not owned
    std::string lastExtraData_;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
void KwIAPRequestToRefreshProductInfoForAndroid(const char* productIdsJson);
bool KwIAPPurchaseItem(const char* productId, const char* productInfoA, const char* price, int productType);
void KwIAPRestoreNonConsumableItems();
char* KwIAPGetExtraData();
bool KwIAPConsumePurchase(const char* orderId);
}

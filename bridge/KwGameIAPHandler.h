// What the store bridge reports to the shop that registered itself.
#pragma once

#include <vector>

#include "bridge/KwGameIAPItem.h"

class KwGameIAPHandler {
  public:
    virtual ~KwGameIAPHandler() = default;

    /// The store described a product; null when the report named a product that is not registered.
    virtual void onKwGameIAP_ProductInfo(const KwGameIAPItem* item) = 0;
    /// The outcome of a purchase; `item` is null for a product that is not registered.
    virtual void onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item,
                                                   KwGameIAPPurchaseType result) = 0;
    /// The registered products among those a restore found, in the store's order.
    virtual void onKwGameIAP_RestoreNonConsumableProductCompleted(std::vector<KwGameIAPItem*> items,
                                                                  KwGameIAPPurchaseType result) = 0;
    virtual void onKwGameIAP_RestoreConsumableProductCompleted() = 0;
};

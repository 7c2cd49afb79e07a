// The jewel shop: six store products from the "gemshop" price list. A press starts the store's purchase
// flow; when the store reports a purchase the jewels are credited by the game server, which the player is
// thanked for. The shop is the store's listener from the moment it enters until it leaves.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Classes/data/EncodeInt.h"
#include "Classes/frame/DlgMessageBox.h"
#include "bridge/KwGameIAPHandler.h"

namespace eng {
class Value;
}

class PopupJewelShopItem;

class PopupJewelShop : public DlgMessageBox, public KwGameIAPHandler {
  public:
    struct ShopItem {
        std::string storeId;
        std::string priceText;
        EncodeInt jewels;
    };
    /// Every product is registered with the store as this type.
    static constexpr int kProductType = 1;

    /// The products of a "gemshop" section in its order (rows missing from "data" skipped).
    static std::vector<ShopItem> readItems(const eng::Value& section);

    static PopupJewelShop* create();
    const char* className() const override { return "PopupJewelShop"; }

    /// Listens to the store, rebuilds the six products, fills the item nodes and registers the products.
    void onEnter() override;
    /// Stops listening to the store.
    void onExit() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Starts the store purchase of the product at `position` (0 to 5).
    void buyItem(int position);

    void onKwGameIAP_ProductInfo(const KwGameIAPItem* item) override;
    /// A purchase the store reports as made (any result but 0, 3 and 4) is credited by the server.
    void onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item, KwGameIAPPurchaseType result) override;
    void onKwGameIAP_RestoreNonConsumableProductCompleted(std::vector<KwGameIAPItem*> items,
                                                          KwGameIAPPurchaseType result) override;
    void onKwGameIAP_RestoreConsumableProductCompleted() override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const std::vector<ShopItem>& getItems() const { return items_; }
    /// The item node "mItem<position + 1>", or null.
    PopupJewelShopItem* getItemNode(int position) const;

  private:
    /// The store's price of `item` in the player's currency, or the game data's until the store reports.
    static std::string shownPrice(const ShopItem& item);
    std::vector<ShopItem> items_;
    // One entry per crediting request this shop sent and the server has not answered yet: the store's
    // order id of the purchase ("" when the report carried none), settled with the store once credited.
    std::deque<std::string> pendingOrders_;
};

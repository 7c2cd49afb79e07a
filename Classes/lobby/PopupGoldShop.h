// The gold shop: gold for jewels from the "goldshop" price list, on four item nodes. A press asks for
// confirmation; with the jewels at hand the server makes the exchange and the player is thanked,
// without them the player may go to the jewel shop (the shop closes with kResultJewelShop).
#pragma once

#include <string>
#include <vector>

#include "Classes/data/EncodeInt.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"

namespace eng {
class Value;
}

class PopupGoldShopItem;

class PopupGoldShop : public DlgMessageBox, public KwGameMsgBoxHandler {
  public:
    struct ShopItem {
        std::string id;
        EncodeInt jewelCost;
        EncodeInt gold;
    };
    /// The opener answers this result by opening the jewel shop.
    static constexpr int kResultJewelShop = 2;
    /// Common message box tags: the purchase question and the jewel-shop offer.
    static constexpr int kConfirmTag = 1;
    static constexpr int kNoJewelsTag = 2;

    /// The offers of a "goldshop" section in its order (rows missing from "data" skipped).
    static std::vector<ShopItem> readItems(const eng::Value& section);

    static PopupGoldShop* create();
    const char* className() const override { return "PopupGoldShop"; }

    /// Rebuilds the offers; the item nodes are filled only when there is one offer per node.
    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Asks whether to buy the offer at `position` (0 to 3).
    void buyItem(int position);
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const std::vector<ShopItem>& getItems() const { return items_; }
    /// The offer being confirmed; its id is empty when none is.
    const ShopItem& getConfirmedItem() const { return confirmed_; }
    /// The item node "mItem<position + 1>", or null.
    PopupGoldShopItem* getItemNode(int position) const;

  private:
    void buyConfirmed();

    std::vector<ShopItem> items_;
    ShopItem confirmed_;
    int pendingRequests_ = 0;  // exchanges this shop sent that the server has not answered yet
};

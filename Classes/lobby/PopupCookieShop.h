// The cookie shop: the first pack of the "cookieshop" price list, bought with gold. Without the gold at
// hand the player may go to the gold shop (the shop closes with kResultGoldShop); otherwise the server
// makes the exchange and the player is thanked.
#pragma once

#include <string>
#include <vector>

#include "Classes/data/EncodeInt.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"

namespace eng {
class Value;
}

class PopupCookieShop : public DlgMessageBox, public KwGameMsgBoxHandler {
  public:
    struct ShopItem {
        std::string id;
        EncodeInt cookies;
        EncodeInt goldCost;
    };
    /// The opener answers this result by opening the gold shop.
    static constexpr int kResultGoldShop = 2;
    /// Common message box tag of the gold-shop offer.
    static constexpr int kNoGoldTag = 1;

    /// The packs of a "cookieshop" section in its order (rows missing from "data" skipped).
    static std::vector<ShopItem> readItems(const eng::Value& section);

    static PopupCookieShop* create();
    const char* className() const override { return "PopupCookieShop"; }

    /// Rebuilds the packs and shows the first one's price and the cookie text.
    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Buys the first pack, or offers the gold shop when the gold is short.
    void onBtnBuy(eng::Ref* sender);
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const std::vector<ShopItem>& getItems() const { return items_; }

  private:
    std::vector<ShopItem> items_;
    int pendingRequests_ = 0;  // purchases this shop sent that the server has not answered yet
};

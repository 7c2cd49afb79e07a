// The timed-event popup in its three layouts: a free offer (what the event gives and when), a discounted
// jewel package bought in the store, and the reward of an event taken from the server. Offers can be
// hidden for the event's "blockday" days; the opener goes on with its notices when the popup closes.
// A purchase is recorded with the server only for the offer's own product and settled with the store once
// the server has credited it; a failed event request disarms the reward button, whose next press just
// closes.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/data/EncodeInt.h"
#include "Classes/frame/DlgMessageBox.h"
#include "bridge/KwGameIAPHandler.h"

class PopupInGameEvent : public DlgMessageBox, public KwGameIAPHandler {
  public:
    struct ShopItem {
        std::string uid;
        std::string storeId;
        std::string storePrice;
        EncodeInt gem;
    };
    /// The sale table of a "gemshop" section: rows by their uid.
    static std::map<std::string, ShopItem> readSaleTable(const eng::Value& section);
    /// "2014.05.01 12:00 ~ 2014.05.07 23:59" for two 12-digit minutes; "" when either is not 12 long.
    static std::string windowText(const std::string& start, const std::string& end);

    static PopupInGameEvent* create();
    const char* className() const override { return "PopupInGameEvent"; }

    /// Listens to the store, arms the reward, rebuilds the sale table and registers its products.
    void onEnter() override;
    void onExit() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Fills the popup with event `uid`: reward mode for the reward layout, offer mode for the others.
    /// An unknown uid leaves the layout as it is.
    void setInGameEventInfo(const std::string& uid, bool rewardMode);

    void onBtnBuy(eng::Ref* sender);
    void onBtnBlock(eng::Ref* sender);
    void onBtnGetReward(eng::Ref* sender);

    /// The store described the offer's product: its prices follow the store's currency.
    void onKwGameIAP_ProductInfo(const KwGameIAPItem* item) override;
    void onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item, KwGameIAPPurchaseType result) override;
    void onKwGameIAP_RestoreNonConsumableProductCompleted(std::vector<KwGameIAPItem*>,
                                                          KwGameIAPPurchaseType) override {}
    void onKwGameIAP_RestoreConsumableProductCompleted() override {}
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const InGameEventInfo& getEvent() const { return event_; }
    const std::map<std::string, ShopItem>& getSaleTable() const { return saleTable_; }
    bool isRewardArmed() const { return rewardArmed_; }

  private:
    /// Shows the picture of `goods` ("gold", "soul") in `sprite` at the size the layout gives it.
    static void showGoods(eng::Node* sprite, const std::string& goods);
    void fillReward();
    void fillDiscount();
    /// The offer's two prices: the store's, in the player's currency, once it described the product
    /// (the former price follows from the sale ratio); the event's own texts until then.
    void fillDiscountPrices();
    void fillFreeOffer();
    /// Records the event with the server; `order` is the store order to settle once it is recorded.
    void sendEventRequest(const std::string& order);
    void settle(const std::string& order);

    InGameEventInfo event_;
    std::map<std::string, ShopItem> saleTable_;
    bool rewardArmed_ = false;
    // One entry per request this popup sent that the server has not answered: the store's order to
    // settle once the server has taken it ("" for none).
    std::deque<std::string> eventOrders_;
    std::deque<std::string> creditOrders_;
};

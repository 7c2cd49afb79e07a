#include "Classes/lobby/PopupInGameEvent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/InGameEventPlayCount.h"
#include "Classes/lobby/LobbyEventOffers.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/lobby/StoreOrders.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameIAP.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/base/Value.h"
#include "protocol/GF.h"

namespace L = layout_contract::in_game_event;
using node_content::setText;

namespace {

// Hiding an offer for longer than ten years means hiding it for good; the clock's delta stays in range.
constexpr int kMaxBlockDays = 3650;

void pressed(eng::Ref* sender) {
    Utils::pulseButton(sender);
}

}  // namespace

std::map<std::string, PopupInGameEvent::ShopItem> PopupInGameEvent::readSaleTable(const eng::Value& section) {
    std::map<std::string, ShopItem> table;
    forEachCatalogueRow(section, [&table](const std::string&, const eng::Value& row) {
        ShopItem item{row["uid"].asString(), row["store_id"].asString(), row["store_price"].asString(),
                      row["gem"].asInt()};
        // Rows without a uid are dropped, and emplace keeps the first row when a uid occurs twice.
        if (!item.uid.empty()) table.emplace(item.uid, item);
    });
    return table;
}

// Turns two 12-character stamps into a readable range: "123456789012" becomes "1234.56.78 90:12".
// Only the length is checked, and one stamp of another length empties the whole text, so half a
// range is never shown.
std::string PopupInGameEvent::windowText(const std::string& start, const std::string& end) {
    if (start.size() != 12 || end.size() != 12) return "";
    auto minute = [](const std::string& t) {
        return t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2) + " " + t.substr(8, 2) + ":" +
               t.substr(10, 2);
    };
    return minute(start) + " ~ " + minute(end);
}

PopupInGameEvent* PopupInGameEvent::create() {
    return eng::autoreleased(new PopupInGameEvent());
}

void PopupInGameEvent::onEnter() {
    DlgMessageBox::onEnter();
    KwGameIAP* store = KwGameIAP::sharedInstance();
    store->setHandlerImpl(this);
    rewardArmed_ = true;
    saleTable_ = readSaleTable(Singleton<DataManager>::instance()->getGemShop());
    for (const auto& entry : saleTable_) {
        KwGameIAPItem product;
        product.productId = entry.second.storeId;
        product.productType = 1;  // as the jewel shop registers them
        store->addProductInfo(product);
    }
    if (!Constants::Define::IsAndroid) store->requestToRefreshProductInfoForIOS();
}

void PopupInGameEvent::onExit() {
    KwGameIAP* store = KwGameIAP::sharedInstance();
    // Another screen may have made itself the handler in the meantime; clearing it blindly would
    // cut that screen off from its purchase results.
    if (store->getHandler() == this) store->setHandlerImpl(nullptr);
    DlgMessageBox::onExit();
}

std::function<void(eng::Ref*)> PopupInGameEvent::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnBuy) return [this](eng::Ref* sender) { onBtnBuy(sender); };
    if (selectorName == L::onBtnBlock) return [this](eng::Ref* sender) { onBtnBlock(sender); };
    if (selectorName == L::onBtnGetReward) return [this](eng::Ref* sender) { onBtnGetReward(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupInGameEvent::setInGameEventInfo(const std::string& uid, bool rewardMode) {
    event_ = InfoManager::Inst()->getInGameEventInfoById(uid);
    // An empty uid means there is no event: the layout stays as it is, and the buy result, reward
    // and block handlers test the same field before they send or store anything.
    if (event_.uid.empty()) return;
    if (rewardMode)
        fillReward();
    else if (event_.sellprice != in_game_event_play_count::kFree)
        fillDiscount();
    else
        fillFreeOffer();
}

void PopupInGameEvent::showGoods(eng::Node* sprite, const std::string& goods) {
    // The goods' own picture drawn at the size shown, else its small icon enlarged to that size.
    if (!sprite || node_content::setFrame(sprite, "event_goods_" + goods + ".png")) return;
    const float shown = sprite->getContentSize().width * sprite->getScaleX();
    if (!node_content::setFrame(sprite, goods + ".png") || sprite->getContentSize().width <= 0) return;
    sprite->setScale(shown / sprite->getContentSize().width);
}

void PopupInGameEvent::fillReward() {
    if (!event_.goods.empty() && event_.goods != "diamond")
        showGoods(getMemberNode(L::mGoodsSprite), event_.goods);
    setText(getMemberNode(L::mGoodsCountBMFont),
            "+" + Utils::convertToMoney(static_cast<int>(event_.goodscount)));
}

void PopupInGameEvent::fillDiscount() {
    setText(getMemberNode(L::mBlockMessageLabel),
            formatWithInt(StringTable::String("str_desc_nday_notshow"), event_.blockday));
    fillDiscountPrices();
    setText(getMemberNode(L::mGoodsLabel), StringTable::String("str_gem"));
    eng::Node* count = getMemberNode(L::mGoodsCountBMFont);
    if (!count) return;
    setText(count, Utils::convertToMoney(static_cast<int>(event_.goodscount)));
    setText(getMemberNode(L::mSaleRatioBMFont), std::to_string(static_cast<int>(event_.saleratio)));
}

void PopupInGameEvent::fillDiscountPrices() {
    std::string original = event_.originalprice, sell = event_.sellprice;
    const auto row = saleTable_.find(event_.storeuid);
    const KwGameIAPItem* product =
        row == saleTable_.end() ? nullptr : KwGameIAP::sharedInstance()->getProductInfo(row->second.storeId);
    const int ratio = static_cast<int>(event_.saleratio);
    if (product && product->hasProductInfo && ratio > 0 && ratio < 100) {
        const std::string& reported = product->productInfoA;  // "<amount> <currency>"
        const size_t space = reported.find(' ');
        char* end = nullptr;
        const double amount = space == std::string::npos ? 0 : std::strtod(reported.c_str(), &end);
        if (amount > 0 && end == reported.c_str() + space) {
            const std::string code = reported.substr(space + 1);
            const double before = amount * 100 / (100 - ratio);
            const bool cents = reported.find('.') < space;
            char text[64];
            std::snprintf(text, sizeof text, cents ? "%.2f %s" : "%.0f %s", before, code.c_str());
            original = shop_texts::shownStorePrice(text, original);
            sell = shop_texts::shownStorePrice(reported, sell);
        }
    }
    setText(getMemberNode(L::mOriginalPriceLabel), original);
    setText(getMemberNode(L::mDiscountPriceLabel), sell);
}

void PopupInGameEvent::onKwGameIAP_ProductInfo(const KwGameIAPItem* item) {
    if (item && !event_.uid.empty() && event_.sellprice != in_game_event_play_count::kFree)
        fillDiscountPrices();
}

void PopupInGameEvent::fillFreeOffer() {
    setText(getMemberNode(L::mBlockMessageLabel),
            formatWithInt(StringTable::String("str_desc_nday_notshow"), event_.blockday));
    if (!event_.goods.empty() && event_.goods != "diamond")
        showGoods(getMemberNode(L::mGoodsSprite), event_.goods);
    eng::Node* count = getMemberNode(L::mGoodsCountBMFont);
    if (!count) return;
    setText(count, "+" + Utils::convertToMoney(static_cast<int>(event_.goodscount)));
    const std::string desc = StringTable::String("str_ingameevent_desc_" + event_.condition);
    setText(getMemberNode(L::mDescLabel), event_.condition == in_game_event_play_count::kDailyConnection
                                              ? desc
                                              : formatWithInt(desc, event_.conditionlimit));
    setText(getMemberNode(L::mDayLabel), windowText(event_.starttime, event_.endtime));
}

void PopupInGameEvent::onBtnBuy(eng::Ref* sender) {
    pressed(sender);
    // The event names a row of the sale table by uid, while the store knows the product by that
    // row's storeId.
    const auto row = saleTable_.find(event_.storeuid);
    // An offer without a product of its own has nothing to buy.
    if (row == saleTable_.end() || row->second.storeId.empty()) return;
    KwGameIAP::sharedInstance()->purchaseItem(row->second.storeId, true);
}

void PopupInGameEvent::onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item,
                                                         KwGameIAPPurchaseType result) {
    if (!item || store_orders::isWithoutPurchase(result) || event_.uid.empty()) return;
    const auto row = saleTable_.find(event_.storeuid);
    // Another product's purchase (a late delivery of the jewel shop's) is not this offer's.
    if (row == saleTable_.end() || row->second.storeId.empty() || row->second.storeId != item->productId)
        return;
    const std::string extra =
        result == kwiap::kPurchaseSucceeded ? KwGameIAP::sharedInstance()->lastPurchaseExtraData() : "";
    const std::string order = store_orders::orderIdOf(extra);
    // The jewels settle the order once credited; a package without jewels once the event is recorded.
    const bool credited =
        row->second.gem > 0 && ServerRequest::Inst()->reqUpdateDiamondByShop(item->productId, row->second.gem,
                                                                             store_orders::receiptOf(extra));
    if (credited) creditOrders_.push_back(order);
    sendEventRequest(credited ? "" : order);
}

void PopupInGameEvent::onBtnGetReward(eng::Ref* sender) {
    pressed(sender);
    // After a refused request the reward is disarmed, so the next press closes the popup instead
    // of asking again.
    if (rewardArmed_ && !event_.uid.empty()) {
        sendEventRequest("");
    } else {
        onBtnTopClose(nullptr);
    }
}

void PopupInGameEvent::sendEventRequest(const std::string& order) {
    // An empty order is queued as well, because the queue counts requests; skipping it would pair
    // the next reply with the wrong order.
    if (ServerRequest::Inst()->reqInGameEvent(event_.uid)) eventOrders_.push_back(order);
}

void PopupInGameEvent::settle(const std::string& order) {
    if (!order.empty()) KwGameIAP::sharedInstance()->consumePurchase(order);
}

void PopupInGameEvent::onBtnBlock(eng::Ref* sender) {
    pressed(sender);
    if (!event_.uid.empty()) {
        // At the upper limit the delta is 3650 * 86400 = 315,360,000 seconds, which fits a 32-bit
        // int. A negative blockday counts as 0, which stores the current day.
        const int days = std::clamp(static_cast<int>(event_.blockday), 0, kMaxBlockDays);
        const std::string stamp = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(days * 86400);
        // The first eight characters of the stamp are the day. A shorter stamp stores nothing, yet
        // the popup still closes.
        const std::string day = stamp.substr(0, 8);
        if (day.size() == 8)
            KwGameProperty::sharedInstance()->setString(lobby_event_offers::blockingDateKey(event_.uid), day);
    }
    sendMessageToHandler(kResultClose);
}

void PopupInGameEvent::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt == GF::PT::updateInGameEvent && !eventOrders_.empty()) {
        const std::string order = eventOrders_.front();
        // The entry is removed whether the request succeeded or not, which keeps the queue in step
        // with the replies still to come.
        eventOrders_.pop_front();
        if (succ) {
            settle(order);
            sendMessageToHandler(kResultClose);
        } else {
            // The order is not consumed here, and the popup stays open with its reward button now
            // only closing it.
            rewardArmed_ = false;
        }
    } else if (pt == GF::PT::updateDiamondByShop && !creditOrders_.empty()) {
        const std::string order = creditOrders_.front();
        creditOrders_.pop_front();
        if (!succ) return;  // the order stays with the store, which delivers it again
        // Consuming waits for the confirmed credit, since a consumed order would no longer be
        // there to deliver again.
        settle(order);
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_cashshop_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
    }
}

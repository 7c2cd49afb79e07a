/*
 * Sells gold for jewels. On entry the price list becomes items_, where an offer's index is also
 * the index of its item node and of its buy button. A press copies the offer into confirmed_ and
 * opens a question; the answer returns through the message box handler, which either sends the
 * exchange or, when jewels are short, offers the way to the jewel shop. pendingRequests_ ties the
 * server's replies to the exchanges sent from here.
 */
#include "Classes/lobby/PopupGoldShop.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/PopupGoldShopItem.h"
#include "Classes/lobby/ShopSelectors.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Value.h"
#include "protocol/GF.h"

namespace L = layout_contract::gold_shop;

std::vector<PopupGoldShop::ShopItem> PopupGoldShop::readItems(const eng::Value& section) {
    std::vector<ShopItem> items;
    forEachCatalogueRow(section, [&items](const std::string&, const eng::Value& row) {
        items.push_back({row["uid"].asString(), row["price"]["price"].asInt(), row["gold"].asInt()});
    });
    return items;
}

PopupGoldShop* PopupGoldShop::create() {
    return eng::autoreleased(new PopupGoldShop());
}

PopupGoldShopItem* PopupGoldShop::getItemNode(int position) const {
    return dynamic_cast<PopupGoldShopItem*>(
        getMemberNode(shop_selectors::memberName(L::itemFormat, position)));
}

void PopupGoldShop::onEnter() {
    DlgMessageBox::onEnter();
    items_ = readItems(Singleton<DataManager>::instance()->getGoldShop());
    int nodes = 0;
    for (int i = 0; i < L::itemCount; ++i) nodes += getItemNode(i) ? 1 : 0;
    // A list that does not match the nodes leaves them as the layout made them.
    if (nodes != static_cast<int>(items_.size())) return;
    // Offers count from 0 but item positions from 1, so items_[0] is shown with position 1 and its
    // picture.
    for (int i = 0; i < L::itemCount; ++i)
        if (PopupGoldShopItem* node = getItemNode(i))
            node->setItemInfo(i + 1, items_[i].jewelCost, items_[i].gold);
}

std::function<void(eng::Ref*)> PopupGoldShop::onResolveControlSelector(const std::string& selectorName) {
    // A negative position means the name is not one of the buy buttons, and the base class
    // resolves it instead.
    const int position = shop_selectors::itemPosition(selectorName, L::buttonFormat, L::itemCount);
    if (position >= 0) return [this, position](eng::Ref*) { buyItem(position); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupGoldShop::buyItem(int position) {
    if (position < 0 || position >= static_cast<int>(items_.size())) return;
    // The answer arrives in a later callback, so the choice has to be kept until then.
    confirmed_ = items_[position];
    if (PopupGoldShopItem* node = getItemNode(position)) node->changeAnimation(L::buyTimeline);
    const std::string text = shop_texts::formatWithOne(StringTable::String("str_goldshop_buy_msg"),
                                                       Utils::convertToMoney(confirmed_.gold));
    DlgCommonMsgBox::createDialog(this, kConfirmTag, text, DlgCommonMsgBox::kOkCancel);
}

void PopupGoldShop::onKwGameMsgBoxResult(int tag, int button) {
    if (tag == kConfirmTag) {
        if (button == kResultOk) buyConfirmed();
        // Any answer ends the question. The reset must follow buyConfirmed, which looks the offer
        // up by the id held here.
        confirmed_ = ShopItem();
    } else if (tag == kNoJewelsTag && button == kResultOk) {
        sendMessageToHandler(kResultJewelShop);
    }
}

void PopupGoldShop::buyConfirmed() {
    for (const ShopItem& item : items_) {
        if (item.id != confirmed_.id) continue;
        // The jewels are compared when the player answers, not when the button is pressed, so a
        // balance that changed in between counts. Having exactly the price is enough: 50 jewels
        // buy an offer that costs 50.
        if (MyUserInfo::Inst()->getDiamond() >= item.jewelCost) {
            // Only a request that was really sent is counted, otherwise a later reply would be
            // taken for it.
            if (ServerRequest::Inst()->reqUpdateGoldByShop(item.jewelCost, item.gold)) ++pendingRequests_;
        } else {
            DlgCommonMsgBox::createDialog(this, kNoJewelsTag, StringTable::String("str_goldshop_nogem"),
                                          DlgCommonMsgBox::kOkCancel);
        }
        return;  // the first offer of that id
    }
}

void PopupGoldShop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    // With nothing pending, a gold reply belongs to some other sender and must not bring up the
    // thanks.
    if (pt != GF::PT::updateGoldByShop || pendingRequests_ == 0) return;
    // A refusal answers the request too, so the count drops before success is looked at.
    --pendingRequests_;
    if (succ)
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_goldshop_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
}

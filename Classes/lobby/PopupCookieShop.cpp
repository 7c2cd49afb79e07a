#include "Classes/lobby/PopupCookieShop.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Value.h"
#include "protocol/GF.h"

namespace L = layout_contract::cookie_shop;

std::vector<PopupCookieShop::ShopItem> PopupCookieShop::readItems(const eng::Value& section) {
    std::vector<ShopItem> items;
    // Rows are appended in the order they are visited, which decides the pack on sale: the first
    // one visited becomes items_.front().
    forEachCatalogueRow(section, [&items](const std::string&, const eng::Value& row) {
        items.push_back({row["uid"].asString(), row["cookie"].asInt(), row["gold"].asInt()});
    });
    return items;
}

PopupCookieShop* PopupCookieShop::create() {
    return eng::autoreleased(new PopupCookieShop());
}

void PopupCookieShop::onEnter() {
    DlgMessageBox::onEnter();
    items_ = readItems(Singleton<DataManager>::instance()->getCookieShop());
    // Only the first pack is ever shown or sold.
    if (!items_.empty()) {
        node_content::setText(getMemberNode(L::mLblPrice), Utils::convertToMoney(items_.front().goldCost));
        node_content::setText(getMemberNode(L::mLblCnt), "x" + Utils::convertInt(items_.front().cookies));
    }
    node_content::setText(getMemberNode(L::mLblTxt), StringTable::String("str_desc_cookies"));
}

std::function<void(eng::Ref*)> PopupCookieShop::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnBuy) return [this](eng::Ref* sender) { onBtnBuy(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupCookieShop::onBtnBuy(eng::Ref*) {
    if (items_.empty()) return;
    if (eng::Node* face = getMemberNode(L::mSprBuy)) Utils::pulseButton(face);
    const ShopItem& pack = items_.front();
    if (MyUserInfo::Inst()->getGold() < pack.goldCost) {
        DlgCommonMsgBox::createDialog(this, kNoGoldTag, StringTable::String("str_cookieshop_nogold"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    if (ServerRequest::Inst()->reqUpdateCookieCnt(pack.cookies, pack.goldCost)) ++pendingRequests_;
}

void PopupCookieShop::onKwGameMsgBoxResult(int tag, int button) {
    // Cancel does nothing, so the popup stays as it was.
    if (tag == kNoGoldTag && button == kResultOk) sendMessageToHandler(kResultGoldShop);
}

void PopupCookieShop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    // At zero the answer belongs to a cookie update from elsewhere, such as another screen, and
    // must bring no thank-you note; the test also keeps the counter from going below zero.
    if (pt != GF::PT::updateCookieCnt || pendingRequests_ == 0) return;
    // Failed answers are counted off too, or a later foreign answer would be taken for this
    // popup's purchase.
    --pendingRequests_;
    if (succ)
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_cookieshop_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
}

#include "Classes/lobby/PopupJewelShop.h"

#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupJewelShopItem.h"
#include "Classes/lobby/ShopSelectors.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/lobby/StoreOrders.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameIAP.h"
#include "engine/base/Value.h"
#include "protocol/GF.h"

namespace L = layout_contract::jewel_shop;

std::vector<PopupJewelShop::ShopItem> PopupJewelShop::readItems(const eng::Value& section) {
    std::vector<ShopItem> items;
    forEachCatalogueRow(section, [&items](const std::string&, const eng::Value& row) {
        items.push_back({row["store_id"].asString(), row["store_price"].asString(), row["gem"].asInt()});
    });
    return items;
}

PopupJewelShop* PopupJewelShop::create() {
    return eng::autoreleased(new PopupJewelShop());
}

PopupJewelShopItem* PopupJewelShop::getItemNode(int position) const {
    return dynamic_cast<PopupJewelShopItem*>(
        getMemberNode(shop_selectors::memberName(L::itemFormat, position)));
}

void PopupJewelShop::onEnter() {
    DlgMessageBox::onEnter();
    KwGameIAP* store = KwGameIAP::sharedInstance();
    store->setHandlerImpl(this);

    // Only real products take a place; the places past them stay empty, hidden, and do nothing.
    items_.clear();
    for (const ShopItem& item : readItems(Singleton<DataManager>::instance()->getGemShop()))
        if (!item.storeId.empty() && items_.size() < static_cast<size_t>(L::itemCount))
            items_.push_back(item);
    for (int i = 0; i < L::itemCount; ++i) {
        const bool sold = i < static_cast<int>(items_.size());
        if (PopupJewelShopItem* node = getItemNode(i)) {
            if (sold) node->setItemInfo(i + 1, shownPrice(items_[i]), items_[i].jewels);
            node->setVisible(sold);
        }
        if (eng::ControlButton* button = getButton(shop_selectors::memberName(L::buttonMemberFormat, i)))
            button->setVisible(sold);
    }

    for (const ShopItem& shopItem : items_) {
        KwGameIAPItem product;
        product.productId = shopItem.storeId;
        product.productType = kProductType;
        store->addProductInfo(product);  // the first registration of an id stays
    }
    // The prices a player pays are the store's, in the player's currency: ask for them; until the store
    // answers (or where it never does) the game data's prices stand in.
    store->requestToRefreshProductInfoForAndroid();
}

std::string PopupJewelShop::shownPrice(const ShopItem& item) {
    const KwGameIAPItem* product = KwGameIAP::sharedInstance()->getProductInfo(item.storeId);
    const bool described = product && product->hasProductInfo;
    return shop_texts::shownStorePrice(described ? product->productInfoA : "", item.priceText);
}

void PopupJewelShop::onExit() {
    // A later popup may have taken the store over already; it keeps it.
    KwGameIAP* store = KwGameIAP::sharedInstance();
    if (store->getHandler() == this) store->setHandlerImpl(nullptr);
    DlgMessageBox::onExit();
}

std::function<void(eng::Ref*)> PopupJewelShop::onResolveControlSelector(const std::string& selectorName) {
    const int position = shop_selectors::itemPosition(selectorName, L::buttonFormat, L::itemCount);
    if (position >= 0) return [this, position](eng::Ref*) { buyItem(position); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupJewelShop::buyItem(int position) {
    if (position < 0 || position >= static_cast<int>(items_.size())) return;
    // Whether the flow started or not, nothing more happens here until the store reports.
    KwGameIAP::sharedInstance()->purchaseItem(items_[position].storeId, true);
}

void PopupJewelShop::onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item,
                                                       KwGameIAPPurchaseType result) {
    if (!item || store_orders::isWithoutPurchase(result)) return;
    const ShopItem* bought = nullptr;
    for (const ShopItem& shopItem : items_)
        if (shopItem.storeId == item->productId) bought = &shopItem;  // the later of equal ids counts
    if (!bought) return;
    const std::string extra =
        result == kwiap::kPurchaseSucceeded ? KwGameIAP::sharedInstance()->lastPurchaseExtraData() : "";
    const std::string orderId = store_orders::orderIdOf(extra);
    if (ServerRequest::Inst()->reqUpdateDiamondByShop(bought->storeId, bought->jewels,
                                                      store_orders::receiptOf(extra)))
        pendingOrders_.push_back(orderId);
}

void PopupJewelShop::onKwGameIAP_ProductInfo(const KwGameIAPItem* item) {
    if (!item) return;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].storeId == item->productId)
            if (PopupJewelShopItem* node = getItemNode(static_cast<int>(i)))
                node->setItemInfo(static_cast<int>(i) + 1, shownPrice(items_[i]), items_[i].jewels);
}

void PopupJewelShop::onKwGameIAP_RestoreNonConsumableProductCompleted(std::vector<KwGameIAPItem*>,
                                                                      KwGameIAPPurchaseType) {}

void PopupJewelShop::onKwGameIAP_RestoreConsumableProductCompleted() {}

void PopupJewelShop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    // Only the answers to this shop's own crediting requests (other screens spend jewels by the same name).
    if (pt != GF::PT::updateDiamondByShop || pendingOrders_.empty()) return;
    const std::string orderId = pendingOrders_.front();
    pendingOrders_.pop_front();
    if (!succ) return;  // the order stays with the store, which delivers it again on the next purchase
    // Credited: the store may now close the order, so it is never delivered (and credited) again.
    if (!orderId.empty()) KwGameIAP::sharedInstance()->consumePurchase(orderId);
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_cashshop_thankyou"),
                                  DlgCommonMsgBox::kOkOnly);
}

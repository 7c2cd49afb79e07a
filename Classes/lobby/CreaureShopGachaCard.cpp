#include "Classes/lobby/CreaureShopGachaCard.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/server/MyUserInfo.h"

namespace L = layout_contract::creature_shop;

CreaureShopGachaCard* CreaureShopGachaCard::create() {
    return eng::autoreleased(new CreaureShopGachaCard());
}

void CreaureShopGachaCard::onEnter() {
    DlgMessageBox::onEnter();
    node_content::setText(getMemberNode(L::mLblRedraw), StringTable::String("str_creatureshop_redraw"));
    node_content::setText(getMemberNode(L::mLblOk), StringTable::String("str_creatureshop_card_ok"));
}

void CreaureShopGachaCard::setCard(const std::string& creatureId, int jewelPrice, int goldPrice, int soulPrice) {
    creatureId_ = creatureId;
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatureId);
    const CreatureInfo& mine = MyUserInfo::Inst()->getCreatureInfoById(creatureId);
    node_content::setFrame(getMemberNode(L::mSprMonster), creature_frames::pictureFrame(item.gacha_image));
    node_content::setText(getMemberNode(L::mLblName), StringTable::String(item.creature_name));
    creature_frames::showLevel(getMemberNode(L::mLevelBMFont), mine.level);
    node_content::setText(getMemberNode(L::mPowerLabel), creature_frames::powerText(item.damage, mine.damage));

    int price = jewelPrice;
    if (price < 1) {
        price = goldPrice;
        if (price >= 1) {
            node_content::setFrame(getMemberNode(L::mPriceType), "gold.png");
        } else {
            price = soulPrice;
            node_content::setFrame(getMemberNode(L::mPriceType), "soul.png");
        }
    }
    node_content::setText(getMemberNode(L::mPriceLabel), Utils::convertToMoney(price));
}

void CreaureShopGachaCard::onBackBtnClicked() {
    sendMessageToHandler(kResultOk);
}

#include "Classes/lobby/PopupCharacterInfo.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/lobby/UpgradeShopCharacterItemHandler.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/scene/Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::upgrade_shop;
namespace cc = character_challenge;

PopupCharacterInfo* PopupCharacterInfo::create() {
    return eng::autoreleased(new PopupCharacterInfo());
}

void PopupCharacterInfo::onEnter() {
    DlgMessageBox::onEnter();
    node_content::setText(getMemberNode(L::mLblPowerTitle), StringTable::String("str_upgradeshop_power"));
    node_content::setText(getMemberNode(L::mLblAbilityTitle), StringTable::String("str_upgradeshop_ability"));
    node_content::setText(getMemberNode(L::mLblBuy), StringTable::String("str_upgradeshop_buy"));
    node_content::setText(getMemberNode(L::mLblChallengeBuy), StringTable::String("str_upgradeshop_buy"));
    node_content::setText(getMemberNode(L::mLblOwned), StringTable::String("str_upgradeshop_owned"));
    refreshCharacterInfos();
}

std::function<void(eng::Ref*)> PopupCharacterInfo::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnBuy) return [this](eng::Ref* s) { onBtnBuy(s); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupCharacterInfo::setShown(const char* member, bool shown) {
    if (eng::Node* node = getMemberNode(member)) node->setVisible(shown);
}

bool PopupCharacterInfo::checkChallengeComplete() const {
    // An id the catalogue lacks gives a record with an empty uid, which must not pass as a met
    // challenge.
    return !character_.uid.empty() && cc::isMet(character_);
}

void PopupCharacterInfo::refreshCharacterInfos() {
    // The id comes from the shared data store, not from a parameter, so it has to be stored there
    // before this popup enters.
    const std::string& id = Singleton<DataManager>::instance()->getCharacterInfoId();
    // character_ is a copy, so a change of ownership in the catalogue shows here only after the
    // next refresh.
    character_ = InfoManager::Inst()->getCharacterItemById(id);
    // Cleared first because the owned or unknown view returns early and would otherwise keep the
    // price of an earlier refresh.
    price_ = cc::Price();
    node_content::setFrame(getMemberNode(L::mCharacterSprite), character_.image);
    node_content::setText(getMemberNode(L::mCharacterNameLabel), character_.name);
    node_content::setText(getMemberNode(L::mCharacterNickNameLabel), character_.nickname);
    node_content::setText(getMemberNode(L::mCharacterDescLabel), character_.desc);
    node_content::setText(getMemberNode(L::mCharacterPowerLabel), " +" + std::to_string(character_.power));
    node_content::setText(getMemberNode(L::mCharacterAbilityLabel),
                          shop_texts::formatWithInts(character_.abilitydesc, {character_.abilityvar}));

    // A character the catalogue lacks shows nothing to buy.
    if (character_.owned || character_.uid.empty()) {
        setShown(L::mBuyBtnNode, false);
        setShown(L::mProductCharacterNode, false);
        // An unknown character hides this label too: it is neither for sale nor owned.
        setShown(L::mLblOwned, character_.owned);
        return;
    }
    setShown(L::mLblOwned, false);
    if (checkChallengeComplete()) {
        setShown(L::mBuyBtnNode, true);
        setShown(L::mProductCharacterNode, false);
        // The flag selects the challenge price here; the goal view below passes false for the
        // direct price. Either way price_ must be set along with the label, since buy() charges
        // from it.
        price_ = cc::priceOf(character_, true);
        node_content::setFrame(getMemberNode(L::mPriceTypeSprite), cc::priceTypeFrame(price_.type));
        node_content::setText(getMemberNode(L::mPriceLabel), Utils::convertToMoney(price_.amount));
        return;
    }
    // The view may be refreshed many times, but the popup may rise only once: from y = 300 it goes
    // to 350 and stays there on the next refresh.
    if (!raised_) {
        setPositionY(getPositionY() + kGoalRaise);
        raised_ = true;
    }
    setShown(L::mBuyBtnNode, false);
    setShown(L::mProductCharacterNode, true);
    node_content::setText(getMemberNode(L::mChallengeHelpLabel), StringTable::String("str_achieve_gold"));
    node_content::setText(getMemberNode(L::mChallengeLabel), cc::challengeText(character_));
    price_ = cc::priceOf(character_, false);
    node_content::setFrame(getMemberNode(L::mChallengePriceTypeSprite), cc::priceTypeFrame(price_.type));
    node_content::setText(getMemberNode(L::mChallengePriceLabel), Utils::convertToMoney(price_.amount));
}

void PopupCharacterInfo::onBtnBuy(eng::Ref* sender) {
    if (character_.uid.empty() || character_.owned || pending_) return;
    Utils::pulseButton(sender);
    DlgCommonMsgBox::createDialog(this, kBuyTag, StringTable::String("str_buy_character"),
                                  DlgCommonMsgBox::kOkCancel);
}

void PopupCharacterInfo::onKwGameMsgBoxResult(int tag, int button) {
    // The note has nothing to decide, so any button on it leads to the refresh. This must come
    // before the purchase test, which accepts only OK.
    if (tag == kThanksTag) {
        refreshCharacterInfos();
        return;
    }
    if (tag == kBuyTag && button == kResultOk) buy();
}

void PopupCharacterInfo::buy() {
    // Tested again because the question box was open since the press, and the state may have
    // changed meanwhile.
    if (character_.uid.empty() || character_.owned || pending_) return;
    // Without a known price neither the shortage test nor the request would have a sound amount,
    // so the purchase ends with a message.
    if (!price_.known) {
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_upgradeshop_price_fault"),
                                      DlgCommonMsgBox::kOkOnly);
        return;
    }
    // A shortage is not handled in this popup: it becomes one of the results 101 to 103 for the
    // handler, and no request is sent.
    switch (cc::shortage(price_)) {
        case UpgradeShopCharacterItemHandler::kNoGold:
            sendMessageToHandler(kResultNoGold);
            return;
        case UpgradeShopCharacterItemHandler::kNoSoul:
            sendMessageToHandler(kResultNoSoul);
            return;
        case UpgradeShopCharacterItemHandler::kNoJewel:
            sendMessageToHandler(kResultNoJewel);
            return;
        default:
            break;
    }
    // The flag follows the request's return value, so a request that was not accepted does not
    // leave the button blocked.
    if (ServerRequest::Inst()->reqBuyChar(character_.uid, price_.gold, price_.jewel, price_.soul))
        pending_ = true;
}

void PopupCharacterInfo::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt != GF::PT::buyChar || !pending_) return;
    // Cleared on failure as well, so that the player can try again; only a success brings the note
    // whose closing refreshes the view.
    pending_ = false;
    if (succ)
        DlgCommonMsgBox::createDialog(this, kThanksTag, StringTable::String("str_buy_character_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
}

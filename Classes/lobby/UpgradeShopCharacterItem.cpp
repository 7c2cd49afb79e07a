#include "Classes/lobby/UpgradeShopCharacterItem.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/UpgradeShopCharacterItemHandler.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/scene/Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::upgrade_shop;
namespace cc = character_challenge;

UpgradeShopCharacterItem* UpgradeShopCharacterItem::create() {
    return eng::autoreleased(new UpgradeShopCharacterItem());
}

std::function<void(eng::Ref*)> UpgradeShopCharacterItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnCharacterSelect) return [this](eng::Ref* s) { onBtnCharacterSelect(s); };
    if (selectorName == L::onBtnCharacterHelp) return [this](eng::Ref* s) { onBtnCharacterHelp(s); };
    return NetworkGameObject::onResolveControlSelector(selectorName);
}

void UpgradeShopCharacterItem::setShown(const char* member, bool shown) {
    if (eng::Node* node = getMemberNode(member)) node->setVisible(shown);
}

// An empty card never counts as complete, whatever the default record would say.
bool UpgradeShopCharacterItem::checkChallengeComplete() const {
    return hasCharacter_ && cc::isMet(character_);
}

void UpgradeShopCharacterItem::setCharacterItem(const ShopCharacterItem* character) {
    hasCharacter_ = character != nullptr;
    character_ = character ? *character : ShopCharacterItem();
    // Dropping the old price keeps an owned or empty card from holding the price of the character
    // it showed before.
    price_ = cc::Price();
    setShown(L::mEmptyMark, !hasCharacter_);  // a place kept for characters to come
    if (!hasCharacter_) {
        setShown(L::mDefaultInfoNode, false);
        setShown(L::mMyCharacterNode, false);
        setShown(L::mProductCharacterNode, false);
        return;
    }
    setShown(L::mDefaultInfoNode, true);
    node_content::setText(getMemberNode(L::mLabelPower), " +" + std::to_string(character_.power));
    node_content::setText(getMemberNode(L::mLblName), character_.name);

    auto* sprite = dynamic_cast<eng::Sprite*>(getMemberNode(L::mCharacterSprite));
    eng::Node* help = getMemberNode(L::mSprHelp);
    // The layout's places are those of a card for sale; an owned card moves from there.
    if (!spritePlaced_) {
        // The places are read only at the first filling, before any code has moved the nodes.
        // Reading them again after an owned character was shown would take the moved places for
        // the layout's own.
        if (sprite) spritePosition_ = sprite->getPosition();
        if (help) helpPosition_ = help->getPosition();
        spritePlaced_ = true;
    }
    if (sprite) node_content::setFrame(sprite, character_.image);

    if (character_.owned) {
        setShown(L::mProductCharacterNode, false);
        setShown(L::mMyCharacterNode, true);
        if (sprite) {
            sprite->setOpacity(255);
            // Only the height changes; the x comes from the layout's place.
            sprite->setPosition(spritePosition_.x, 0);
            sprite->setScale(kOwnedScale);
        }
        if (help) help->setPosition(0, 90);
        // Whether a card is the active one is looked up in the profile at filling time, so after a
        // change the card must be filled again to move the marker.
        const bool active = character_.uid == MyUserInfo::Inst()->getSelectedChar();
        setShown(L::mSelectedMarker, active);
        node_content::setText(getMemberNode(L::mLblUse),
                              StringTable::String(active ? "str_upgradeshop_in_use" : "str_upgradeshop_use"));
        return;
    }
    setShown(L::mProductCharacterNode, true);
    setShown(L::mMyCharacterNode, false);
    if (sprite) {
        // Opacity, place and scale are all put back, since the card may have shown an owned
        // character before.
        sprite->setOpacity(kTranslucent);
        sprite->setPosition(spritePosition_);
        sprite->setScale(1.0f);
    }
    if (help) help->setPosition(helpPosition_);
    const bool met = checkChallengeComplete();
    setShown(L::mChallengeLabel, true);
    node_content::setText(
        getMemberNode(L::mChallengeLabel),
        met ? StringTable::String("str_char_challenge_complete") : cc::challengeText(character_));
    setShown(L::mChallengeLockSprite, !met);
    // The same `met` decides the challenge text, the lock and the price, so the card cannot show a
    // lock next to the challenge price. The price is kept because buy() sends exactly what is
    // shown here.
    price_ = cc::priceOf(character_, met);
    node_content::setText(getMemberNode(L::mPriceLabel), Utils::convertToMoney(price_.amount));
    node_content::setFrame(getMemberNode(L::mPriceTypeSprite), cc::priceTypeFrame(price_.type));
}

void UpgradeShopCharacterItem::sendEventToHandler(int event) {
    // Without a handler the event is dropped.
    if (handler_) handler_->onCharacterSelect(character_.uid, event);
}

void UpgradeShopCharacterItem::onBtnCharacterSelect(eng::Ref* sender) {
    if (!hasCharacter_ || pending_) return;
    Utils::pulseButton(sender);
    if (character_.uid == MyUserInfo::Inst()->getSelectedChar()) return;  // already the one playing
    if (character_.owned) {
        DlgCommonMsgBox::createDialog(this, kChangeTag, StringTable::String("str_use_character"),
                                      DlgCommonMsgBox::kOkCancel);
    } else {
        DlgCommonMsgBox::createDialog(this, kBuyTag, StringTable::String("str_buy_character"),
                                      DlgCommonMsgBox::kOkCancel);
    }
}

void UpgradeShopCharacterItem::onBtnCharacterHelp(eng::Ref* sender) {
    if (!hasCharacter_) return;
    Utils::pulseButton(sender);
    sendEventToHandler(UpgradeShopCharacterItemHandler::kShowDetails);
}

void UpgradeShopCharacterItem::onKwGameMsgBoxResult(int tag, int button) {
    // The state is tested again because time passes between the question and its answer: the card
    // may have been emptied or a request sent meanwhile.
    if (button != DlgMessageBox::kResultOk || !hasCharacter_ || pending_) return;
    if (tag == kChangeTag) {
        // The character may have become the active one while the question was open. The flag is
        // set only when the request was accepted; otherwise no response would come to clear it and
        // the card would stay blocked.
        if (character_.uid != MyUserInfo::Inst()->getSelectedChar() &&
            ServerRequest::Inst()->reqChangeChar(character_.uid))
            pending_ = true;
    } else if (tag == kBuyTag) {
        buy();
    }
}

// The checks run from the profile to the price to the balances, and each one that fails ends the
// purchase before anything is sent.
void UpgradeShopCharacterItem::buy() {
    if (MyUserInfo::Inst()->getCharInfo().count(character_.uid)) return;  // bought meanwhile
    if (!price_.known) {
        // No handler is given, since there is nothing to do after this notice is closed.
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_upgradeshop_price_fault"),
                                      DlgCommonMsgBox::kOkOnly);
        return;
    }
    // A shortage of 0 means the price can be paid; any other value is handed to the shop as the
    // event code.
    if (const int lacking = cc::shortage(price_)) {
        sendEventToHandler(lacking);
        return;
    }
    if (ServerRequest::Inst()->reqBuyChar(character_.uid, price_.gold, price_.jewel, price_.soul))
        pending_ = true;
}

void UpgradeShopCharacterItem::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    NetworkGameObject::onServerResponse(pt, succ, errCode, data);
    // Success and refusal both end the wait, so a refused purchase can be tried again.
    if (pending_ && (pt == GF::PT::buyChar || pt == GF::PT::changeChar)) pending_ = false;
}

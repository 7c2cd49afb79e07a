// One character card of the upgrade shop: the character's picture, name and power; an owned one can be
// made the active character, another can be bought at its challenge price once its challenge is met, at
// its direct price before. Buying and changing ask first; the card sends the request itself and sends
// it only once while the server has not answered.
#pragma once

#include <string>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/GameObject.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/lobby/CharacterChallenge.h"

class UpgradeShopCharacterItemHandler;

class UpgradeShopCharacterItem : public NetworkGameObject, public KwGameMsgBoxHandler {
  public:
    /// Common message box tags: the purchase question and the change question.
    static constexpr int kBuyTag = 1;
    static constexpr int kChangeTag = 2;
    static constexpr int kTranslucent = 150;
    static constexpr float kOwnedScale = 1.3f;

    static UpgradeShopCharacterItem* create();
    const char* className() const override { return "UpgradeShopCharacterItem"; }

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Shows a copy of `character`; null makes an empty card.
    void setCharacterItem(const ShopCharacterItem* character);
    void setItemHandler(UpgradeShopCharacterItemHandler* handler) { handler_ = handler; }
    bool checkChallengeComplete() const;
    void sendEventToHandler(int event);

    void onBtnCharacterSelect(eng::Ref* sender);
    void onBtnCharacterHelp(eng::Ref* sender);
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    /// The character shown, or null for an empty card.
    const ShopCharacterItem* getCharacterItem() const { return hasCharacter_ ? &character_ : nullptr; }
    const character_challenge::Price& getPrice() const { return price_; }
    bool isRequestPending() const { return pending_; }

  private:
    void setShown(const char* member, bool shown);
    void buy();

    // A copy: the card's question may outlive a reload of the shop's list.
    ShopCharacterItem character_;
    bool hasCharacter_ = false;
    UpgradeShopCharacterItemHandler* handler_ = nullptr;  // not owning: the shop
    character_challenge::Price price_;
    eng::Vec2 spritePosition_;
    bool spritePlaced_ = false;
    eng::Vec2 helpPosition_;
    bool pending_ = false;  // a purchase or change of this card is on its way
};

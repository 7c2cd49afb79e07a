// One character in detail, opened from the upgrade shop: its picture, names, power and ability, and, when
// the player does not own it, its price (the challenge price once the challenge is met, else the goal and
// the direct price). Buying asks first; a shortage closes the popup with the shortage's result so that
// the shop offers the matching currency shop.
#pragma once

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/lobby/CharacterChallenge.h"

class PopupCharacterInfo : public DlgMessageBox, public KwGameMsgBoxHandler {
  public:
    /// Results: the player lacks gold, souls or jewels for the price.
    static constexpr int kResultNoGold = 101;
    static constexpr int kResultNoSoul = 102;
    static constexpr int kResultNoJewel = 103;
    /// Common message box tags: the purchase question and the thank-you note.
    static constexpr int kBuyTag = 1;
    static constexpr int kThanksTag = 2;
    /// How far the popup rises to show the goal panel.
    static constexpr float kGoalRaise = 50;

    static PopupCharacterInfo* create();
    const char* className() const override { return "PopupCharacterInfo"; }

    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Shows the character whose id the shop stored in the game data store.
    void refreshCharacterInfos();
    bool checkChallengeComplete() const;
    void onBtnBuy(eng::Ref* sender);
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const ShopCharacterItem& getCharacter() const { return character_; }
    const character_challenge::Price& getPrice() const { return price_; }
    bool isRequestPending() const { return pending_; }

  private:
    void setShown(const char* member, bool shown);
    void buy();

    ShopCharacterItem character_;
    character_challenge::Price price_;
    bool raised_ = false;
    bool pending_ = false;  // a purchase of this popup is on its way
};

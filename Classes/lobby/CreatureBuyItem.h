// One box of the creature shop: its ball, currency and price, and the grade range it draws from. A press
// pulses the ball and hands the box to the shop; its "Chances" strip along the top opens the box's odds.
#pragma once

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/GameObject.h"

class PopupCreatureShop;

class CreatureBuyItem : public GameObject {
  public:
    static CreatureBuyItem* create();
    const char* className() const override { return "CreatureBuyItem"; }

    void setItem(PopupCreatureShop* shop, const CreatureBuyItemInfo* box);
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnSelect(eng::Ref* sender);
    /// Opens the chances of the box over the shop.
    void onBtnChances(eng::Ref* sender);

    static constexpr const char* kChancesSelector = "onBtnChances";
    static constexpr float kChancesHeight = 34;

    const CreatureBuyItemInfo* getBox() const { return box_; }

  private:
    /// Adds the chances button once, and keeps the ball's own button off the strip it sits on.
    void addChancesButton();

    bool chancesAdded_ = false;
    PopupCreatureShop* shop_ = nullptr;         // not owning
    const CreatureBuyItemInfo* box_ = nullptr;  // not owning: the catalogue's record
};

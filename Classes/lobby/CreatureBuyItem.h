// One box of the creature shop: its ball, currency and price, and the grade range it draws from. A press
// pulses the ball and hands the box to the shop.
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

    const CreatureBuyItemInfo* getBox() const { return box_; }

  private:
    PopupCreatureShop* shop_ = nullptr;         // not owning
    const CreatureBuyItemInfo* box_ = nullptr;  // not owning: the catalogue's record
};

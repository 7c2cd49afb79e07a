// One card of the creature shop's strip: a creature's picture with its grade and effect badges.
#pragma once

#include "Classes/frame/GameObject.h"

struct ShopCreatureItem;

class CreatureShopCard : public GameObject {
  public:
    static CreatureShopCard* create();
    const char* className() const override { return "CreatureShopCard"; }

    void setCard(const ShopCreatureItem& creature);
    /// The creature the card shows ("" before the first setCard).
    const std::string& getCreatureId() const { return creatureId_; }

  private:
    std::string creatureId_;
};

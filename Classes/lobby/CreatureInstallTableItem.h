// One tile of the equipment screen's collection: an owned creature with its badges, "+level" and power,
// or an empty place.
#pragma once

#include "Classes/data/UserInfo.h"
#include "Classes/frame/GameObject.h"

class CreatureInstallTableItem : public GameObject {
  public:
    static CreatureInstallTableItem* create();
    const char* className() const override { return "CreatureInstallTableItem"; }

    /// An entry with an empty id shows the empty place.
    void setItem(const CreatureInfo& creature);
    const std::string& getCreatureId() const { return creatureId_; }

  private:
    std::string creatureId_;
};

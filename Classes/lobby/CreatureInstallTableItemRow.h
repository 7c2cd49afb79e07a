// One column of the equipment screen's collection: three tiles, top to bottom; a tap on a tile opens
// the detail popup of its creature.
#pragma once

#include <array>

#include "Classes/data/UserInfo.h"
#include "Classes/frame/GameObject.h"

class PopupCreatureInstall;

class CreatureInstallTableItemRow : public GameObject {
  public:
    static constexpr int kItems = 3;

    static CreatureInstallTableItemRow* create();
    const char* className() const override { return "CreatureInstallTableItemRow"; }

    void setItems(PopupCreatureInstall* popup, const std::array<CreatureInfo, kItems>& creatures);
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    /// Opens the detail popup for tile `position` (0 to 2).
    void onBtnItem(int position);

  private:
    PopupCreatureInstall* popup_ = nullptr;  // not owning
    std::array<CreatureInfo, kItems> creatures_;
};

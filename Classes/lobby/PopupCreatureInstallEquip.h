// The detail popup of one creature on the equipment screen: picture, badges, name, "+level", power and
// description, and Equip 1/2/3. A creature already in a slot cannot be equipped again (the buttons are
// off), so a creature is in one slot at most. During the tutorial it walks the player through equipping
// into slot 2 and closing with OK.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

class PopupCreatureInstall;

class PopupCreatureInstallEquip : public DlgMessageBox {
  public:
    static constexpr int kTutorialSlot = 1;  // slot 2

    static PopupCreatureInstallEquip* create();
    const char* className() const override { return "PopupCreatureInstallEquip"; }

    void setItem(PopupCreatureInstall* popup, const std::string& creatureId);
    void setDesc(const std::string& creatureId);
    void setImages(const std::string& creatureId);
    void setBtnState(const std::string& creatureId);
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    /// Equips into slot `index` (0 to 2) while the creature is in none.
    void onBtnEquip(int index);

    bool canEquip() const { return canEquip_; }
    const std::string& getCreatureId() const { return creatureId_; }

  private:
    void openTutorialPage(const std::string& file, std::function<void()> then);

    PopupCreatureInstall* popup_ = nullptr;  // not owning: the equipment popup below
    std::string creatureId_;
    bool canEquip_ = true;
};

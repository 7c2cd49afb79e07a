// The popup after a fruit upgrade: the new fruit, shining, and the damage before and after.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupPlantUpgradeInfo : public DlgMessageBox {
  public:
    static PopupPlantUpgradeInfo* create();
    const char* className() const override { return "PopupPlantUpgradeInfo"; }

    /// Fills the text and the fruit from the player's fruit level.
    void onEnter() override;

  private:
    bool filled_ = false;
};

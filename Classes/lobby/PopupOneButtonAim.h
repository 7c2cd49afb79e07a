// The one-button aim's options: on or off, and the sweep's speed from 1 to 5. Each change is stored at once
// (SettingVal) and read by the next game. Opened from the options; main thread only.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupOneButtonAim : public DlgMessageBox {
  public:
    static PopupOneButtonAim* create();
    const char* className() const override { return "PopupOneButtonAim"; }

    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnToggle(eng::Ref* sender);
    /// One step slower or faster, within 1 to 5.
    void onBtnSlower(eng::Ref* sender);
    void onBtnFaster(eng::Ref* sender);

  private:
    void showState();
};

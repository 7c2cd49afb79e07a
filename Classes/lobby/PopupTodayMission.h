// The today-mission popup: explains that clearing the day's mission opens the bonus stage.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupTodayMission : public DlgMessageBox {
  public:
    static PopupTodayMission* create();
    const char* className() const override { return "PopupTodayMission"; }

    /// Fills "mMissionDescLabel" with the explanation.
    void onEnter() override;
};

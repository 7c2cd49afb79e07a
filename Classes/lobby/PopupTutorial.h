// The base of the tutorial popups of the lobby and the shops: the back key does not close them, so a
// tutorial step cannot be skipped by accident.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupTutorial : public DlgMessageBox {
  public:
    static PopupTutorial* create();
    const char* className() const override { return "PopupTutorial"; }
    void onBackBtnClicked() override {}
};

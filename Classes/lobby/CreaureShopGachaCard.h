// The card a draw ends on: the drawn creature large, its "+level" and power, and the price of drawing
// again from the same box. OK closes with result 1; the redraw button closes with result 0, which the
// shop answers with another draw. The back key only closes (result 1): a paid draw needs a press.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

class CreaureShopGachaCard : public DlgMessageBox {
  public:
    static CreaureShopGachaCard* create();
    const char* className() const override { return "CreaureShopGachaCard"; }

    void onEnter() override;
    void setCard(const std::string& creatureId, int jewelPrice, int goldPrice, int soulPrice);
    void onBackBtnClicked() override;

    const std::string& getCreatureId() const { return creatureId_; }

  private:
    std::string creatureId_;
};

// The new-best-score popup of the result: the best score and the share bonus in souls. Its OK posts the
// best floor and score to Facebook instead of closing; a successful post dims OK (one post only) and asks
// the server for the bonus souls. The close button and the back key close it with result 0.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupBestScore : public DlgMessageBox {
  public:
    static constexpr uint8_t kOkReady = 255;
    static constexpr uint8_t kOkDimmed = 128;

    static PopupBestScore* create();
    const char* className() const override { return "PopupBestScore"; }

    void onEnter() override;
    /// Posts to Facebook while OK shows at full opacity; does not close.
    void onBtnOk(eng::Ref* sender) override;
    void onFBPostWallComplete(bool success) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    int getShareBonus() const { return shareBonus_; }

  private:
    int shareBonus_ = 0;
    bool soulRequested_ = false;
};

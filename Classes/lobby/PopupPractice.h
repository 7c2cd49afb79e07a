// The practice popup: a game without the server, timed or without a time limit. Opened from the lobby,
// and from the title when no server answers. Its buttons mark the next games as practice and go to the
// loading screen; no request is sent and no cookie spent. Main thread only.
#pragma once

#include "Classes/frame/DlgMessageBox.h"

class PopupPractice : public DlgMessageBox {
  public:
    static PopupPractice* create();
    const char* className() const override { return "PopupPractice"; }

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnTimed(eng::Ref* sender);
    void onBtnUntimed(eng::Ref* sender);

  private:
    void start(bool untimed);

    bool starting_ = false;
};

// The consent popup of the title screen: the terms of service and the privacy policy, each with a tick
// box. Its close button means "continue": with both boxes ticked it closes with OK, otherwise it asks
// for both ticks and stays.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

class PopupArticle : public DlgMessageBox {
  public:
    static constexpr const char* kServiceFile = "eula/service.txt";
    static constexpr const char* kPrivateFile = "eula/private.txt";
    static constexpr uint8_t kOkDimmed = 128;
    static constexpr uint8_t kOkReady = 255;

    static PopupArticle* create();
    const char* className() const override { return "PopupArticle"; }

    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void onBtnAgree1(eng::Ref* sender);
    void onBtnAgree2(eng::Ref* sender);
    /// Continue.
    void onBtnClose(eng::Ref* sender) override;

    /// The whole text of a resource file; empty when it cannot be read. The answer is one shared string,
    /// overwritten by the next call.
    static const std::string& loadEula(const std::string& path);

    /// Both ticked boxes show.
    bool bothAgreed() const;
    /// The ticked picture of box 1 (terms) or 2 (privacy) shows.
    bool isAgreed(int box) const;

  private:
    void toggle(const char* ticked, const char* unticked);
    void refreshOk();
};

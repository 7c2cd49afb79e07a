// The consent popup of the title screen: the terms of service and the privacy policy, each with a tick
// box. Its close button means "continue": with both boxes ticked it closes with OK, otherwise it asks
// for both ticks and stays.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

class PopupArticle : public DlgMessageBox {
  public:
    // Korean texts; every other language reads the English ones, never Korean legal text it cannot read.
    static constexpr const char* kServiceFile = "eula/service.txt";
    static constexpr const char* kPrivateFile = "eula/private.txt";
    static constexpr const char* kServiceFileEn = "eula/service_en.txt";
    static constexpr const char* kPrivateFileEn = "eula/private_en.txt";
    static constexpr uint8_t kOkDimmed = 128;
    static constexpr uint8_t kOkReady = 255;
    static constexpr const char* kReadyFrame = "button_dial_01.png";
    static constexpr const char* kWaitingFrame = "button_grey.png";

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
    /// The terms (`privacy` false) or the privacy policy in the player's language.
    static const char* eulaFile(bool privacy);

    /// Both ticked boxes show.
    bool bothAgreed() const;
    /// The ticked picture of box 1 (terms) or 2 (privacy) shows.
    bool isAgreed(int box) const;

  private:
    void toggle(const char* ticked, const char* unticked);
    void refreshOk();
};

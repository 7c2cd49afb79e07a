// The greeting editor: one line the player shows to friends on the leaderboard. OK accepts a text that
// fits and closes with result 1; the opener then sends GameMsg. Nothing written (or close) answers 0 and
// leaves GameMsg alone, so an empty box never sends the last greeting again. The text is kept exactly
// as written: marks such as "%s" or "<b>" are words like any other and never act as a format.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

namespace eng {
class EditBox;
}

class PopupGameMessage : public DlgMessageBox {
  public:
    /// The greeting last accepted in this process ("" at start).
    static std::string GameMsg;
    /// The server keeps at most this many bytes; the box lets fewer characters in.
    static constexpr size_t kMaxBytes = 120;
    static constexpr int kMaxChars = 40;
    static constexpr float kEditWidth = 430, kEditHeight = 60;
    static constexpr float kFontSize = 23;

    /// Why a text cannot be a greeting.
    enum class Check { Ok, Empty, TooLong, ControlCharacters };
    static Check checkGreeting(const std::string& text);

    static PopupGameMessage* create();
    ~PopupGameMessage() override;
    const char* className() const override { return "PopupGameMessage"; }

    void onEnter() override;
    void onExit() override;
    void onBtnOk(eng::Ref* sender) override;

    eng::EditBox* getEditBox() const { return editBox_; }

  private:
    void applyTexts();
    eng::EditBox* editBox_ = nullptr;  // not owning: a child of "mEditBoxRoot"
};

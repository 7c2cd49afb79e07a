// The language field of the options popup: the selected language code and its name in "mLblLang".
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

class PopupOptionLang : public GameObject {
  public:
    static PopupOptionLang* create();
    const char* className() const override { return "PopupOptionLang"; }

    /// The language the texts are in: the stored one, else the device's, else English when the game
    /// does not offer it.
    static std::string currentLanguage();

    void onEnter() override;
    /// Selects currentLanguage() and shows it.
    void checkLang();
    /// Shows the selected code's name; nothing for a code without one.
    void updateLabel();

    const std::string& getSelected() const { return selected_; }
    void setSelected(const std::string& code) { selected_ = code; }

  protected:
    std::string selected_;
};

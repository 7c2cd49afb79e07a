// One on/off switch of the options popup. Its layout has four timelines: "on" and "off" show a state at
// once, "on_to_off" and "off_to_on" slide between them.
#pragma once

#include "Classes/frame/GameObject.h"

class PopupOptionBtn : public GameObject {
  public:
    static constexpr const char* kOn = "on";
    static constexpr const char* kOff = "off";
    static constexpr const char* kOnToOff = "on_to_off";
    static constexpr const char* kOffToOn = "off_to_on";

    static PopupOptionBtn* create();
    const char* className() const override { return "PopupOptionBtn"; }

    /// Shows `on` at once.
    void showState(bool on);
    /// Slides to `on` from the other state.
    void switchTo(bool on);
    bool isOn() const { return on_; }
    /// The timeline played last ("" before the first).
    const std::string& lastAnimation() const { return lastAnimation_; }

    void changeAnimation(const std::string& name) override;

  private:
    bool on_ = false;
    std::string lastAnimation_;
};

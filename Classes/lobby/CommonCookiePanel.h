// The cookie counter that layouts place wherever cookies are shown: one sprite per cookie and a text with
// the surplus over the regeneration cap, "Max" at the cap, or the time to the next regenerated cookie.
// When that time runs out it asks the server for the cookie once and waits for a cookie response.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

class CommonCookiePanel : public NetworkGameObject {
  public:
    static constexpr float kTextInterval = 1.0f;
    static constexpr const char* kTextSchedule = "cookie_text";

    static CommonCookiePanel* create();
    const char* className() const override { return "CommonCookiePanel"; }

    /// Shows the cookies and the text, then refreshes the text every second.
    void onEnter() override;
    void onExit() override;

    /// "mSpr<k>" is shown when the player has at least k cookies.
    void updateCookieSprite();
    /// The text under the cookies; left alone while a refill is pending.
    void updateCookieTxt();

    /// A successful cookie response ends a pending refill and refreshes the panel.
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    bool isRefillPending() const { return refillPending_; }

  private:
    bool refillPending_ = false;
};

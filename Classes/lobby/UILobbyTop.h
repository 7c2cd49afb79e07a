// The lobby's top bar: jewels, gold and souls as counting labels, and the level badge with the progress
// to the next level. Screens embed it wherever the balances show; after every response that can change a
// balance or the experience it counts to the new values.
#pragma once

#include <string>

#include "Classes/frame/AnimateNum.h"
#include "Classes/frame/GameObject.h"

class UILobbyTop : public NetworkGameObject {
  public:
    /// Progress bar width: the filled part spans this much, on top of the always-shown stub.
    static constexpr float kProgressSpan = 138.0f;
    static constexpr float kProgressStub = 20.0f;

    static UILobbyTop* create();
    const char* className() const override { return "UILobbyTop"; }

    /// Binds the counters to their labels at 0, then shows the profile at once.
    void onEnter() override;
    void onExit() override;
    /// Advances the three counters.
    void update(float dt) override;

    /// Level, level progress and the three balances from the profile.
    void refreshMyInfo(bool animate);
    void setDiamond(int value, bool animate) { diamond_.setNumber(value, animate); }
    void setGold(int value, bool animate) { gold_.setNumber(value, animate); }
    void setSoul(int value, bool animate) { soul_.setNumber(value, animate); }
    /// `fraction` is the progress to the next level in [0, 1].
    void setLevel(int level, float fraction);

    /// Balance-changing responses refresh the bar with counting.
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    const AnimateNum& diamondCounter() const { return diamond_; }
    const AnimateNum& goldCounter() const { return gold_; }
    const AnimateNum& soulCounter() const { return soul_; }

  private:
    AnimateNum diamond_;
    AnimateNum gold_;
    AnimateNum soul_;
};

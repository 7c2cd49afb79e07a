// The fever gauge ("mFeverBar" of the play field, root of "ui/game/ui_fever_bar.ccbi"): one lamp per
// scoring shot of the running combo. While charging, the lit lamps follow the target one lamp per frame
// and the cross shows how full the gauge is; during a fever and its ending the lamps stay as they are.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

class FeverBarManager : public GameObject {
  public:
    static constexpr const char* kLayoutClassName = "FeverBarManager";
    static constexpr const char* kGo = "fever_go";
    static constexpr const char* kIng = "fever_ing";
    static constexpr const char* kEnd = "fever_end";
    static constexpr const char* kUpdateKey = "FeverBarManager_update";
    enum State { Charging = 1, Running = 2, Ending = 3 };

    static FeverBarManager* create();
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override;
    void onExit() override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void setFeverCnt(int count, int lamps);
    void playFeverMode();
    void playFeverEnd();
    /// One frame of the lamps (charging only).
    void step();

    int state() const { return state_; }
    int lit() const { return lit_; }
    int target() const { return target_; }
    int lampCount() const { return lampCount_; }

  private:
    void setLampOpacity(int lamp, int opacity);

    int lampCount_ = 0;
    int lit_ = 0;
    int target_ = 0;
    int state_ = Charging;
};

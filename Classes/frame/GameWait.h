// The root of the wait screen's layout: claims and swallows every touch while it is on the stage.
#pragma once

#include "Classes/frame/GameObject.h"

class GameWait : public GameObject {
  public:
    static GameWait* create();
    const char* className() const override { return "GameWait"; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    int touchPriority() const { return priority_; }

  private:
    int priority_ = 0;
    bool registered_ = false;
};

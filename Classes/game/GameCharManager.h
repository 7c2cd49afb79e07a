// The playing character beside the shooter, the root of the selected character's layout: it stands
// ("stay") and swings ("attack") at every shot.
#pragma once

#include "Classes/frame/GameObject.h"

class GameCharManager : public GameObject {
  public:
    static constexpr const char* kLayoutClassName = "GameCharManager";

    static GameCharManager* create() { return eng::autoreleased(new GameCharManager()); }
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override {
        GameObject::onEnter();
        changeAnimation("stay");
    }
    /// The swing of a shot.
    void motionPlay() { changeAnimation("attack"); }
};

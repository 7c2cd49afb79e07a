/*
 * Drives the fever gauge from a step scheduled every frame, which moves lit_ towards target_ and
 * sets the opacity of nodes found by name. setFeverCnt only stores the goal, so the lamps catch up
 * over later frames. playFeverMode and playFeverEnd change state_, which holds step back until the
 * end timeline completes.
 */
#include "Classes/game/FeverBarManager.h"

#include <algorithm>
#include <cstdio>

#include "Classes/frame/LayoutContracts.h"

FeverBarManager* FeverBarManager::create() {
    return eng::autoreleased(new FeverBarManager());
}

void FeverBarManager::onEnter() {
    GameObject::onEnter();
    changeAnimation(kGo);
    state_ = Charging;
    lampCount_ = lit_ = target_ = 0;
    schedule([this](float) { step(); }, 0, kUpdateKey);
}

void FeverBarManager::onExit() {
    unschedule(kUpdateKey);
    GameObject::onExit();
}

void FeverBarManager::completedAnimationSequenceNamed(const std::string& name) {
    if (name == kEnd) state_ = Charging;
}

void FeverBarManager::setFeverCnt(int count, int lamps) {
    target_ = count;
    lampCount_ = lamps;
}

void FeverBarManager::playFeverMode() {
    state_ = Running;
    changeAnimation(kIng);
}

void FeverBarManager::playFeverEnd() {
    state_ = Ending;
    changeAnimation(kEnd);
}

void FeverBarManager::setLampOpacity(int lamp, int opacity) {
    char name[24];
    std::snprintf(name, sizeof name, layout_contract::fever_bar::lampFormat, lamp);
    if (eng::Node* sprite = getMemberNode(name)) sprite->setOpacity(static_cast<uint8_t>(opacity));
}

void FeverBarManager::step() {
    if (state_ != Charging) return;
    if (lit_ < target_) {
        lit_ += 1;
        setLampOpacity(lit_, 255);
    } else if (lit_ > target_) {
        // Lamps count from 1, so the highest lit one goes dark before the count drops.
        setLampOpacity(lit_, 0);
        lit_ -= 1;
    }
    if (eng::Node* cross = getMemberNode(layout_contract::fever_bar::mLightCross)) {
        // With 3 of 8 lamps lit, 0.375 * 255 is cut to 95; a gauge without lamps must not divide.
        const int opacity =
            lampCount_ > 0 ? static_cast<int>(static_cast<float>(lit_) / lampCount_ * 255) : 0;
        cross->setOpacity(static_cast<uint8_t>(std::min(255, std::max(0, opacity))));
    }
}

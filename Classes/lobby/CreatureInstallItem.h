// One equipment slot: its number, the creature's name, picture (clipped to the slot's window), badges and
// power, and a button that empties it. A slot that was empty grows its new creature in.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

namespace eng {
class Sprite;
}
class PopupCreatureInstall;

class CreatureInstallItem : public GameObject {
  public:
    static constexpr float kClipWidth = 184;
    static constexpr float kClipHeight = 237;

    static CreatureInstallItem* create();
    const char* className() const override { return "CreatureInstallItem"; }

    /// Builds the clipped picture (once).
    void onEnter() override;
    /// `creatureId` "" empties the slot.
    void setItem(PopupCreatureInstall* popup, int index, const std::string& creatureId);
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnUnequip(eng::Ref* sender);

    const std::string& getUid() const { return creatureId_; }
    int getIndex() const { return index_; }
    eng::Sprite* getPicture() const { return picture_; }

  private:
    void makePicture();

    PopupCreatureInstall* popup_ = nullptr;  // not owning
    int index_ = 0;
    std::string creatureId_;
    eng::Sprite* picture_ = nullptr;  // not owning: inside the clip under "mSprCharRoot"
};

#include "Classes/game/GameRewardCelebration.h"

#include "Classes/frame/Utils.h"
#include "bridge/SoundManager.h"
#include "engine/scene/Node.h"

namespace reward_celebration {

eng::Node* celebrate(eng::Node* popup) {
    if (!popup) return nullptr;
    const eng::Size size = popup->getContentSize();
    // Under every child of the popup: the rays and stars reach out around its box.
    return celebrateAt(popup, size.width / 2, size.height / 2, -1);
}

eng::Node* celebrateAt(eng::Node* parent, float x, float y, int z) {
    if (!parent) return nullptr;
    SoundManager::Inst()->playEffect(kSound);
    eng::Node* effect = Utils::readNodeFromLayout(kFile, x, y);
    if (!effect) return nullptr;
    parent->addChild(effect, z, "celebration");
    return effect;
}

}  // namespace reward_celebration

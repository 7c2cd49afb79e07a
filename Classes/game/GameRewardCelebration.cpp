#include "Classes/game/GameRewardCelebration.h"

#include "Classes/frame/Utils.h"
#include "bridge/SoundManager.h"
#include "engine/scene/Node.h"

namespace reward_celebration {

eng::Node* celebrate(eng::Node* popup) {
    if (!popup) return nullptr;
    SoundManager::Inst()->playEffect(kSound);
    const eng::Size size = popup->getContentSize();
    eng::Node* effect = Utils::readNodeFromLayout(kFile, size.width / 2, size.height / 2);
    if (!effect) return nullptr;
    // Under every child of the popup: the rays and stars reach out around its box.
    popup->addChild(effect, -1, "celebration");
    return effect;
}

}  // namespace reward_celebration

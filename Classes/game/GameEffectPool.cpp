/*
 * Keeps the effects in a vector whose front is the least recently used one; useFront moves it to
 * the back. The pool holds its own reference to each node, so an effect that leaves its parent
 * stays alive.
 */
#include "Classes/game/GameEffectPool.h"

#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "engine/base/Log.h"

size_t GameEffectPool::fill(eng::Node* parent, const std::string& file, size_t count) {
    clear();
    for (size_t i = 0; i < count; ++i) {
        auto* effect = dynamic_cast<GameBubbleEffectManager*>(Utils::readNodeFromLayout(file, 0, 0));
        if (!effect) {
            eng::logFormat(eng::LogLevel::Error, "GameEffectPool", "%s has no %s root", file.c_str(),
                           GameBubbleEffectManager::kLayoutClassName);
            // Reading stops at the first failure; the effects read so far stay in the pool and are
            // counted in the answer.
            break;
        }
        effect->setVisible(false);
        effect->stopAllActions();
        if (parent) parent->addChild(effect);
        effects_.emplace_back(effect);
    }
    return effects_.size();
}

void GameEffectPool::clear() {
    for (auto& effect : effects_) effect->removeFromParent();
    effects_.clear();
}

GameBubbleEffectManager* GameEffectPool::useFront() {
    if (effects_.empty()) return nullptr;
    // The local reference keeps the node alive while it is out of the vector.
    eng::RefPtr<GameBubbleEffectManager> front = effects_.front();
    effects_.erase(effects_.begin());
    effects_.push_back(front);
    return front.get();
}

#include "Classes/game/GameMonsterManager.h"

#include <cstdint>

#include "Classes/data/CatalogueRecords.h"
#include "engine/base/Random.h"
#include "engine/layout/TimelineManager.h"

GameMonsterManager* GameMonsterManager::create() {
    return eng::autoreleased(new GameMonsterManager());
}

void GameMonsterManager::onEnter() {
    GameObject::onEnter();
    eng::TimelineManager* timelines = timelineManager();
    // A monster without its coming-in timeline (art missing) is there at once.
    if (!leaveOnEnter_ && (!timelines || !timelines->hasSequence(kIn))) appeared_ = true;
    changeAnimation(leaveOnEnter_ ? kOut : kIn);
}

void GameMonsterManager::completedAnimationSequenceNamed(const std::string& name) {
    if (name == kHit) {
        beingHit_ = false;
    } else if (name == kOut) {
        removeFromParent();
    } else if (name == kIn) {
        appeared_ = true;
    }
}

void GameMonsterManager::setHp(int hp) {
    hp_ = hp;
    maxHp_ = hp;
}

float GameMonsterManager::getMonsterHpRatio() const {
    return maxHp_ > 0 ? static_cast<float>(hp_) / static_cast<float>(maxHp_) : 0.0f;
}

void GameMonsterManager::setMonsterInfos(const MonsterInfo& m) {
    setHp(m.hp);
    exp_ = m.exp;
    gold_ = m.gold;
    point_ = m.point;
    soul_ = static_cast<int>(static_cast<int64_t>(m.soul) * (90 + (eng::random::uniform32() & 15)) / 100);
    skill_ = m.type;
    chance_ = m.chance;
    coolTime_ = m.cooltime;
}

bool GameMonsterManager::beHitAndIsDie(int damage) {
    if (damage < hp_) {
        hp_ -= damage;
        if (!beingHit_) {
            beingHit_ = true;
            changeAnimation(kHit);
        }
        return false;
    }
    hp_ = 0;
    changeAnimation(kOut);
    return true;
}

std::string GameMonsterManager::checkMonsterAttack(float dt, float factor) {
    attackTimer_ += dt;
    if (static_cast<int>(attackTimer_) <= coolTime_) return {};
    attackTimer_ = 0;
    const int draw = static_cast<int>(eng::random::uniform32() % 1000);
    if (draw < static_cast<int>(static_cast<float>(chance_) * factor)) return skill_;
    return {};
}

#include "Classes/game/GameShotRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameFieldFeel.h"
#include "bridge/SoundManager.h"

namespace {
constexpr const char* kBlowTimeline = "play_and_remove";
constexpr const char* kFeverPopSound = "sound/fever_ball3.mp3";
}  // namespace

GameShotRecords::GameShotRecords(GameBubbleField& field, GameEffectPool& blowPool, GameShotHandler& handler)
    : field_(field), blowPool_(blowPool), handler_(handler) {}

void GameShotRecords::resetForGame() {
    for (auto& record : records_) {
        for (GameBubbleManager* b : record->popList) field_.returnBubble(b);
        for (GameBubbleManager* b : record->dropList) field_.returnBubble(b);
    }
    records_.clear();
    pending_.reset();
    spare_.clear();
    records_.reserve(kSpareRecords);
    spare_.reserve(kSpareRecords);
    for (int i = 0; i < kSpareRecords; ++i) spare_.emplace_back(GameAfterCrashInfo::create());
}

GameAfterCrashInfo* GameShotRecords::newRecord() {
    if (pending_) discard(pending_.get());
    if (spare_.empty()) {
        pending_ = GameAfterCrashInfo::create();
    } else {
        pending_ = spare_.back();
        spare_.pop_back();
    }
    pending_->reset();
    return pending_.get();
}

void GameShotRecords::discard(GameAfterCrashInfo* record) {
    if (!record || record != pending_.get()) return;
    spare_.push_back(pending_);
    pending_.reset();
}

void GameShotRecords::append(GameAfterCrashInfo* record) {
    if (!record || record != pending_.get()) return;
    records_.push_back(pending_);
    pending_.reset();
}

int GameShotRecords::popBubbleGroupPopProcess(std::vector<GameBubbleManager*>& pop, int alreadyPopped) {
    const BubbleFieldGeometry& g = field_.geometry();
    const float half = static_cast<float>(g.halfBubble());
    // Bubbles popped above the visible layer hit the monster at once instead of sending a fruit.
    const float aboveField = g.startTop();
    // The wave pops the lowest bubbles of the group. Starting from the field's top instead would pop
    // nothing ever again once every bubble left in the group hangs above it, and the game would never end.
    float low = std::numeric_limits<float>::max();
    for (GameBubbleManager* b : pop) low = std::min(low, b->getPositionY());

    int count = 0;
    size_t kept = 0;
    for (GameBubbleManager* b : pop) {
        if (std::fabs(low - b->getPositionY()) >= half) {
            pop[kept++] = b;
            continue;
        }
        const int colour = b->getBubbleColor() > 0 ? b->getBubbleColor() : b->getType();
        if (GameBubbleEffectManager* blow = blowPool_.useFront()) {
            blow->setPosition(b->getPosition());
            blow->setColor(GameFieldFeel::popTint(colour));  // the flash in the popped bubble's colour
            blow->setVisible(true);
            blow->runTimeLine(kBlowTimeline);
        }
        handler_.onBubblePopped(b->getPosition(), colour);
        ++count;
        if (alreadyPopped + count > kFreeBubblesPerGroup) {
            if (b->getPositionY() >= aboveField)
                handler_.onPoppedAboveField();
            else
                handler_.onFruitFrom(b->getPosition());
        }
        field_.returnBubble(b);
    }
    pop.resize(kept);
    if (feverMode_) SoundManager::Inst()->playEffect(kFeverPopSound);
    return count;
}

void GameShotRecords::updatePopWaves(float dt) {
    for (auto& record : records_) {
        if (record->popList.empty()) continue;
        record->popTimer += dt;
        if (record->popTimer > kPopWaveInterval) {
            record->popped += popBubbleGroupPopProcess(record->popList, record->popped);
            record->popTimer = 0;
        }
    }
}

void GameShotRecords::updateFalling(float dt) {
    const float fall = field_.geometry().shiftSpeed * dt * kFallSpeedFactor;
    const float bottom = field_.geometry().shotTouchLine;
    for (auto& record : records_) {
        auto& drop = record->dropList;
        size_t kept = 0;
        for (GameBubbleManager* b : drop) {
            const float y = b->getPositionY() - fall;
            if (y >= bottom) {
                b->setPositionY(y);
                drop[kept++] = b;
                continue;
            }
            if (GameBubbleEffectManager* blow = blowPool_.useFront()) {
                blow->setPosition(b->getPosition());
                blow->setColor(eng::Color3B::white());
                blow->setVisible(true);
                blow->runTimeLine(kBlowTimeline);
            }
            handler_.onFruitFrom(b->getPosition());
            field_.returnBubble(b);
        }
        drop.resize(kept);
    }
}

void GameShotRecords::removeFinished() {
    size_t kept = 0;
    for (auto& record : records_) {
        if (record->isFinished())
            spare_.push_back(record);
        else
            records_[kept++] = record;
    }
    records_.resize(kept);
}

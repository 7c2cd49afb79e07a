#include "Classes/game/GameFloorCombat.h"

#include <algorithm>
#include <cstdio>

#include "Classes/frame/FrameAssert.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameFruitManager.h"
#include "Classes/game/GameGoldManager.h"
#include "Classes/game/ui_main_top_z.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/LabelBMFont.h"

namespace {
constexpr float kCloudScale = 1.25f;
constexpr float kDamageRise = 20;
constexpr float kDamageRiseSeconds = 0.5f;
constexpr float kDamageMergePop = 1.3f;  // a figure that grows pops up a little
constexpr float kDamageMergePopSeconds = 0.1f;
// The point fruits fly to when there is no attack target to measure from.
const eng::Vec2 kDefaultTarget(320, 880);

// A node of neither type, or null, is passed over without an error.
void playTimeline(eng::Node* node, const std::string& name) {
    if (auto* effect = dynamic_cast<GameBubbleEffectManager*>(node))
        effect->runTimeLine(name);
    else if (auto* layer = dynamic_cast<TimelineLayer*>(node))
        layer->runTimeLine(name);
}
}  // namespace

GameFloorCombat::GameFloorCombat() = default;

GameFloorCombat::~GameFloorCombat() {
    clear();
}

void GameFloorCombat::clear() {
    for (auto& fruit : flying_) fruit->removeFromParent();
    for (auto& fruit : fruitPool_) fruit->removeFromParent();
    for (auto& entry : goldPool_)
        for (auto& coin : entry.second) coin->removeFromParent();
    if (bigCloud_) bigCloud_->removeFromParent();
    if (smallCloud_) smallCloud_->removeFromParent();
    flying_.clear();
    fruitPool_.clear();
    goldPool_.clear();
    bigCloud_.reset();
    smallCloud_.reset();
    cloud_ = nullptr;
    cloudLeft_ = cloudAppear_ = 0;
    cloudShown_ = cloudLeaving_ = false;
    bonusCounter_ = 0;
    damageNumbers_ = 0;
    if (liveDamage_) liveDamage_->removeFromParent();
    liveDamage_.reset();
    liveDamageTotal_ = 0;
}

// Also called in mid-game by sendFruit when the pool is empty. Such an extra fruit joins the pool
// after its flight, so the pool can grow during a game.
GameFruitManager* GameFloorCombat::makeFruit() {
    auto* fruit =
        dynamic_cast<GameFruitManager*>(Utils::readNodeFromLayout(GameFruitManager::kBaseFile, 0, 0));
    if (!fruit) fruit = GameFruitManager::create();
    fruit->setVisible(false);
    if (setup_.objectEffectDepth) setup_.objectEffectDepth->addChild(fruit);
    return fruit;
}

// Uses motionEffectDepth without a check, so the caller has to make sure it is set, as
// resetForGame does.
eng::Node* GameFloorCombat::makeCloud(const char* file, const char* name) {
    eng::Node* cloud = Utils::readNodeFromLayout(file, 0, 0);
    GF_ASSERT(cloud, file);
    if (!cloud) return nullptr;
    cloud->setScale(kCloudScale);
    cloud->setVisible(false);
    setup_.motionEffectDepth->addChild(cloud, 0, name);
    return cloud;
}

void GameFloorCombat::resetForGame(const Setup& setup) {
    clear();  // takes the last game's nodes off the screen
    setup_ = setup;
    // Kept at 1 or more because it is the divisor of the remainders below and in fruitArrived.
    setup_.bonusCoinEvery = std::max(1, setup_.bonusCoinEvery);
    GF_ASSERT(setup_.objectEffectDepth, "layout member mObjectEffectDepth");
    for (int i = 0; i < kFruitPoolSize; ++i) fruitPool_.emplace_back(makeFruit());

    // Coins start hidden and marked as removed, so updateGoldCoins does not move them until
    // dropCoin takes them. They are pooled by value, which is how dropCoin finds them.
    auto addCoin = [this](const char* file, int value) {
        auto* coin = dynamic_cast<GameGoldManager*>(Utils::readNodeFromLayout(file, 0, 0));
        if (!coin) coin = GameGoldManager::create();
        coin->setValue(value);
        coin->setRemove();
        coin->setVisible(false);
        if (setup_.objectEffectDepth) setup_.objectEffectDepth->addChild(coin);
        goldPool_[value].emplace_back(coin);
    };
    for (int i = 0; i < kCoinPoolSize; ++i) addCoin(kCoinFile, 1);
    for (int i = 0; i < kCoinPoolSize; ++i)
        if (i % setup_.bonusCoinEvery == 0) addCoin(kBigCoinFile, setup_.bonusCoinValue);

    if (setup_.withClouds && !setup_.bonusStage && setup_.motionEffectDepth) {
        bigCloud_ = makeCloud(kCloudFile, kCloudName);
        smallCloud_ = makeCloud(kSmallCloudFile, kSmallCloudName);
    }
}

void GameFloorCombat::onFruitFrom(const eng::Vec2& from) {
    sendFruit(from);
}

void GameFloorCombat::onPoppedAboveField() {
    ui_main_top_z* top = setup_.top;
    // The attack is skipped while the floor changes, but the gold below is still paid.
    if (top && !top->isStageChanging()) top->attackMonsterAndIsAbleNextAttack(setup_.damagePerFruit);
    if (top) top->addGold(1);
}

eng::Vec2 GameFloorCombat::targetPoint() const {
    eng::Vec2 base = kDefaultTarget;
    if (setup_.attackTarget && setup_.objectEffectDepth) {
        eng::Node* target = setup_.attackTarget;
        // The target's position is in its parent's coordinates, so it goes through world space
        // into those of objectEffectDepth, where the fruits live.
        base = setup_.objectEffectDepth->convertToNodeSpace(
            target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition())
                                : target->getPosition());
    }
    // Spreads the hits by 0 to 79 to the right and 0 to 139 upwards; from the default point a
    // fruit lands between (320, 880) and (399, 1019).
    const float dx = static_cast<float>(eng::random::uniform32() % 80);
    const float dy = static_cast<float>(eng::random::uniform32() % 140);
    return base + eng::Vec2(dx, dy);
}

void GameFloorCombat::sendFruit(const eng::Vec2& from) {
    eng::RefPtr<GameFruitManager> fruit;
    if (fruitPool_.empty()) {
        fruit = makeFruit();
    } else {
        fruit = fruitPool_.front();
        fruitPool_.erase(fruitPool_.begin());
    }
    fruit->setPosition(from);
    // A fruit from the pool may have flown before, so its old path is cleared before the new one
    // is made.
    fruit->clearPath();
    fruit->makeFruitPositionList(targetPoint());
    fruit->setVisible(true);
    flying_.push_back(fruit);
}

void GameFloorCombat::updateArrivingFruits(float dt) {
    for (size_t i = 0; i < flying_.size();) {
        if (!flying_[i]->fruitMovingIsFinish(dt)) {
            ++i;
            continue;
        }
        // The local reference keeps the fruit alive between the two lists. The index is not raised
        // after the erase, because the next fruit has moved into this place.
        eng::RefPtr<GameFruitManager> fruit = flying_[i];
        flying_.erase(flying_.begin() + static_cast<long>(i));
        fruitArrived(fruit.get());
        fruitPool_.push_back(fruit);
    }
}

void GameFloorCombat::fruitArrived(GameFruitManager* fruit) {
    ui_main_top_z* top = setup_.top;
    const eng::Vec2 at = fruit->getPosition();
    bool showNumber = false;
    if (top) {
        // In a bonus stage each arrival attacks, even during a floor change, and shows no number.
        // Elsewhere a fruit arriving during a floor change deals no damage but still brings its
        // gold.
        if (setup_.bonusStage) {
            top->attackMonsterAndIsAbleNextAttack(setup_.damagePerFruit);
        } else if (!top->isStageChanging()) {
            top->attackMonsterAndIsAbleNextAttack(setup_.damagePerFruit);
            showNumber = fruit->isShowDamage();
        }
    }
    int value = 1;
    if (setup_.bonusStage) {
        // With bonusCoinEvery at 3 the counter runs 1, 2, 0, so every third arrival is worth
        // bonusCoinValue and the others 1.
        bonusCounter_ = (bonusCounter_ + 1) % setup_.bonusCoinEvery;
        if (bonusCounter_ == 0) value = setup_.bonusCoinValue;
    }
    dropCoin(value, at);
    // The gold is added whether or not dropCoin had a coin to show for this value.
    if (top) top->addGold(value);
    if (setup_.fruitBlowPool) {
        if (GameBubbleEffectManager* blow = setup_.fruitBlowPool->useFront()) {
            blow->setPosition(at);
            blow->setVisible(true);
            blow->runTimeLine("play_and_remove");
        }
    }
    if (showNumber) showDamage(setup_.damagePerFruit, at);
    fruit->setVisible(false);
    fruit->stopAllActions();
}

void GameFloorCombat::dropCoin(int value, const eng::Vec2& at) {
    auto it = goldPool_.find(value);
    if (it == goldPool_.end() || it->second.empty()) return;
    std::vector<eng::RefPtr<GameGoldManager>>& pool = it->second;
    eng::RefPtr<GameGoldManager> coin = pool.front();
    pool.erase(pool.begin());
    coin->setPosition(at);
    coin->goldInit();
    coin->setVisible(true);
    const bool flown = setup_.onCoinShown && setup_.objectEffectDepth &&
                       setup_.onCoinShown(setup_.objectEffectDepth->convertToWorldSpace(at));
    coin->setOpacity(flown ? 0 : 255);
    coin->changeAnimation(GameGoldManager::kRotate);
    pool.push_back(coin);
}

void GameFloorCombat::showDamage(int damage, const eng::Vec2& at) {
    if (!setup_.objectEffectDepth) return;
    ++damageNumbers_;
    // Hits that land while the last figure still rises add into it, so a burst of fruits reads as one
    // growing sum instead of a pile of overlapping digits.
    const bool rising = liveDamage_ && liveDamage_->getParent();
    if (rising) {
        liveDamageTotal_ += damage;
    } else {
        liveDamageTotal_ = damage;
        liveDamageStart_ = at;
        liveDamage_ = eng::LabelBMFont::create("", kDamageFont);
        setup_.objectEffectDepth->addChild(liveDamage_.get());
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", liveDamageTotal_);
    eng::LabelBMFont* label = liveDamage_.get();
    label->setString(text);
    label->stopAllActions();
    label->setPosition(liveDamageStart_);
    label->setScale(rising ? kDamageMergePop : 1.0f);
    label->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(kDamageMergePopSeconds, 1.0f),
         eng::Sequence::create({eng::MoveBy::create(kDamageRiseSeconds, eng::Vec2(0, kDamageRise)),
                                eng::CallFunc::create([label] { label->removeFromParent(); })})}));
}

void GameFloorCombat::updateGoldCoins(float dt) {
    for (auto& entry : goldPool_) {
        for (auto& coin : entry.second) {
            // A coin marked as removed is hidden and stopped once; after that the visibility test
            // passes it over until dropCoin shows it again.
            if (coin->isRemoveTarget()) {
                if (coin->isVisible()) {
                    coin->setVisible(false);
                    coin->stopAllActions();
                }
            } else {
                coin->dropPositionUpdate(dt);
            }
        }
    }
}

void GameFloorCombat::removeAllCoins() {
    for (auto& entry : goldPool_) {
        for (auto& coin : entry.second) {
            // The coins stay in their pools, ready for the next dropCoin.
            coin->setRemove();
            coin->setVisible(false);
        }
    }
}

// Asks the monster for an attack only while no cloud is active, so two clouds never overlap. A
// chosen cloud first waits out its delay, then shows, plays "out" near its end and is released.
void GameFloorCombat::updateMonsterAttacks(float dt, float factor) {
    if (!cloud_) {
        if (!setup_.top) return;
        const std::string skill = setup_.top->checkMonsterAttack(dt, factor);
        if (skill == kBigCloudSkill && bigCloud_) {
            cloud_ = bigCloud_.get();
            cloudLeft_ = setup_.bigCloudSeconds;
            // Places the big cloud at x 220 to 419 and y 400 to 649; the small one below ranges
            // more widely, over x 100 to 499.
            cloud_->setPosition(220.0f + static_cast<float>(eng::random::uniform32() % 200),
                                400.0f + static_cast<float>(eng::random::uniform32() % 250));
        } else if (skill == kSmallCloudSkill && smallCloud_) {
            cloud_ = smallCloud_.get();
            cloudLeft_ = setup_.smallCloudSeconds;
            cloud_->setPosition(100.0f + static_cast<float>(eng::random::uniform32() % 400),
                                400.0f + static_cast<float>(eng::random::uniform32() % 250));
        } else {
            // Reached when there is no cloud skill in this frame, or when the cloud for it was not
            // made.
            return;
        }
        cloudShown_ = false;
        cloudLeaving_ = false;
        cloudAppear_ = 0;
        return;
    }
    if (!cloudShown_) {
        cloudAppear_ += dt;
        if (cloudAppear_ >= kCloudAppearDelay) {
            cloudShown_ = true;
            cloud_->setVisible(true);
            playTimeline(cloud_, "in");
        }
        // cloudLeft_ is not touched during the delay, so the cloud's seconds count only from the
        // frame after it appears.
        return;
    }
    cloudLeft_ -= dt;
    // cloudLeaving_ keeps "out" from starting again in each of the remaining frames.
    if (cloudLeft_ <= kCloudOutAt && !cloudLeaving_) {
        cloudLeaving_ = true;
        playTimeline(cloud_, "out");
    }
    if (cloudLeft_ < 0) {
        cloud_->setVisible(false);
        cloud_->stopAllActions();
        // Letting go of the cloud makes the next frame ask the monster for an attack again.
        cloud_ = nullptr;
        cloudShown_ = false;
    }
}

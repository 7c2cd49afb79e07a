#include "Classes/game/GameCreatureStrike.h"

#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameCreatureBallManager.h"
#include "Classes/game/ui_main_top_z.h"
#include "bridge/SoundManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
namespace ball_layout = layout_contract::creature_ball;

void play(eng::Node* node, const std::string& name) {
    if (auto* effect = dynamic_cast<GameBubbleEffectManager*>(node))
        effect->runTimeLine(name);
    else if (auto* layer = dynamic_cast<TimelineLayer*>(node))
        layer->runTimeLine(name);
}

// Null is accepted so that the result of effectNode can be passed in unchecked, as some effects
// are not made in a tutorial or without a ball.
void hideAndStop(eng::Node* node) {
    if (!node) return;
    node->setVisible(false);
    node->stopAllActions();
}

// A labelled child found at any depth of `root` by tag.
eng::Node* findByTag(eng::Node* root, int tag) {
    if (!root) return nullptr;
    // The direct children are tried before any subtree, so a tag used twice resolves to the direct
    // child.
    if (eng::Node* direct = root->getChildByTag(tag)) return direct;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findByTag(child, tag)) return found;
    return nullptr;
}

void setNumber(eng::Node* node, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    if (auto* bm = dynamic_cast<eng::LabelBMFont*>(node))
        bm->setString(text);
    else if (auto* plain = dynamic_cast<eng::Label*>(node))
        plain->setString(text);
}
}  // namespace

GameCreatureStrike::GameCreatureStrike() = default;

GameCreatureStrike::~GameCreatureStrike() {
    clear();
}

void GameCreatureStrike::clear() {
    // The nodes leave the scene before the map lets go of them. strikeEffect_ is a plain pointer
    // to one of these nodes, so it has to be reset together with the map.
    for (auto& entry : effects_)
        if (entry.second) entry.second->removeFromParent();
    effects_.clear();
    strikeEffect_ = nullptr;
    creatures_.clear();
    fired_.clear();
    fill_ = 0;
    ready_ = pending_ = shown_ = false;
    // The start value of 10 is already past the 3 quiet seconds, so the ball can fill from the
    // first bubble of a game.
    sinceStrike_ = kStartSinceStrike;
    sinceReady_ = 0;
}

void GameCreatureStrike::makeEffect(const char* file, const char* name, const eng::Vec2& at) {
    if (!setup_.motionEffectDepth) return;
    eng::Node* node = Utils::readNodeFromLayout(file, at.x, at.y);
    if (!node) return;
    node->setVisible(false);
    node->stopAllActions();
    setup_.motionEffectDepth->addChild(node, 0, name);
    effects_[name] = node;
}

void GameCreatureStrike::resetForGame(Setup setup) {
    // Clearing comes first so that the last game's effects are off the screen before new ones are
    // stored under the same names.
    clear();
    setup_ = std::move(setup);
    if (!setup_.bonusStage) {
        creatures_ = setup_.creatures;
        makeEffect("effect/ef_creature_top_normal.ccbi", kNormalName, eng::Vec2(0, 0));
        if (!setup_.tutorial) {
            makeEffect("effect/ef_creature_top_fire.ccbi", kFireName, eng::Vec2(0, 0));
            makeEffect("effect/ef_creature_top_lightning.ccbi", kLightningName, eng::Vec2(0, 0));
            makeEffect("effect/ef_creature_top_waterskill.ccbi", kWaterName, eng::Vec2(0, 0));
        }
        // The hand and the icon are placed at the ball's position, so without a ball neither
        // exists.
        if (setup_.ball) {
            makeEffect("ui/game/ani_creatureball_hand.ccbi", kHandName, setup_.ball->getPosition());
            makeEffect("ui/game/ani_creatureball_creatureicon.ccbi", kIconName, setup_.ball->getPosition());
        }
        makeEffect("ui/game/ani_f_jump.ccbi", kJumpName, eng::Vec2(0, 0));
    }
    if (setup_.ball) {
        setup_.ball->setFillRatio(0);
        if (setup_.bonusStage) setup_.ball->setVisible(false);
    }
    refreshCount();
}

void GameCreatureStrike::appendCreature(const CreatureInfo& creature) {
    if (creature.id.empty() || setup_.bonusStage) return;
    creatures_.push_back(creature);
    refreshCount();
}

void GameCreatureStrike::refreshCount() {
    if (setup_.ball) setup_.ball->setCreatureCount(static_cast<int>(creatures_.size()));
}

eng::Node* GameCreatureStrike::effectNode(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : it->second.get();
}

eng::Node* GameCreatureStrike::effectForType(int effectType) const {
    switch (effectType) {
        case 0:
            return effectNode(kNormalName);
        case 1:
            return effectNode(kFireName);
        case 2:
            return effectNode(kWaterName);
        case 3:
            return effectNode(kLightningName);
        default:
            return nullptr;
    }
}

// Adds a group of n bubbles and makes the ball ready at readyCount. With a count of 30 and a fill
// of 28, a group of 5 is capped at 30 and the other 3 are lost.
void GameCreatureStrike::creatureBallReadyCheck(int n) {
    // After a press ready_ is false but fill_ is still at readyCount, so the first test keeps the
    // ball from filling again until the strike sets fill_ to 0. The same test stops a readyCount
    // of 0 or less from ever readying.
    if (fill_ >= setup_.readyCount || creatures_.empty() || ready_ || sinceStrike_ < kQuietSeconds) return;
    fill_ += n;
    if (fill_ < setup_.readyCount) {
        if (setup_.ball) {
            setup_.ball->changeAnimation("ball_filling");
            // Both sides are cast because integer division would give 0 for every partial fill; 15
            // of 30 gives 0.5.
            setup_.ball->setFillRatio(static_cast<float>(fill_) / static_cast<float>(setup_.readyCount));
        }
        return;
    }
    fill_ = setup_.readyCount;
    ready_ = true;
    sinceReady_ = 0;
    if (setup_.ball) {
        setup_.ball->changeAnimation("ball_ing");
        setup_.ball->setFillRatio(0);
    }
}

// The creature stays at the front of the list until the strike itself. The icon shown here is
// therefore that of the creature that will strike, as appendCreature only adds at the end.
void GameCreatureStrike::press(bool timeOver) {
    if (!ready_ || timeOver || creatures_.empty()) return;
    pending_ = true;
    ready_ = false;
    if (setup_.ball) setup_.ball->changeAnimation("ball_end");
    if (eng::Node* icon = effectNode(kIconName)) {
        icon->setVisible(true);
        play(icon, "ball_ing");
        const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatures_.front().id);
        auto* sprite = dynamic_cast<eng::Sprite*>(findByTag(icon, ball_layout::creatureIconTag));
        const std::string frame = item.image + ".png";
        if (sprite && !item.image.empty()) {
            if (eng::SpriteFrame* f = eng::SpriteFrameCache::instance().getSpriteFrameByName(frame))
                sprite->setSpriteFrame(f);
        }
    }
    hideAndStop(effectNode(kHandName));
}

void GameCreatureStrike::creatureBallFire(bool timeOver) {
    ui_main_top_z* top = setup_.top;
    if (timeOver || !top || top->isStageChanging() || creatures_.empty()) return;
    SoundManager::Inst()->playEffect(kStrikeSound);
    GlobalVars::lastFloor = top->getFloor();
    const CreatureInfo c = creatures_.front();
    top->creatureBallFire(c.damage);
    fired_.push_back(c);
    creatures_.erase(creatures_.begin());
    refreshCount();
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(c.id);
    strikeEffect_ = effectForType(item.effect_type);
    if (strikeEffect_) {
        strikeEffect_->setVisible(true);
        play(strikeEffect_, "creature_fire");
    }
    ready_ = false;
    pending_ = false;
    sinceStrike_ = 0;
    fill_ = 0;
    shown_ = true;
    if (setup_.tutorial && setup_.onTutorialStrikeStarted) setup_.onTutorialStrikeStarted();
}

void GameCreatureStrike::updateStrike(float dt, bool timeOver) {
    sinceStrike_ += dt;
    if (shown_ && sinceStrike_ > kQuietSeconds) {
        shown_ = false;
        ui_main_top_z* top = setup_.top;
        // A strike made on floor 5 that has led to floor 7 by now shows the banner from 5 to 7; on
        // an unchanged floor no banner appears.
        if (top && GlobalVars::lastFloor < top->getFloor()) {
            if (eng::Node* jump = effectNode(kJumpName)) {
                jump->setVisible(true);
                play(jump, TimelineLayer::kPlayAndRemove);
                setNumber(findByTag(jump, ball_layout::jumpFromTag), GlobalVars::lastFloor);
                setNumber(findByTag(jump, ball_layout::jumpToTag), top->getFloor());
            }
        }
        hideAndStop(strikeEffect_);
        strikeEffect_ = nullptr;
        hideAndStop(effectNode(kIconName));
        // This method goes on using its members after the callback, so the callback must not
        // destroy this object.
        if (setup_.tutorial && setup_.onTutorialStrikeShown) setup_.onTutorialStrikeShown();
    }
    sinceReady_ += dt;
    if (sinceReady_ > kQuietSeconds && ready_) {
        eng::Node* hand = effectNode(kHandName);
        // The visibility test keeps the timeline from starting over in every frame while the ball
        // waits to be pressed.
        if (hand && !hand->isVisible() && !timeOver) {
            hand->setVisible(true);
            play(hand, "hand_in");
        }
    }
    // The strike comes last so that sinceStrike_, set to 0 in it, starts counting in the next
    // frame and the follow-ups above get their full wait.
    if (pending_) creatureBallFire(timeOver);
}

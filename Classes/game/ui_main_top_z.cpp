/*
 * Runs the fight as a cycle over floor_: monsterAppear() brings in a monster, hits wear it down,
 * and a kill pays out and calls changeStage(), whose drop animation ends in changeStageFinish()
 * and so in monsterAppear() again. Between a kill and the next arrival monster_ is null, and
 * leavingMonster_ keeps the beaten one alive. Layout nodes come in through onAssignMember() and
 * have to be bound before onEnter() builds the time bar. Door mode bypasses the cycle. score_ and
 * gold_ hold the true totals, while the labels show what the counters currently read.
 */
#include "Classes/game/ui_main_top_z.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameMonsterManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"

namespace member = layout_contract::game_top;

namespace {
constexpr const char* kBgFormat = "monster_bstage_%df.png";
constexpr const char* kSignBase = "monster_00f.png";
constexpr const char* kSignNumberFormat = "monster_%df.png";
constexpr const char* kBonusSign = "monster_bonus.png";
// Start height of both the background and the floor sign, so the two fall side by side in
// changeStage().
constexpr float kBgDropFrom = 189;
constexpr float kBgScale = 1.28f;
constexpr float kSignX = 550;
const eng::Vec2 kMonsterAt(327, 20);
const eng::Vec2 kTimeOverAt(550, 15);

using node_content::setText;

std::string frameName(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}
}  // namespace

ui_main_top_z* ui_main_top_z::create() {
    return eng::autoreleased(new ui_main_top_z());
}

ui_main_top_z::ui_main_top_z() = default;
ui_main_top_z::~ui_main_top_z() = default;

bool ui_main_top_z::onAssignMember(eng::Ref*, const std::string& name, eng::Node* node) {
    struct Bound {
        const char* name;
        eng::RefPtr<eng::Node>* slot;
    };
    const Bound bound[] = {{member::bgArea, &bgArea_},
                           {member::monsterArea, &monsterArea_},
                           {member::creatureballeffectArea, &creatureballeffectArea_},
                           {member::doorArea, &doorArea_},
                           {member::floorsignArea, &floorsignArea_},
                           {member::nowTopBg, &nowTopBg_},
                           {member::floorsign, &floorsign_},
                           {member::monsterHp, &monsterHp_},
                           {member::nowmonster, &nowmonster_},
                           {member::scorelabel, &scoreLabel_},
                           {member::goldlabel, &goldLabel_},
                           {member::time_label, &timeLabel_},
                           {member::timeBarArea, &timeBarArea_}};
    for (const Bound& b : bound) {
        if (name != b.name) continue;
        *b.slot = node;
        return true;
    }
    return false;
}

// C++ ignores functions when it looks up a name before ::, so member::bgArea means the namespace
// alias even inside this method of the same name. Only the areas that take content are answered;
// other bound nodes give null.
eng::Node* ui_main_top_z::member(const std::string& name) const {
    if (name == member::bgArea) return bgArea_.get();
    if (name == member::monsterArea) return monsterArea_.get();
    if (name == member::doorArea) return doorArea_.get();
    if (name == member::floorsignArea) return floorsignArea_.get();
    if (name == member::creatureballeffectArea) return creatureballeffectArea_.get();
    return nullptr;
}

eng::Node* ui_main_top_z::area(const char* name) {
    eng::Node* node = member(name);
    return node ? node : this;  // a layout without the area still shows its content
}

// The time bar is built once, as this can run again when the screen re-enters a scene; the tick
// has to be scheduled anew because onExit() removes it.
void ui_main_top_z::onEnter() {
    eng::Node::onEnter();
    if (!timeBar_) buildTimeBar();
    scoreCounter_.setNumber(score_, false);
    goldCounter_.setNumber(gold_, false);
    refreshCounterLabels();
    schedule([this](float dt) { tick(dt); }, 0, kTickKey);
}

void ui_main_top_z::onExit() {
    unschedule(kTickKey);
    eng::Node::onExit();
}

void ui_main_top_z::buildTimeBar() {
    eng::Node* parent = timeBarArea_ ? timeBarArea_.get() : this;
    timeBar_ = eng::ClippingLayer::create(eng::Color4B(0, 0, 0, 0), kTimeBarWidth, kTimeBarHeight);
    timeBar_->setIgnoreAnchorPointForPosition(false);
    // Anchored at its right edge and placed at x 532, the clip keeps that edge fixed and loses
    // width from the left when refreshBottomBar() shrinks it.
    timeBar_->setAnchorPoint(eng::Vec2(1, 0));
    timeBar_->setPosition(kTimeBarWidth, 0);
    eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName(kTimeBarFrame);
    if (bar) {
        bar->setAnchorPoint(eng::Vec2(0, 0));
        bar->setPosition(0, 0);
        timeBar_->addChild(bar);
        timeBarSprite_ = bar;
    }
    parent->addChild(timeBar_.get());
    fuse_ = Utils::readNodeFromLayout(kFuseFile, 0, 0);
    if (fuse_) parent->addChild(fuse_.get());
}

void ui_main_top_z::tick(float dt) {
    scoreCounter_.update(dt);
    goldCounter_.update(dt);
    refreshCounterLabels();
}

void ui_main_top_z::refreshCounterLabels() {
    setText(scoreLabel_.get(), Utils::convertToMoney(static_cast<int>(scoreCounter_.current())));
    setText(goldLabel_.get(), Utils::convertToMoney(static_cast<int>(goldCounter_.current())));
}

// Floors and monsters --------------------------------------------------------------------------------

const MonsterInfo* ui_main_top_z::monsterAt(int floor) {
    const auto& list = InfoManager::Inst()->getMonsterInfoList();
    if (list.empty()) return nullptr;
    // With 50 entries, floor 60 gives entry 49 and a negative floor gives entry 0. The empty list
    // has to be turned away first, as clamp needs an upper bound that is not below the lower one.
    return list[static_cast<size_t>(std::clamp(floor, 0, static_cast<int>(list.size()) - 1))];
}

void ui_main_top_z::normalGameSetStart() {
    doorMode_ = false;
    monsterAppear();
}

void ui_main_top_z::setBonusStageDoor() {
    doorMode_ = true;
    if (door_) door_->removeFromParent();
    door_ = Utils::readNodeFromLayout(kDoorFile, 0, 0);
    if (door_) area(member::doorArea)->addChild(door_.get());
    if (floorsign_) floorsign_->removeFromParent();
    eng::Node* sign = eng::Node::create();
    sign->setAnchorPoint(eng::Vec2(0.5f, 0));
    if (eng::Sprite* bonus = eng::Sprite::createWithSpriteFrameName(kBonusSign)) {
        bonus->setAnchorPoint(eng::Vec2(0.5f, 0));
        sign->addChild(bonus);
    }
    sign->setPosition(kSignX, 0);
    area(member::floorsignArea)->addChild(sign);
    floorsign_ = sign;
}

// Experience is paid here, when a monster comes in, and not on its defeat; creatureBallFire()
// therefore adds it only for the monsters it passes over. The infos are set before the bar is
// refreshed, because the bar's ratio is read from the monster.
void ui_main_top_z::monsterAppear() {
    const MonsterInfo* info = monsterAt(floor_);
    if (nowmonster_) nowmonster_->setVisible(false);  // the layout's stand-in
    if (!info) return;                                // no catalogue: no monster, hits count as free
    exp_ = Utils::addSaturated(exp_, info->exp);
    auto* monster =
        dynamic_cast<GameMonsterManager*>(Utils::readNodeFromLayout(info->image, kMonsterAt.x, kMonsterAt.y));
    if (!monster) {
        // A monster whose art is unknown still fights, unseen.
        monster = GameMonsterManager::create();
        monster->setPosition(kMonsterAt);
    }
    monster->setMonsterInfos(*info);
    area(member::monsterArea)->addChild(monster);
    monster_ = monster;
    removeHpBar();
    hpBar_ = Utils::readNodeFromLayout(kHpBarFile, kMonsterAt.x, kMonsterAt.y);
    if (hpBar_) area(member::monsterArea)->addChild(hpBar_.get());
    refreshMonsterHpBar();
}

void ui_main_top_z::removeHpBar() {
    if (hpBar_) hpBar_->removeFromParent();
    hpBar_.reset();
}

bool ui_main_top_z::attackMonsterAndIsAbleNextAttack(int damage) {
    if (doorMode_) {
        if (auto* door = dynamic_cast<GameBubbleEffectManager*>(door_.get())) door->runTimeLine("attack");
        return true;
    }
    if (!monster_) return true;
    if (monster_->beHitAndIsDie(damage)) {
        addGold(monster_->getGold());
        addScore(monster_->getPoint());
        rewardSoul_ = monster_->getSoul();
        // Held here so the beaten monster outlives the reset of monster_; changeStageFinish() lets
        // it go.
        leavingMonster_ = monster_;
        monster_.reset();
        removeHpBar();
        // Recorded before changeStage(), which raises floor_ and would make monsterAt() name the
        // next monster.
        InfoManager::Inst()->addClearedMonsterInfo(monsterAt(floor_));
        changeStage();
        return false;
    }
    if (hpBar_) refreshMonsterHpBar();
    return true;
}

// Leaving index 0, floor_ becomes 1, the background is number 1 % 4 + 1 = 2 and the sign shows 1 +
// 1 = 2. At index 4 the background is back at 1 while the sign shows 5. The old background and
// sign stay during the drop and are removed later, by isStageChanging() or by the next change.
void ui_main_top_z::changeStage() {
    floor_ += 1;
    if (prevBg_) prevBg_->removeFromParent();
    prevBg_ = nowTopBg_;
    eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(frameName(kBgFormat, floor_ % 4 + 1));
    // An empty sprite takes the place of an absent frame, since the drop needs a node to run on;
    // without it changeStageFinish() would not be called and no next monster would come.
    if (!bg) bg = eng::Sprite::create();
    bg->setAnchorPoint(eng::Vec2(0, 0));
    bg->setPosition(0, kBgDropFrom);
    bg->setScale(kBgScale);
    area(member::bgArea)->addChild(bg);
    bg->runAction(eng::Sequence::create(
        {eng::EaseBounceOut::create(eng::MoveTo::create(kStageDropSeconds, eng::Vec2(0, 0))),
         eng::CallFunc::create([this] { changeStageFinish(); })}));
    nowTopBg_ = bg;

    if (prevSign_) prevSign_->removeFromParent();
    prevSign_ = floorsign_;
    eng::Node* sign = eng::Node::create();
    sign->setAnchorPoint(eng::Vec2(0.5f, 0));
    if (eng::Sprite* base = eng::Sprite::createWithSpriteFrameName(kSignBase)) {
        base->setAnchorPoint(eng::Vec2(0.5f, 0));
        sign->addChild(base);
    }
    if (eng::Sprite* number =
            eng::Sprite::createWithSpriteFrameName(frameName(kSignNumberFormat, floor_ + 1))) {
        number->setPosition(2, 52);
        sign->addChild(number);
    }
    sign->setPosition(kSignX, kBgDropFrom);
    area(member::floorsignArea)->addChild(sign);
    sign->runAction(eng::EaseBounceOut::create(eng::MoveTo::create(kStageDropSeconds, eng::Vec2(kSignX, 0))));
    floorsign_ = sign;
    stageChanging_ = true;
}

void ui_main_top_z::changeStageFinish() {
    stageChanging_ = false;
    // A leaving monster without an "M_out" timeline would otherwise stay.
    if (leavingMonster_ && leavingMonster_->getParent()) leavingMonster_->removeFromParent();
    leavingMonster_.reset();
    monsterAppear();
}

// This query also tidies up: the first call after a drop has ended removes the old background and
// sign. With no monster it answers true, even when no drop is running.
bool ui_main_top_z::isStageChanging() {
    if (!stageChanging_ && prevBg_) {
        prevBg_->removeFromParent();
        prevBg_.reset();
        if (prevSign_) prevSign_->removeFromParent();
        prevSign_.reset();
    }
    return stageChanging_ || !monster_ || !monster_->isAppeared();
}

void ui_main_top_z::refreshMonsterHpBar() {
    if (!hpBar_ || !monster_) return;
    const float r = monster_->getMonsterHpRatio();
    eng::Node* bar = hpBar_->getChildByTag(kHpBarTag);
    eng::Node* holder = hpBar_;
    if (!bar) {  // the bar may sit one level down in its layout
        for (eng::Node* child : hpBar_->getChildren()) {
            if ((bar = child->getChildByTag(kHpBarTag))) {
                holder = child;
                break;
            }
        }
    }
    if (!bar) return;
    bar->setScaleX(r);
    // At ratio 0.5 the marker sits 28 - 0.5 = 27.5 to the right of the bar's position, the product
    // 28.5 being cut to a whole number first.
    if (eng::Node* marker = holder->getChildByTag(kHpMarkerTag))
        marker->setPositionX(bar->getPositionX() + static_cast<float>(static_cast<int>(r * 57)) - 0.5f);
}

// With 100 hit points left, a strike of 350 leaves 250; a next monster of 120 is beaten without
// appearing, which leaves 130; one of 200 then stops the run. That monster comes in through
// changeStage(), and the remaining 130 is dropped.
void ui_main_top_z::creatureBallFire(int damage) {
    if (!monster_) return;  // the strike waits for a monster (the play field checks isStageChanging)
    const int h = monster_->getHp();
    if (damage < h) {
        attackMonsterAndIsAbleNextAttack(damage);
        return;
    }
    monster_->beHitAndIsDie(h);
    int leftover = damage - h;
    addGold(monster_->getGold());
    addScore(monster_->getPoint());
    leavingMonster_ = monster_;
    monster_.reset();
    rewardSoul_ = leavingMonster_->getSoul();
    removeHpBar();
    for (;;) {
        InfoManager::Inst()->addClearedMonsterInfo(monsterAt(floor_));
        floor_ += 1;
        // Past the end of the list monsterAt() repeats the last monster, so there the loop ends
        // once leftover falls below that monster's hit points.
        const MonsterInfo* m = monsterAt(floor_);
        // A monster without hit points ends the run: nothing is left to carry on with.
        if (!m || leftover < m->hp || m->hp <= 0) break;
        addExp(m->exp);
        leftover -= m->hp;
        addScore(m->point);
        addGold(m->gold);
        // Overwritten, not added up: getRewardSoul() reports the soul of the last monster beaten.
        rewardSoul_ = m->soul;
    }
    // Takes back the loop's last step, because changeStage() raises floor_ itself.
    floor_ -= 1;
    changeStage();
}

std::string ui_main_top_z::checkMonsterAttack(float dt, float factor) {
    return monster_ ? monster_->checkMonsterAttack(dt, factor) : std::string();
}

// Score, gold and time -------------------------------------------------------------------------------

void ui_main_top_z::refreshBottomBar(float ratio, int seconds) {
    // At ratio 0.5 the width is 266: the clip spans x 266 to 532, the sprite inside it moves to
    // -266 and so stays still on screen, and the fuse goes to 266, the clip's left edge. A
    // negative ratio gives width 0.
    const float w = std::max(0.0f, static_cast<float>(static_cast<int>(ratio * kTimeBarWidth)));
    if (timeBar_) timeBar_->setContentSize(eng::Size(w, kTimeBarHeight));
    if (timeBarSprite_) timeBarSprite_->setPositionX(w - kTimeBarWidth);
    if (fuse_) fuse_->setPositionX(kTimeBarWidth - w);
    if (seconds != lastSecondsShown_) {  // the label's text texture is rebuilt only when it changes
        lastSecondsShown_ = seconds;
        char text[16];
        std::snprintf(text, sizeof text, "%d", seconds);
        setText(timeLabel_.get(), text);
    }
}

void ui_main_top_z::addScore(int n) {
    score_ = Utils::addSaturated(score_, n);
    scoreCounter_.setNumber(score_, true);
}

void ui_main_top_z::addGold(int n) {
    gold_ = Utils::addSaturated(gold_, n);
    goldCounter_.setNumber(gold_, true);
}

void ui_main_top_z::addTimeOverEffect() {
    if (timeOverEffect_) timeOverEffect_->removeFromParent();
    timeOverEffect_ = Utils::readNodeFromLayout(kTimeOverFile, kTimeOverAt.x, kTimeOverAt.y);
    if (timeOverEffect_) area(member::floorsignArea)->addChild(timeOverEffect_.get());
}

void ui_main_top_z::timeOver() {
    addTimeOverEffect();
    if (fuse_) fuse_->setVisible(false);
    // Remembered so that gameOver() can tell whether the floor has changed since; if it has, the
    // effect is started afresh.
    floorAtTimeOver_ = floor_;
}

void ui_main_top_z::gameOver() {
    if (!doorMode_) {
        if (eng::Node* door = Utils::readNodeFromLayout(kClosedDoorFile, 0, 0))
            area(member::doorArea)->addChild(door);
    }
    if (floor_ != floorAtTimeOver_) addTimeOverEffect();
}

// In door mode the door area holds the bonus door, which must stay; otherwise the area is emptied
// of the door that gameOver() added. Floor, score, gold and monster carry on as they were.
void ui_main_top_z::restartGame() {
    if (!doorMode_ && doorArea_) doorArea_->removeAllChildren();
    if (fuse_) fuse_->setVisible(true);
    if (timeOverEffect_) timeOverEffect_->removeFromParent();
    timeOverEffect_.reset();
}

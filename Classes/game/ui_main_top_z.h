// The top screen of a game, the root of "ui/game/ui_main_top_z.ccbi" (bound as "mainTop" of the play
// field): the monster of the current floor with its hit-point bar, the floor sign, the score, the gold and
// the fuse-shaped time bar. Floor f fights entry f of the catalogue's monster list; a monster whose hit
// points reach zero pays its gold, point and soul and the floor changes (a 1.0 s drop of the new
// background and sign), after which the next monster comes in. A floor past the end of the list fights
// the list's last monster again. In a bonus stage a door stands in place of the monsters.
//
// The play field calls, per game: normalGameSetStart() or setBonusStageDoor() once; every frame
// refreshBottomBar() (clock) and checkMonsterAttack() (clouds, through GameFloorCombat); on hits
// attackMonsterAndIsAbleNextAttack() and creatureBallFire(); timeOver(), gameOver() and restartGame()
// at the flow's turns. Its own per-frame tick animates the score and gold counters.
#pragma once

#include <string>

#include "Classes/frame/AnimateNum.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Node.h"

namespace eng {
class ClippingLayer;
class LabelBMFont;
class Label;
class Sprite;
}  // namespace eng
struct MonsterInfo;
class GameMonsterManager;

class ui_main_top_z : public eng::Node, public eng::MemberAssigner, public eng::SelectorResolver {
  public:
    static constexpr const char* kLayoutClassName = "ui_main_top_z";
    static constexpr const char* kHpBarFile = "ui/game/ui_monster_hp_bar_900.ccbi";
    static constexpr const char* kFuseFile = "effect/ef_feverwick.ccbi";
    static constexpr const char* kTimeOverFile = "effect/ef_feverfire.ccbi";
    static constexpr const char* kDoorFile = "ui/game/ani_b_stage.ccbi";
    static constexpr const char* kClosedDoorFile = "ui/game/ani_bstage_door.ccbi";
    static constexpr const char* kTimeBarFrame = "feverline.png";
    static constexpr float kTimeBarWidth = 532;
    static constexpr float kTimeBarHeight = 48;
    static constexpr float kStageDropSeconds = 1.0f;
    static constexpr int kHpBarTag = 901;
    static constexpr int kHpMarkerTag = 902;
    static constexpr const char* kTickKey = "ui_main_top_z_tick";

    static ui_main_top_z* create();
    ui_main_top_z();
    ~ui_main_top_z() override;
    const char* className() const override { return kLayoutClassName; }

    /// Builds the time bar, binds the counters and starts the counters' tick.
    void onEnter() override;
    void onExit() override;
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref*, const std::string&) override { return {}; }

    // Floors and monsters ----------------------------------------------------------------------------
    void normalGameSetStart();
    void setBonusStageDoor();
    void monsterAppear();
    /// A hit on the monster (or the door); answers whether the monster is still alive.
    bool attackMonsterAndIsAbleNextAttack(int damage);
    void changeStage();
    void changeStageFinish();
    /// True while a floor change animates or the monster has not finished coming in (no hits count).
    bool isStageChanging();
    void refreshMonsterHpBar();
    /// A creature strike: its damage carries on through the following floors.
    void creatureBallFire(int damage);
    /// The cloud skill of the monster, or "".
    std::string checkMonsterAttack(float dt, float factor);

    // Score, gold and time --------------------------------------------------------------------------
    void refreshBottomBar(float ratio, int seconds);
    void addScore(int n);
    void addGold(int n);
    void addExp(int n) { exp_ += n; }
    void timeOver();
    void gameOver();
    void restartGame();
    /// Advances the score and gold counters.
    void tick(float dt);

    /// The 1-based floor number.
    int getFloor() const { return floor_ + 1; }
    int getFloorIndex() const { return floor_; }
    int getScore() const { return score_; }
    int getGold() const { return gold_; }
    int getExp() const { return exp_; }
    int getRewardSoul() const { return rewardSoul_; }
    bool isDoorMode() const { return doorMode_; }
    GameMonsterManager* getMonster() const { return monster_.get(); }
    eng::Node* getHpBar() const { return hpBar_.get(); }
    eng::ClippingLayer* getTimeBar() const { return timeBar_.get(); }
    eng::Node* getFuse() const { return fuse_.get(); }
    eng::Node* getTimeBarSprite() const { return timeBarSprite_.get(); }
    eng::Node* member(const std::string& name) const;

    /// Entry `floor` of the monster list (the last one past its end); null when the list is empty.
    static const MonsterInfo* monsterAt(int floor);

  private:
    void buildTimeBar();
    void removeHpBar();
    void addTimeOverEffect();
    void refreshCounterLabels();
    eng::Node* area(const char* name);

    eng::RefPtr<eng::Node> bgArea_, monsterArea_, creatureballeffectArea_, doorArea_, floorsignArea_;
    eng::RefPtr<eng::Node> nowTopBg_, floorsign_, monsterHp_, nowmonster_, timeBarArea_;
    eng::RefPtr<eng::Node> scoreLabel_, goldLabel_, timeLabel_;
    eng::RefPtr<GameMonsterManager> monster_;
    eng::RefPtr<GameMonsterManager> leavingMonster_;
    eng::RefPtr<eng::Node> hpBar_;
    eng::RefPtr<eng::Node> prevBg_, prevSign_;
    eng::RefPtr<eng::Node> door_;
    eng::RefPtr<eng::ClippingLayer> timeBar_;
    eng::RefPtr<eng::Node> timeBarSprite_;
    eng::RefPtr<eng::Node> fuse_;
    eng::RefPtr<eng::Node> timeOverEffect_;
    AnimateNum scoreCounter_, goldCounter_;
    int floor_ = 0;
    int score_ = 0, gold_ = 0, exp_ = 0, rewardSoul_ = 0;
    int floorAtTimeOver_ = 0;
    int lastSecondsShown_ = -1;
    bool stageChanging_ = false;
    bool doorMode_ = false;
};

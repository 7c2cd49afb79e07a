// The monster of a floor: the root of its layout ("char/mon_NN.ccbi"). It comes in with "M_in", shakes
// with "M_attack" when hit and leaves with "M_out", after which it takes itself off the screen. Now and
// then it names a skill (a cloud over the field) when its cool time has passed and a draw succeeds.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

struct MonsterInfo;

class GameMonsterManager : public GameObject {
  public:
    static constexpr const char* kLayoutClassName = "GameMonsterManager";
    static constexpr const char* kIn = "M_in";
    static constexpr const char* kOut = "M_out";
    static constexpr const char* kHit = "M_attack";
    static constexpr int kDefaultHp = 30;

    static GameMonsterManager* create();
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void setHp(int hp);
    int getHp() const { return hp_; }
    int getMaxHp() const { return maxHp_; }
    float getMonsterHpRatio() const;
    /// Hit points, rewards and skill from the catalogue; the soul is 90 % to 105 % of the catalogue value.
    void setMonsterInfos(const MonsterInfo& m);
    /// Answers true when the hit defeats it (it then leaves).
    bool beHitAndIsDie(int damage);
    /// Its skill when the cool time has passed and the draw falls under chance x factor; else "".
    std::string checkMonsterAttack(float dt, float factor);

    bool isAppeared() const { return appeared_; }
    void setAppeared(bool on) { appeared_ = on; }
    void setLeaveOnEnter(bool on) { leaveOnEnter_ = on; }
    int getExp() const { return exp_; }
    int getGold() const { return gold_; }
    int getSoul() const { return soul_; }
    int getPoint() const { return point_; }

  private:
    int hp_ = kDefaultHp;
    int maxHp_ = kDefaultHp;
    bool appeared_ = false;
    bool beingHit_ = false;
    bool leaveOnEnter_ = false;
    int exp_ = 0, gold_ = 0, soul_ = 0, point_ = 0;
    float attackTimer_ = 0;
    int coolTime_ = 0;
    int chance_ = 0;  // per mille
    std::string skill_;
};

// The fight with the floor's monster on the play field: the fruits that popped and fallen bubbles send
// (a pool of 50 under "mObjectEffectDepth", more made on demand), the gold coins they knock out (a pool per
// coin value), the damage numbers and the monster's clouds over the field. It is the GameShotHandler of
// the shot records: popped and fallen bubbles send fruits, a bubble popped above the field hits at once.
//
// The play field's per-frame update calls, in its fixed order:
//   step 7:  updateGoldCoins(dt)
//   step 10: updateArrivingFruits(dt)           (before the shot records drop their finished records)
//   step 12: updateMonsterAttacks(dt, factor)   (outside the bonus stage and the tutorial, before time-over)
// and at the end of a game removeAllCoins().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/game/GameShotRecords.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LabelBMFont.h"

namespace eng {
class Node;
}
class GameEffectPool;
class GameFruitManager;
class GameGoldManager;
class GameBubbleEffectManager;
class ui_main_top_z;

class GameFloorCombat : public GameShotHandler {
  public:
    static constexpr int kFruitPoolSize = 50;
    static constexpr int kCoinPoolSize = 30;
    static constexpr const char* kCoinFile = "ui/game/ani_icongold.ccbi";
    static constexpr const char* kBigCoinFile = "ui/game/ani_iconbiggold.ccbi";
    static constexpr const char* kCloudFile = "ui/game/ani_cloud.ccbi";
    static constexpr const char* kSmallCloudFile = "ui/game/ani_cloud_small.ccbi";
    static constexpr const char* kCloudName = "mCloud";
    static constexpr const char* kSmallCloudName = "mCloudSmall";
    static constexpr const char* kBigCloudSkill = "big_cloud";
    static constexpr const char* kSmallCloudSkill = "small_cloud";
    static constexpr const char* kDamageFont = "ccbResources/font/sss .fnt";
    static constexpr float kCloudAppearDelay = 0.3f;
    static constexpr float kCloudOutAt = 0.4f;

    /// What one game needs from the play field; the nodes are not owned.
    struct Setup {
        eng::Node* objectEffectDepth = nullptr;  // fruits, coins and damage numbers
        eng::Node* motionEffectDepth = nullptr;  // the clouds; null: no clouds
        eng::Node* attackTarget = nullptr;       // "attacktargetposition"; null: (320, 880)
        ui_main_top_z* top = nullptr;
        GameEffectPool* fruitBlowPool = nullptr;
        int damagePerFruit = 1;
        bool bonusStage = false;
        int bonusCoinEvery = 10;  // "setting_game_bonus_game_bubble", at least 1
        int bonusCoinValue = 50;  // "setting_game_bonus_game_gold"
        float bigCloudSeconds = 5;
        float smallCloudSeconds = 3;
        bool withClouds = true;  // not in the tutorial or the bonus stage
        /// Told where a dropped coin appeared (world points); answering true hides the coin, which is
        /// then shown flying to the gold counter instead. The coin itself falls as before either way.
        std::function<bool(const eng::Vec2& world)> onCoinShown;
    };

    GameFloorCombat();
    ~GameFloorCombat() override;

    /// A new game: fills the fruit and coin pools and makes the clouds.
    void resetForGame(const Setup& setup);

    // GameShotHandler
    void onFruitFrom(const eng::Vec2& from) override;
    void onPoppedAboveField() override;

    /// Sends one fruit from `from` (a point of the object-effect layer, which shares the play field's
    /// origin with the bubble layer) to the monster.
    void sendFruit(const eng::Vec2& from);
    void updateGoldCoins(float dt);
    void updateArrivingFruits(float dt);
    /// `factor`: the item factor minus the character's reduction of monster attacks.
    void updateMonsterAttacks(float dt, float factor);
    /// Every coin flagged for removal and hidden (the end of a game).
    void removeAllCoins();

    const std::vector<eng::RefPtr<GameFruitManager>>& flyingFruits() const { return flying_; }
    size_t fruitPoolSize() const { return fruitPool_.size(); }
    const std::map<int, std::vector<eng::RefPtr<GameGoldManager>>>& goldPool() const { return goldPool_; }
    eng::Node* activeCloud() const { return cloud_; }
    bool isCloudShown() const { return cloudShown_; }
    /// Hits that showed their damage (each adds to the figure on screen).
    int damageNumbersShown() const { return damageNumbers_; }
    /// The figure rising now, or null once it has gone; hits while it rises add into it.
    eng::LabelBMFont* risingDamage() const {
        return liveDamage_ && liveDamage_->getParent() ? liveDamage_.get() : nullptr;
    }

  private:
    void clear();
    GameFruitManager* makeFruit();
    void fruitArrived(GameFruitManager* fruit);
    void dropCoin(int value, const eng::Vec2& at);
    void showDamage(int damage, const eng::Vec2& at);
    eng::Vec2 targetPoint() const;
    eng::Node* makeCloud(const char* file, const char* name);

    Setup setup_;
    std::vector<eng::RefPtr<GameFruitManager>> flying_;
    std::vector<eng::RefPtr<GameFruitManager>> fruitPool_;
    std::map<int, std::vector<eng::RefPtr<GameGoldManager>>> goldPool_;
    eng::RefPtr<eng::Node> bigCloud_, smallCloud_;
    eng::Node* cloud_ = nullptr;  // one of the two clouds, or null
    float cloudLeft_ = 0;
    float cloudAppear_ = 0;
    bool cloudShown_ = false;
    bool cloudLeaving_ = false;
    int bonusCounter_ = 0;
    int damageNumbers_ = 0;
    eng::RefPtr<eng::LabelBMFont> liveDamage_;
    int liveDamageTotal_ = 0;
    eng::Vec2 liveDamageStart_;
};

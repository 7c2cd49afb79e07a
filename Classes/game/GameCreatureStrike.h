// The creature balls of a game: popped and fallen bubbles fill the ball; when it is full the player
// presses it and the next equipped creature strikes the floor's monster with its damage, which carries on
// through the following floors (ui_main_top_z::creatureBallFire). A strike waits while the floor changes
// or the new monster is still coming in, and never happens while the time is over. Its effect shows for
// 3 s; then the floor-jump banner shows when floors were climbed since the strike. Bubbles counted in the
// first 3 s after a strike do not fill the ball; with no creature left the ball no longer fills.
//
// The play field calls:
//   creatureBallReadyCheck(n)    with the size of every pop group and every drop group
//   press(timeOver)              from onBtnCreatureBallFire (after the tutorial's own check)
//   step 9: updateStrike(dt, timeOver)   (follow-ups, the hint hand, then a pending strike)
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class GameBubbleEffectManager;
class GameCreatureBallManager;
class ui_main_top_z;

class GameCreatureStrike {
  public:
    static constexpr float kQuietSeconds = 3.0f;
    static constexpr float kStartSinceStrike = 10.0f;
    static constexpr const char* kStrikeSound = "sound/20_creature_01.mp3";
    static constexpr const char* kNormalName = "mNormalCreature";
    static constexpr const char* kFireName = "mFireCreature";
    static constexpr const char* kLightningName = "mLightningCreature";
    static constexpr const char* kWaterName = "mWaterCreature";
    static constexpr const char* kHandName = "mCreatureballHand";
    static constexpr const char* kIconName = "mCreatureballIcon";
    static constexpr const char* kJumpName = "ani_f_jump";

    struct Setup {
        std::vector<CreatureInfo> creatures;  // in striking order
        int readyCount = 30;                  // after the character's ability; 0 or less never readies
        bool tutorial = false;                // only the normal effect exists
        bool bonusStage = false;              // no creatures, no effects
        eng::Node* motionEffectDepth = nullptr;
        GameCreatureBallManager* ball = nullptr;  // "mCreatureBallFillObject"; may be null
        ui_main_top_z* top = nullptr;
        std::function<void()> onTutorialStrikeShown;  // the tutorial goes to the lobby
        std::function<void()> onTutorialStrikeStarted;  // the guided game's last moment begins
    };

    GameCreatureStrike();
    ~GameCreatureStrike();

    void resetForGame(Setup setup);
    /// A borrowed creature joins at the end (a friend's, before the game starts).
    void appendCreature(const CreatureInfo& creature);

    void creatureBallReadyCheck(int n);
    /// The ball pressed: a ready ball and time left make a strike pending.
    void press(bool timeOver);
    void updateStrike(float dt, bool timeOver);
    /// The strike itself (tried while one is pending).
    void creatureBallFire(bool timeOver);

    int fill() const { return fill_; }
    bool isReady() const { return ready_; }
    bool isStrikePending() const { return pending_; }
    bool isStrikeShown() const { return shown_; }
    float timeSinceStrike() const { return sinceStrike_; }
    const std::vector<CreatureInfo>& creatures() const { return creatures_; }
    const std::vector<CreatureInfo>& firedCreatures() const { return fired_; }
    eng::Node* strikeEffect() const { return strikeEffect_; }
    eng::Node* effectNode(const std::string& name) const;
    /// The effect node of a catalogue effect type, or null.
    eng::Node* effectForType(int effectType) const;

  private:
    void clear();
    void makeEffect(const char* file, const char* name, const eng::Vec2& at);
    void refreshCount();

    Setup setup_;
    std::vector<CreatureInfo> creatures_;
    std::vector<CreatureInfo> fired_;
    std::map<std::string, eng::RefPtr<eng::Node>> effects_;
    eng::Node* strikeEffect_ = nullptr;
    int fill_ = 0;
    bool ready_ = false;
    bool pending_ = false;
    bool shown_ = false;
    float sinceStrike_ = kStartSinceStrike;
    float sinceReady_ = 0;
};

// The fever mode of a game: consecutive scoring shots light the gauge's lamps; when the counter reaches
// the fever fire count the field turns to fever for a set time (fever music, colour layer, the fever
// animation, the fever wall instead of the grass), then everything returns. In a bonus stage the fever
// never runs out and the music stays.
//
// The play field calls:
//   onScoringLanding()   at a landing that pops a group outside fever (answers the note index to play)
//   onComboLapsed()      when the combo lapses
//   step 2:  updateFeverTiming(dt)   (the combo timer is held at 0 while it answers true)
//   step 5:  checkFeverStart()
//   endAtTimeOver()      from the time-over process
#pragma once

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class FeverBarManager;
class TimelineLayer;
class GameShotRecords;

class GameFever {
  public:
    static constexpr const char* kStartEffect = "sound/2_fever_01.mp3";
    static constexpr const char* kFeverMusic = "sound/bgm/2_fever_01.mp3";
    static constexpr const char* kMainMusic = "sound/bgm/1_main_01.mp3";
    static constexpr const char* kAnimationFile = "ui/game/ani_fever.ccbi";
    static constexpr const char* kAnimationName = "ani_fever";
    static constexpr const char* kLowSpecAnimationFile = "ui/game/ani_fever_s.ccbi";
    static constexpr float kMusicVolume = 0.4f;
    static constexpr float kWarnSeconds = 3.0f;
    static constexpr int kMusicPlay = 2;

    struct Setup {
        int fireCount = 12;       // "setting_feverfire_count"
        float duration = 7;       // with the character's ability and the item bonus
        bool bonusStage = false;  // the fever runs the whole stage
        bool startFull = false;   // "Item_Uid01" or a bonus stage
        FeverBarManager* gauge = nullptr;
        eng::Node* colourLayer = nullptr;    // "mFeverBGColorLayer" (a TimelineLayer)
        eng::Node* feverLayer = nullptr;     // "feverlayer": the fever animation is made under it
        eng::Node* grass = nullptr;          // "mGrassSprite"
        eng::Node* feverWall = nullptr;      // "mFeverWallSprite"
        GameShotRecords* records = nullptr;  // told of fever mode (pops take a ring along)
    };

    GameFever();
    ~GameFever();

    void resetForGame(const Setup& setup);

    /// A landing that popped outside fever: answers the note index (the counter before it grows).
    int onScoringLanding();
    void onComboLapsed();
    /// Runs the fever clock; answers whether the fever is active (the combo timer is then held at 0).
    bool updateFeverTiming(float dt);
    /// Starts the fever when the counter is full.
    void checkFeverStart();
    /// A running fever ends at once (outside a bonus stage, without a music change).
    void endAtTimeOver();

    bool isActive() const { return active_; }
    int counter() const { return counter_; }
    float elapsed() const { return elapsed_; }
    bool isWarned() const { return warned_; }
    int fireCount() const { return setup_.fireCount; }
    TimelineLayer* animation() const { return animation_.get(); }

  private:
    void endFever();
    void setFeverLook(bool on);

    Setup setup_;
    eng::RefPtr<TimelineLayer> animation_;
    int counter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool warned_ = false;
};

// The play-field layer of a game: the root of "ui/game/ui_main_z.ccbi". It owns the bubble field on its
// layout member "bubbleLayer", the pools of short field effects, the shooter with its two waiting bubbles,
// the aim line, the flight of a fired bubble and the records of the shots that popped. When it enters the
// stage it builds the field of a new game (150 pooled bubbles, the effect pools, six hanging rows), puts
// the first two bubbles at the shooter and starts its per-frame update.
//
// A touch in the aiming area (at or above the aiming line) shows the dotted trajectory; lifting the finger
// fires along it. The landing links the bubble in, pops its group when it has three or more of a colour,
// drops what no longer hangs from the highest row, scores the shot and shifts and refills the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/frame/BaseLayer.h"
#include "Classes/game/BubbleTraceDots.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleFlight.h"
#include "Classes/game/GameComboCounter.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/server/MissionValues.h"
#include "engine/base/Ref.h"

class BubbleTrajectory;
class GameBubbleEffectManager;
class GameBubbleManager;
class GameBubbleQueue;

class gamelayer : public BaseLayer, public GameShotHandler {
  public:
    /// The layout class name of the play-field root.
    static constexpr const char* kLayoutClassName = "gamelayer";
    /// The play-field layout.
    static constexpr const char* kLayoutFile = "ui/game/ui_main_z.ccbi";
    static constexpr const char* kDefaultBlowFile = "effect/ef_DefaultBlow.ccbi";
    static constexpr const char* kFruitBlowFile = "effect/ef_Fruitblow.ccbi";
    static constexpr const char* kShotFlashFile = "effect/ef_Attack.ccbi";
    static constexpr const char* kShotFlashName = "efAttack";
    static constexpr const char* kShotSound = "sound/17_shot_04.mp3";
    static constexpr const char* kUpdateKey = "movingBubblesPositionUpdate";
    static constexpr int kDefaultBlowCount = 20;
    static constexpr int kFruitBlowCount = 5;
    /// A touch that moved less than this from the last aim keeps that aim.
    static constexpr float kAimMinMove = 5;

    static gamelayer* create();
    gamelayer();
    ~gamelayer() override;
    const char* className() const override { return kLayoutClassName; }

    /// Enters as the "game" screen, builds the field of a new game, fills the shooter and starts play.
    void onEnter() override;
    void onExit() override;

    /// Binds "bubbleLayer", "mObjectEffectDepth" and the shooter's marker nodes; every other named node
    /// goes to the member map.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;

    // The field ---------------------------------------------------------------------------------------
    /// Empties and refills the bubble pool (50 of each type), empties the field, puts `top` back to its
    /// start, refills the effect pools and the aim dots and empties the shooter and the shot records.
    void initBubbleField();
    /// Reads one bubble of `type` into the pool.
    GameBubbleManager* addNewBubble(int type);
    /// Six rows hanging from `top`.
    void addDefaultBubbles();
    /// Links a bubble that came to rest into the field (with the push-back of its neighbours when `push`).
    void crashProcess(GameBubbleManager* bubble, bool push);
    /// Shifts and refills the field after a landing; the shot is over once the field has settled.
    void afterCrashProcess();

    // Play --------------------------------------------------------------------------------------------
    /// Schedules the per-frame update and enables input.
    void gameRealStart();
    /// The per-frame update of a game, its steps in a fixed order.
    void movingBubblesPositionUpdate(float dt);

    // Aiming and shooting (points of the bubble layer) ------------------------------------------------
    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onTouchesCancelled(const eng::TouchSet& touches) override;
    void touchBeganAt(const eng::Vec2& at);
    void touchMovedAt(const eng::Vec2& at);
    void touchEndedAt(const eng::Vec2& at);
    /// A touch taken away (a popup opened): the aim goes, nothing is fired.
    void touchCancelled();
    /// Input enabled, nothing flying, the field settled, a ready bubble at the shooter, and time left or
    /// the last shot granted.
    bool isShotPossible() const;
    /// Computes the path for aiming at `target` and shows the dots.
    void makeBubbleTrace(const eng::Vec2& target);
    void hideBubbleTrace();
    /// Fills the current and next places of the shooter.
    void addReadyBubble();

    // Landing -----------------------------------------------------------------------------------------
    /// Links the flying bubble in, pops and drops what it sets off, scores, then shifts the field.
    void landingProcess();
    /// The pop group of the flying bubble, out of the field; answers whether it pops.
    bool makePopBubbleGroup(std::vector<GameBubbleManager*>& pop);
    /// Every bubble no longer hanging from the highest row, out of the field.
    void makeDropBubbleGroup(std::vector<GameBubbleManager*>& drop);

    // What popped and fallen bubbles hand on ----------------------------------------------------------
    void onFruitFrom(const eng::Vec2& from) override;
    void onPoppedAboveField() override;

    // Flags the game flow and the fever mode set ------------------------------------------------------
    void setInputEnabled(bool on) { inputEnabled_ = on; }
    bool isInputEnabled() const { return inputEnabled_; }
    void setTimeOver(bool on) { timeOver_ = on; }
    void setLastShotMode(bool on) { lastShotMode_ = on; }
    bool isLastShotFired() const { return lastShotFired_; }
    void setFeverMode(bool on);
    bool isFeverMode() const { return feverMode_; }
    /// Consecutive popping shots outside fever mode; picks the note of the next pop.
    int feverCounter() const { return feverCounter_; }

    // Read access -------------------------------------------------------------------------------------
    /// Null until the layout bound its "bubbleLayer".
    GameBubbleField* bubbleField() const { return field_.get(); }
    BubbleTrajectory* trajectory() const { return trajectory_.get(); }
    GameBubbleQueue* bubbleQueue() const { return queue_.get(); }
    GameShotRecords* shotRecords() const { return records_.get(); }
    GameBubbleFlight& flight() { return flight_; }
    BubbleTraceDots& traceDots() { return traceDots_; }
    GameComboCounter& combo() { return combo_; }
    const MissionValues& missionValues() const { return missions_; }
    GameBubbleEffectManager* shotFlash() const { return shotFlash_.get(); }
    /// The last point the trajectory was computed for; (-1, -1) when none.
    const eng::Vec2& aimPoint() const { return aim_; }
    /// Wall bounces of the shot in flight.
    int shotBounces() const { return shotBounces_; }
    eng::Node* getBubbleLayer() const { return bubbleLayer_.get(); }
    eng::Node* getObjectEffectDepth() const { return objectEffectDepth_.get(); }
    /// Pop and landing effects in the bubble layer.
    GameEffectPool& defaultBlowPool() { return defaultBlowPool_; }
    /// Fruit hit effects in "mObjectEffectDepth".
    GameEffectPool& fruitBlowPool() { return fruitBlowPool_; }

  private:
    void initShooter();
    /// Answers true when the bubble landed in this frame.
    bool updateFlight(float dt);
    void launchEffects();
    void playPopNote();
    eng::Vec2 inBubbleLayer(const eng::Node* marker) const;
    eng::Vec2 touchPoint(const eng::TouchSet& touches) const;

    eng::RefPtr<eng::Node> bubbleLayer_;
    eng::RefPtr<eng::Node> objectEffectDepth_;
    eng::RefPtr<eng::Node> hittingPoint_;
    eng::RefPtr<eng::Node> readyBubble1_;
    eng::RefPtr<eng::Node> readyBubble2_;
    eng::RefPtr<eng::Node> efPoint_;
    std::unique_ptr<GameBubbleField> field_;
    std::unique_ptr<BubbleTrajectory> trajectory_;
    std::unique_ptr<GameBubbleQueue> queue_;
    std::unique_ptr<GameShotRecords> records_;
    GameEffectPool defaultBlowPool_;
    GameEffectPool fruitBlowPool_;
    BubbleTraceDots traceDots_;
    GameBubbleFlight flight_;
    GameComboCounter combo_;
    eng::RefPtr<GameBubbleEffectManager> shotFlash_;
    MissionValues missions_;
    eng::Vec2 aim_{-1, -1};
    int shotBounces_ = 0;
    int feverCounter_ = 0;
    bool inputEnabled_ = false;
    bool timeOver_ = false;
    bool lastShotMode_ = false;
    bool lastShotFired_ = false;
    bool feverMode_ = false;
};

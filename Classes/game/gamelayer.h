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

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/game/BubbleTraceDots.h"
#include "Classes/game/GameBoosts.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleFlight.h"
#include "Classes/game/GameComboCounter.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameFever.h"
#include "Classes/game/GameFloorCombat.h"
#include "Classes/game/GameFlowClock.h"
#include "Classes/game/GameKeyAim.h"
#include "Classes/game/GamePhase.h"
#include "Classes/game/GameReplayRecorder.h"
#include "Classes/game/GameResults.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/game/GameTutorial.h"
#include "Classes/server/MissionValues.h"
#include "engine/base/Ref.h"

class BubbleTrajectory;
class GameFieldFeel;
class GameBubbleEffectManager;
class GameBubbleManager;
class GameBubbleQueue;
class DlgMessageBox;
class ui_main_top_z;

class gamelayer : public BaseLayer, public GameShotHandler, public KwGameMsgBoxHandler {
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
    /// The tick of the play screen's buttons (pause, creature ball).
    static constexpr const char* kButtonSound = "sound/ef_button.mp3";
    static constexpr const char* kUpdateKey = "movingBubblesPositionUpdate";
    static constexpr const char* kKeyAimKey = "keyAimUpdate";
    /// The per-frame timer that counts the game's frames for its replay; it runs before every other.
    static constexpr const char* kReplayFrameKey = "replayFrame";
    static constexpr int kDefaultBlowCount = 20;
    static constexpr int kFruitBlowCount = 5;
    /// A touch that moved less than this from the last aim keeps that aim.
    static constexpr float kAimMinMove = 5;
    // The flow of a game: start, countdown, time-over, last shot, magic time, pause and results.
    static constexpr const char* kBgmMain = "sound/bgm/1_main_01.mp3";
    static constexpr const char* kBgmBonus = "sound/bgm/3_bonus_01.mp3";
    static constexpr const char* kBgmClear = "sound/bgm/4_clear_01.mp3";
    static constexpr float kBgmVolume = 0.4f;
    static constexpr const char* kStartSound = "sound/3_start_01.mp3";
    static constexpr const char* kCountdownSound = "sound/24_countdown_02.mp3";
    static constexpr const char* kTimeOverSound = "sound/timeover.mp3";
    static constexpr const char* kLastShotSound = "sound/lastshot.mp3";
    static constexpr const char* kTimeOverFile = "ui/game/ani_timeover.ccbi";
    static constexpr const char* kLastShotFile = "ui/game/ani_lastshot.ccbi";
    static constexpr const char* kStartCountFile = "ui/game/ani_321count.ccbi";
    static constexpr const char* kCountdownFile = "ui/game/ani_54321.ccbi";
    static constexpr const char* kBonusTimeFile = "ui/game/ani_bonustime.ccbi";
    static constexpr const char* kHandFile = "ui/common/ani_hand.ccbi";
    static constexpr const char* kTutorialStartFile = "ui/game/ani_tutorial_t.ccbi";
    static constexpr const char* kFriendshipPopupFile = "ui/game/popup_friendship.ccbi";
    static constexpr const char* kResultPopupFile = "ui/result/ui_result.ccbi";
    static constexpr const char* kBonusResultPopupFile = "ui/result/popup_bonusstage.ccbi";
    static constexpr const char* kJewelShopFile = "ui/lobby/popup_jewelshop.ccbi";
    static constexpr const char* kStartKey = "gameStartAnimation";
    static constexpr const char* kRealStartKey = "gameRealStart";
    static constexpr float kStartCountSeconds = 2.5f;
    static constexpr float kBonusIntroSeconds = 2.0f;
    /// Tags of the common message boxes this layer opens.
    static constexpr int kNoJewelsTag = 1;
    static constexpr int kResultRetryTag = 2;
    /// The top of the field when a game starts.
    static constexpr float kStartTop = 771 + 33;
    /// The aim point while nothing is aimed at (no trajectory computed).
    static constexpr eng::Vec2 kNoAim{-1, -1};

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

    // Flow of a game -----------------------------------------------------------------------------------
    /// Reads the settings, the items and the character and prepares the named effect nodes.
    void initValues();
    /// The 3-2-1 start; play begins 2.5 s later.
    void gameStartAnimation();
    /// Schedules the per-frame update and enables input.
    void gameRealStart();
    /// The per-frame update of a game, its steps in a fixed order.
    void movingBubblesPositionUpdate(float dt);
    void timeOverProcess();
    void lastShotReadyProcess();
    void setMagicTimeDlg(int score);
    void onDlgMagicTime(int result);
    void magicTimeStart();
    /// Computes the results and hands them to the data store, the missions, the web log and the server.
    void gameEndCallback();
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onKwGameMsgBoxResult(int tag, int button) override;
    void gamePause();
    void onDlgPauseMsg(int result);
    void onBackBtnClicked() override;
    void onDlgFriendShipMsg(int index);
    /// Adds the friend's creature chosen in the friendship popup (none when its id is empty) and starts.
    void startWithFriendCreature(const CreatureInfo& creature);
    void onDlgLevelupPopupMsg(int result);
    void onDlgGameResult(int result);
    void moveToLobby();
    void onBtnTutorialFinish();
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target, const std::string& name) override;
    /// The creature ball's button.
    void onBtnCreatureBallFire(eng::Ref* sender);
    GameFever& fever() { return fever_; }
    GameCreatureStrike& creatureStrike() { return strike_; }
    GameFloorCombat& floorCombat() { return combat_; }

    /// The steps of one frame, by the names of their owners, in the order the update ran them (kept only
    /// while tracing is on).
    void setStepTrace(std::vector<std::string>* trace) { trace_ = trace; }
    /// The end check's settle conditions besides the flow flags: nothing moving, flying or popping.
    bool isEverythingSettled() const;

    const GameFlowClock& clock() const { return clock_; }
    GameFlowClock& clock() { return clock_; }
    const GameBoosts& boosts() const { return boosts_; }
    const GameTutorial& tutorial() const { return tutorial_; }
    ui_main_top_z* mainTop() const { return mainTop_.get(); }
    /// The red layer that pulses in the last seconds ("hurryup").
    eng::Node* hurryLayer() const { return hurryup_.get(); }
    /// Sets the hurry-up pulse: the sky behind the bubbles at `opacity`, the top bar at half of it.
    void setHurryTint(int opacity);
    bool isTutorialGame() const { return tutorialGame_; }
    bool isPractice() const { return practice_; }
    bool isUntimedPractice() const { return untimedPractice_; }
    bool isBonusStage() const { return bonusStage_; }
    /// Where the game stands: Fever and Strike refine Play; time-over and after are told by the clock
    /// alone, whatever the fever or a strike still does.
    GamePhase phase() const;
    bool isEnded() const { return flow_ == GamePhase::Results; }
    /// True from time-over to the results (a magic-time restart clears it).
    bool isTimeOver() const { return flow_ >= GamePhase::TimeOver; }
    /// True from the last shot's grant to the results.
    bool isLastShotMode() const { return flow_ >= GamePhase::LastShot; }
    bool isMagicTimeAvailable() const { return magicTimeAvailable_; }
    bool isResultSent() const { return resultSent_; }
    bool isResultAccepted() const { return resultAccepted_; }
    int offeredScore() const { return offeredScore_; }
    int magicTimePrice() const { return magicPrice_; }
    int damagePerFruit() const { return damagePerFruit_; }
    float feverDuration() const { return feverDuration_; }
    int creatureBallReadyCount() const { return creatureReadyCount_; }
    const std::vector<CreatureInfo>& creatures() const { return creatures_; }
    /// The creatures that struck in this game, in order (reported with the results).
    const std::vector<CreatureInfo>& firedCreatures() const { return strike_.firedCreatures(); }
    /// The recording of this game (its replay).
    const GameReplayRecorder& replayRecorder() const { return replay_; }
    /// The application went to the background (true) or came back; the replay notes it.
    void recordApplicationState(bool background) {
        replay_.record(background ? protocol::ReplayInput::Background : protocol::ReplayInput::Foreground);
    }
    /// The results of the ended game (zero until then).
    const GameResults& results() const { return results_; }
    /// The named effect node `name` ("TimeOver", "LastShot", "Ani321Go", ...), or null.
    eng::Node* effectNode(const std::string& name) const;
    /// The popup this layer opened last and that is still open, or null.
    DlgMessageBox* openPopup() const;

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

    // Keys and controllers (while no popup is open over the game) -------------------------------------
    /// Left/Right turn the aim, Confirm fires, Pause pauses as the back key does, Action fires the
    /// creature ball; Up and Down are taken so no menu focus wanders over the field. The aim reaches the
    /// shooter as a finger at the aimed-at point would, through the tutorial's rules too.
    bool keyDown(eng::Key key, int device) override;
    void keyUp(eng::Key key, int device) override;
    /// One frame of key turning: moves the aim and shows the dots once a shot is possible.
    void updateKeyAim(float dt);
    /// The key aim's imaginary finger going down, moving or lifting at `at` (bubble-layer points),
    /// recorded for the replay; a replay plays it back through here.
    void keyPointer(protocol::ReplayInput kind, const eng::Vec2& at);
    const GameKeyAim& keyAim() const { return keyAim_; }

    /// Shows or hides the colour-blind marks on every bubble, dot and preview of this game at once (a
    /// game reads the option when it starts; this switches a game already on the stage).
    void setColorBlindMarks(bool on);
    /// The point in the bubble layer the key aim names.
    eng::Vec2 keyAimTarget() const { return keyAim_.target(shooterPoint()); }
    /// One-button aim: the sweep's speed (1 to 5; 0 off), its angle and the point it names.
    int oneButtonSpeed() const { return oneButtonSpeed_; }
    float sweepAngle() const { return sweepAngle_; }
    eng::Vec2 sweepTarget() const;
    /// Turns the one-button aim on at `speed` (0 off) for the rest of this game, as the options do at its
    /// start; tools and tests that stand without the options store use it.
    void setOneButtonAim(int speed);
    /// Fires along the sweep (any key, button or tap does, with the one-button aim on); recorded.
    void fireOneButton();
    /// A recorded one-button shot at `at`, as the sweep named it.
    void oneButtonFireAt(const eng::Vec2& at);
    /// Degrees per second of the sweep at `speed`.
    static float sweepRate(int speed) { return 20.0f + 20.0f * static_cast<float>(speed); }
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
    void onBubblePopped(const eng::Vec2& at, int colour) override;

    /// Draws the layer with the feel's shake and hold zoom; nothing a rule reads moves.
    void visit(eng::Renderer& renderer, const eng::VisitState& state) override;
    /// Sparks, squashes, falling stand-ins, score figures, shake and the launcher (never game state).
    GameFieldFeel* feel() const { return feel_.get(); }
    /// Takes the feel off this game (on again at the next game): the game plays on exactly the same.
    void dropFeel();

    // Flags the game flow and the fever mode set ------------------------------------------------------
    void setInputEnabled(bool on) { inputEnabled_ = on; }
    bool isInputEnabled() const { return inputEnabled_; }
    /// Moves the game to time-over (at least) or back to play.
    void setTimeOver(bool on);
    /// Grants the last shot (time-over at least) or takes it back to time-over.
    void setLastShotMode(bool on);
    bool isLastShotFired() const { return flow_ >= GamePhase::LastShotFired; }
    void setFeverMode(bool on);
    bool isFeverMode() const { return feverMode_; }
    /// Consecutive popping shots outside fever mode; picks the note of the next pop.
    int feverCounter() const { return fever_.counter(); }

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
    /// The shooting point in the bubble layer, where every trajectory starts.
    eng::Vec2 shooterPoint() const { return inBubbleLayer(hittingPoint_.get()); }
    /// The last point the trajectory was computed for; kNoAim when none.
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
    void readSettings();
    void applyItemsAndCharacter();
    void prepareFlowEffects();
    eng::Node* addEffectNode(const std::string& name, const char* file, eng::Node* parent, float x, float y);
    void showEffect(const char* name, const char* timeline);
    void hideEffect(const char* name);
    void updateClock(float dt);
    void checkGameEnd();
    /// The field has come down to the launcher's line (what ends a game without a clock).
    bool fieldReachedLauncher() const;
    void sendResults();
    void openResultPopup();
    DlgMessageBox* openDialog(const char* file, std::function<void(int)> handler);
    void setGuideShown(bool on);
    void centreSpotlight();
    void tutorialLanded();
    void trace(const char* step);
    /// Answers true when the bubble landed in this frame.
    bool updateFlight(float dt);
    void launchEffects();
    void playPopNote(int index);
    eng::Vec2 inBubbleLayer(const eng::Node* marker) const;
    eng::Vec2 touchPoint(const eng::TouchSet& touches) const;
    /// A finger (or the key aim standing in for one) at a bubble-layer point, past the tutorial's rules.
    void pointerBegan(const eng::Vec2& at);
    void pointerMoved(const eng::Vec2& at, float minMove);
    void pointerEnded(const eng::Vec2& at);
    /// The aim moves to `at` when it moved at least `minMove` from the last aim.
    void aimMovedTo(const eng::Vec2& at, float minMove);
    void fireByKey();
    void recordTouch(protocol::ReplayInput kind, const eng::TouchSet& touches);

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
    eng::RefPtr<GameFieldFeel> feel_;
    void resetFeel();
    void playCharacterThrow();
    BubbleTraceDots traceDots_;
    GameBubbleFlight flight_;
    GameComboCounter combo_;
    eng::RefPtr<GameBubbleEffectManager> shotFlash_;
    MissionValues missions_;
    eng::Vec2 aim_ = kNoAim;
    int shotBounces_ = 0;
    // Input is gated apart from the phase: popups and the end take it away in any phase.
    bool inputEnabled_ = false;
    GamePhase flow_ = GamePhase::Countdown;  // never Fever or Strike: phase() adds those
    bool feverMode_ = false;

    eng::RefPtr<ui_main_top_z> mainTop_;
    eng::RefPtr<eng::Node> hurryup_;
    eng::RefPtr<DlgMessageBox> popup_;
    std::map<std::string, eng::RefPtr<eng::Node>> effects_;
    GameFlowClock clock_;
    GameBoosts boosts_;
    GameTutorial tutorial_;
    GameResults results_;
    std::vector<CreatureInfo> creatures_;
    GameFever fever_;
    GameCreatureStrike strike_;
    GameFloorCombat combat_;
    void setUpFeverAndStrikes();
    void startRecording();
    /// Hands the finished recording on: kept in the data folder (not for a playback).
    void keepReplay();
    GameReplayRecorder replay_;
    std::string replayBytes_;  // the compressed replay of the ended game, sent with its results
    std::vector<std::string>* trace_ = nullptr;
    eng::Vec2 lastTouch_;
    GameKeyAim keyAim_;
    bool keyAimUsed_ = false;      // a key turned or fired in this game, so the key aim shows its dots
    bool keyPointerDown_ = false;  // the key aim holds an imaginary finger on the field
    int oneButtonSpeed_ = 0;       // the one-button aim's speed for this game; 0 off
    float sweepAngle_ = 90;        // degrees as the key aim counts them
    int sweepDirection_ = -1;      // -1 towards the right wall first
    bool sweepPointerDown_ = false;
    void updateSweep(float dt);
    bool tutorialGame_ = false;
    bool practice_ = false;         // played without the server: nothing sent, nothing earned
    bool untimedPractice_ = false;  // the clock stands still; the field or the player ends the game
    bool bonusStage_ = false;
    bool magicTimeAvailable_ = true;
    bool resultSent_ = false;
    bool resultAccepted_ = false;
    int offeredScore_ = 0;
    int magicPrice_ = 0;
    float magicRatio_ = 0;
    float goldDropTimes_ = 0;
    float expTimes_ = 0;
    int damagePerFruit_ = 0;
    float feverDuration_ = 0;
    int feverFireCount_ = 0;
    int creatureReadyCount_ = 0;
    int level_ = 1;
};

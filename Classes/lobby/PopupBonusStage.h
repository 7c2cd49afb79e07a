// The roulette popup at the end of a bonus stage. The gold won in that game is the seed; one free spin
// of a ten-sector wheel multiplies it by 1 to 4, further spins cost one jewel each and replace the
// result. Saving sends the multiplied gold as the game's result and fades to the lobby; leaving before
// the first spin (after a question) saves nothing.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "engine/base/Ref.h"

class PopupBonusStage : public DlgMessageBox, public KwGameMsgBoxHandler {
  public:
    /// Common message box tags: the leave question and the jewel-shop offer.
    static constexpr int kLeaveTag = 1;
    static constexpr int kNoJewelsTag = 2;

    static constexpr int kSectors = 10;
    static constexpr float kSectorDegrees = 36.0f;
    /// The turns of one run: 16 steps over five full turns plus the offset's sectors.
    static constexpr int kSteps = 16;
    static constexpr int kFullTurnSectors = 50;
    static constexpr float kWindUpSeconds = 0.2f;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kLastStepSeconds = 0.6f;
    /// The pointer swings by remaining steps × this many degrees per second, between ±kSwingLimit.
    static constexpr float kSwingDegrees = 30.0f;
    static constexpr float kSwingLimit = 15.0f;
    static constexpr int kRunPrice = 1;
    static constexpr const char* kPaymentUid = "bonus_stage";
    static constexpr const char* kRunSound = "sound/4_rullet_01.mp3";
    static constexpr const char* kJewelShopFile = "ui/lobby/popup_jewelshop.ccbi";

    /// The gold multiplier of the sector under the pointer at `index` (0 to 9); 0 outside.
    static int ratioAt(int index);

    static PopupBonusStage* create();
    const char* className() const override { return "PopupBonusStage"; }

    /// Takes the seed gold of the game just played, shows the character and starts the per-frame update.
    void onEnter() override;
    void onExit() override;
    /// The wind-up before the wheel turns and the pointer's swing while it turns.
    void update(float dt) override;

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    /// The first run is free; later ones pay one jewel first (or offer the jewel shop).
    void onBtnRun(eng::Ref* sender);
    /// Saves the current result.
    void onBtnOk(eng::Ref* sender) override;
    /// Before the first run asks whether to leave without the gold; after it saves like OK.
    void onBtnClose(eng::Ref* sender) override;

    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onKwGameMsgBoxResult(int tag, int button) override;

    /// Sends the result gold as the game's result; the lobby follows its acceptance.
    void resultSave();
    /// A fade to a new lobby scene.
    void moveToLobby();
    /// Starts a run: the character swings and the wheel turns after the wind-up.
    void runRoulette();
    /// One step of the wheel's turn has ended: the next one, or the result.
    void rotationRoulette();

    int getSeedGold() const { return seedGold_; }
    int getResultGold() const { return resultGold_; }
    int getPointerIndex() const { return pointerIndex_; }
    int getLastOffset() const { return lastOffset_; }
    int getRemainingSteps() const { return remainingSteps_; }
    bool isFreeRunAvailable() const { return freeRun_; }
    bool isSpinning() const { return spinning_; }
    bool isStarted() const { return started_; }
    bool isPaymentPending() const { return paymentPending_; }
    bool isSavePending() const { return savePending_; }
    /// The selected character's layout root under "mCharacterNode", or null.
    eng::Node* getCharacterNode() const { return character_.get(); }

  private:
    /// The wind-up is over: draw the offset and turn the wheel's first step.
    void startWheel();
    void turnWheel(float seconds);
    void finishRun();
    void swingPointer(float dt);
    void loadCharacter();
    void playCharacter(const char* timeline);
    void openJewelShop();
    /// A spin, a payment or a save is under way, or the popup is leaving: OK, close and run wait.
    bool busy() const { return spinning_ || paymentPending_ || savePending_ || leaving_; }
    void setLabel(const char* member, const std::string& text);
    void setShown(const char* member, bool shown);

    int seedGold_ = 0;
    int resultGold_ = 0;
    bool freeRun_ = true;
    bool spinning_ = false;
    bool started_ = false;
    float windUp_ = 0;
    int remainingSteps_ = 0;
    float stepAngle_ = 0;
    int lastOffset_ = 0;
    int pointerIndex_ = 0;
    float swingDirection_ = -1;
    // Set when this popup sends its own request, so the jewel shop's purchases (same response name) and
    // other screens' results do not start a run or leave.
    bool paymentPending_ = false;
    bool savePending_ = false;
    bool leaving_ = false;
    eng::RefPtr<eng::Node> character_;
};

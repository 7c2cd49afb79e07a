// The result popup over the game scene once the server accepted a game's results. It counts the results
// up, replays the floors climbed with the beaten monsters leaving, scatters soul effects and then runs a
// short chain: the first-game tutorial, the new-best-score popup, today's mission clear and the
// play-count event rewards. Only after the chain are its buttons live (play again, lobby, monster list);
// the mission detail button and the save-replay button work throughout.
#pragma once

#include <set>
#include <string>

#include "Classes/frame/AnimateNum.h"
#include "Classes/frame/DlgMessageBox.h"
#include "engine/base/Ref.h"

class PopupGameResult : public DlgMessageBox {
  public:
    static constexpr float kNextFloorSeconds = 0.15f;
    static constexpr float kFloorMoveSeconds = 0.1f;
    static constexpr float kSoulsAfterFloorsSeconds = 2.0f / 3.0f;
    static constexpr float kBestScoreAfterSoulsSeconds = 0.5f;
    /// The score and the total count up from zero over this time, quickly at first, settling at the end.
    static constexpr float kScoreCountSeconds = 1.0f;
    static constexpr float kFirstFloorY = 100;
    static constexpr float kLaterFloorY = 289;
    static constexpr float kMonsterY = -80;
    static constexpr float kFloorScaleX = 1.2f;
    static constexpr float kFloorScaleY = 1.26f;
    /// The floor badge's middle, on which its figure and unit read as one word.
    static constexpr float kFloorBadgeCentreX = 122;
    static constexpr float kFloorUnitGap = 2;
    /// The tutorial step of the first guided game, and the one its result reports.
    static constexpr int kTutorialResultStep = 1;
    static constexpr int kTutorialNextStep = 2;
    /// From this tutorial step on the ready popup may open from here.
    static constexpr int kReadyFromTutorialStep = 3;

    static PopupGameResult* create();
    const char* className() const override { return "PopupGameResult"; }

    /// Fills the labels from the results, starts the counters and the floor motion.
    void onEnter() override;
    void onExit() override;
    /// Acts as "onBtnMoveLobby" once the buttons are live; does nothing before.
    void onBackBtnClicked() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    void onBtnReady(eng::Ref* sender);
    void onBtnMoveLobby(eng::Ref* sender);
    void onBtnMonsterList(eng::Ref* sender);
    void onBtnMissionDetail(eng::Ref* sender);
    /// Keeps the game's replay in the saved folder, which nothing prunes; the button then reads "Saved".
    void onBtnSaveReplay(eng::Ref* sender);
    bool isReplaySaved() const { return replaySaved_; }

    /// One floor of the floor motion; schedules the next floor, or the soul effects after the last.
    void addFloorMotion();
    /// The soul effects, then (after a short wait) the best-score step.
    void appearSoul();
    /// The tutorial result, the new-best-score popup, or straight on to the mission step.
    void createNewTopScorePopup();
    /// Asks the server to record today's mission when it is complete, then runs the event step.
    void missionclearCheck();
    /// The next play-count event reward; the buttons go live when no event is left.
    void checkInGameEventReward();
    void createMissionClearPopup();
    /// The tutorial overlay of the first game's result; the buttons go live.
    void tutorialStart();
    /// Refreshes the lobby's mission bar when the layout has one.
    void updateMissionLabel();

    /// The number of soul effects `souls` result souls give.
    static int soulEffectCount(int souls);

    bool areButtonsLive() const { return buttonsLive_; }
    bool isMissionStepDone() const { return missionStepDone_; }
    /// The name of the note a practice's result shows in the mission bar's place.
    static constexpr const char* kPracticeNoteName = "mLblPractice";
    int getFloorCounter() const { return floorCounter_; }
    int getFloorsToShow() const { return floorsToShow_; }
    const std::set<std::string>& processedEvents() const { return processedEvents_; }

  private:
    void showPracticeNote();
    void updateCounters(float dt);
    void showRatio(const char* member, float ratio);
    /// Centres the floor figure and its unit together on the badge, whatever their widths.
    void centreFloorBadge();
    /// A screen that belongs to another popup; a failure leaves this popup as it was.
    void openScreen(const char* file);

    AnimateNum soulNum_, goldNum_, expNum_;
    float scoreCountAge_ = 0;
    int scoreTarget_ = 0, totalTarget_ = 0;
    int floorCounter_ = 0;
    int floorsToShow_ = 0;
    bool buttonsLive_ = false;
    bool missionStepDone_ = false;
    eng::Label* practiceNote_ = nullptr;  // not owning: a child of the popup, made for a practice
    bool tutorialRequested_ = false;
    bool missionClearRequested_ = false;
    bool leaving_ = false;
    bool replaySaved_ = false;
    std::set<std::string> processedEvents_;
    eng::RefPtr<eng::Node> topFloor_;  // the floor shown last, covered by the next one
};

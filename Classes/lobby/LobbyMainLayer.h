// The lobby, the hub between games: balances and level, today's mission, the weekly friends leaderboard
// with the time left in the season, the inbox badge, and a button for every other meta screen. On entry
// it runs its notices one at a time (the dialog flow): mission state, then after a game only the review
// prompt, otherwise timed event offers, today's gift, the daily-connection reward and the Facebook
// migration reward. Every notice's close runs the flow again, and day markers keep each to once a day.
// A failed server response changes nothing here; with the device clock a day away from the server's the
// day-gated notices show nothing and write nothing.
#pragma once

#include <memory>
#include <string>

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/lobby/LobbyEventOffers.h"
#include "engine/scene/TableView.h"

class DlgMessageBox;
class GFTableView;
class LobbyLeaderBoardItemDataSource;

class LobbyMainLayer : public BaseLayer, public KwGameMsgBoxHandler, public eng::TableViewDelegate {
  public:
    /// Common message box tags.
    static constexpr int kTagExitGame = 1;
    static constexpr int kTagReview = 3;
    static constexpr int kTagFacebookLogin = 4;
    static constexpr int kTagMigrationReward = 5;
    /// The shops close with these to open the next one.
    static constexpr int kResultCreatureShop = 2;
    static constexpr int kResultUpgradeShop = 3;
    static constexpr int kResultNextShop = 2;
    static constexpr float kBgmVolume = 0.4f;

    static LobbyMainLayer* create();
    LobbyMainLayer();
    ~LobbyMainLayer() override;
    const char* className() const override { return "LobbyMainLayer"; }

    void onEnter() override;
    void onExit() override;
    void onBackBtnClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}

    // Buttons.
    void onBtnReady(eng::Ref* sender);
    /// Opens the practice popup: a game without the server.
    void onBtnPractice(eng::Ref* sender);
    static constexpr const char* kPracticeButtonName = "mBtnPractice";
    static constexpr const char* kPracticeSelector = "onBtnPractice";
    void onBtnShop(eng::Ref* sender);
    void onBtnInviteFriend(eng::Ref* sender);
    void onBtnMissionDetail(eng::Ref* sender);
    void onBtnMsgBox(eng::Ref* sender);
    void onBtnSetting(eng::Ref* sender);
    void onBtnCookieShop(eng::Ref* sender);
    void onBtnGoldShop(eng::Ref* sender);
    void onBtnDiamondShop(eng::Ref* sender);
    void onBtnSoulDetail(eng::Ref* sender);
    void onBtnFacebookLogin(eng::Ref* sender);

    // Popup results (1 OK, 0 close; shops answer 2 and 3 for the next shop).
    void onDlgReady(int code);
    void onDlgShop(int code);
    void onDlgGoldShop(int code);
    void onDlgCookieShop(int code);
    void onDlgGhost(int code);
    void onDlgTutorial(int code);
    void onDlgMissionClear(int code);
    void onDlgCommon(int code);
    void onDlgInGameEventMessage(int code);
    void onDlgGameMessage(int code);

    /// Called by the leaderboard rows.
    void showUserProfile(const std::string& userId);
    void showGameMessage();
    void showFacebookNotice();

    /// (Re)builds the leaderboard under "mTableViewRoot" with a new data source.
    void inflateItemUsingTblView();
    /// Claims every touch that begins on the lobby, below its own buttons.
    void emulateDlgTouchEnabled(bool on);
    void moveToNextScene();

    /// The notices, one at a time; each check answers whether it showed something.
    void showDialogByFlow();
    void checkTutorial();
    void checkMission();
    bool checkReview();
    bool checkInGameEvent();
    bool checkTodayReward();
    bool checkDailyConnectionEventReward();
    bool checkMigratedUserReward();

    void refreshMyInfo();
    void updateMsgBoxBadge();
    void updateSoul();
    /// The season countdown: days, hours and minutes to the weekly score reset.
    void updateNextScoreDay();

    bool isLeaderBoardStale() const { return leaderBoardStale_; }
    bool isFlowPending() const { return flowPending_; }
    GFTableView* getTableView() const { return table_; }
    LobbyLeaderBoardItemDataSource* getDataSource() const { return dataSource_.get(); }

  private:
    /// The practice button over the ranking's title, made once.
    void addPracticeButton();
    /// Opens `file` over the lobby with its texts in the chosen language and `handler` for its result.
    DlgMessageBox* openPopup(const std::string& file, std::function<void(int)> handler = nullptr);
    /// The shop popups of the shop chain open without their pop-in.
    DlgMessageBox* openShop(const std::string& file);
    void rebuildIfStale();
    /// Takes the leaderboard's table and data source away.
    void clearLeaderBoard();
    /// Opens the first offer `next` names (trying the next when a popup cannot be made); false for none.
    bool showFirstOffer(const std::function<lobby_event_offers::Offer()>& next);
    void showTodayGift();
    bool dayChecksAllowed() const;
    /// After a language change: the layout's texts, the bars and the board in the new language.
    void showTextsAgain();

    GFTableView* table_ = nullptr;  // not owning: a child of "mTableViewRoot"
    std::unique_ptr<LobbyLeaderBoardItemDataSource> dataSource_;
    bool leaderBoardStale_ = false;
    bool flowPending_ = false;
    bool todayRewardRequested_ = false;
    bool leaving_ = false;
};

// The title's start-up chain end to end against the loopback server: a first guest start enters the
// tutorial, a second start logs in by itself and enters the lobby, the Facebook path takes the
// sandbox user and friends, and every broken step ends on the title with the buttons and no profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupArticle.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/LobbyLoginManager.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerSettings.h"
#include "bridge/KwGameProperty.h"
#include "engine/io/Language.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"
#include "tests/server/LoginChainFixture.h"

namespace {

using server_test::LoopbackGameServer;

// The requests of one undisturbed start, in order. Comparing it with receivedNames() catches a
// missing, repeated or misplaced request.
const std::vector<std::string> kStartUp = {"settingData", "registerUser", "gameInfo", "myInfo",
                                           "friendPublicInfo"};

class LoginChainTest : public server_test::LoginChainFixture {
  protected:
    /// Starts the title and waits for the login buttons.
    TitleMainLayer* titleWithButtons() {
        TitleMainLayer* title = startTitle();
        EXPECT_NE(title, nullptr);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value, so
        // callers check the pointer themselves. With a null title the condition stays false and
        // the wait runs to its limit.
        EXPECT_TRUE(pump([&] { return title && title->getStep() == TitleMainLayer::Step::AwaitChoice; }));
        return title;
    }
    bool reaches(const std::string& screen) {
        // Settled: a test that ends inside a fade would leave the half-entered screen registered.
        return pump([&] {
            eng::Director& d = eng::Director::instance();
            return runningScreen() == screen && !d.isInTransition() && d.getPendingScene() == nullptr;
        });
    }
};

TEST_F(LoginChainTest, FirstGuestStartEntersTheTutorialWithTheGuestIdentity) {
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(loginButtonsShown(title));
    EXPECT_TRUE(title->isGameDataLoaded());

    title->onBtnGuestLogin(nullptr);
    // No frame has run since the tap: the buttons must disappear within the tap itself.
    EXPECT_FALSE(loginButtonsShown(title));
    ASSERT_TRUE(reaches("TutorialMainLayer"));

    EXPECT_EQ(receivedNames(), kStartUp);
    Json::Value reg = lastReceived("registerUser");
    std::string guestId = KwGameProperty::sharedInstance()->getString(LoginMarkers::kDummyUserId, "");
    EXPECT_FALSE(guestId.empty());
    EXPECT_EQ(reg["userId"].asString(), guestId);
    EXPECT_EQ(reg["accToken"].asString(), ServerSettings::kGuestToken);
    EXPECT_EQ(reg["fbUserName"].asString(), "fb_singleuser");
    EXPECT_EQ(reg["migrateFrom"].asString(), "");
    // The guest's friend list holds only the player, so only the player's record is asked for.
    EXPECT_EQ(lastReceived("friendPublicInfo")["val"].asString(), guestId + ",");
    EXPECT_EQ(MyUserInfo::Inst()->name, "It's Me");
    // 1200 is the gold in the myInfo answer, so this shows that the answer reached the profile.
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 1200);
    EXPECT_TRUE(GlobalVars::GuestMode);
    // No Facebook session was made for the guest.
    EXPECT_TRUE(
        eng::UserDefaults::instance().getStringForKey(eng::social::SocialKit::kCurrentUserKey).empty());
}

TEST_F(LoginChainTest, SecondStartLogsInByItselfAndEntersTheLobby) {
    // A stored guest id is what tells the title that a guest has played here before. It must be in
    // place before the title starts.
    KwGameProperty::sharedInstance()->setString(LoginMarkers::kDummyUserId, "20240301120000_77");
    answerStartUp(1);
    TitleMainLayer* title = startTitle();
    ASSERT_NE(title, nullptr);
    bool buttonsEverShown = false;
    // The buttons are checked on each pass, because a short flash would no longer be visible at
    // the end. The title is looked up anew each time, since the one from startTitle() is gone once
    // the lobby replaces it.
    ASSERT_TRUE(pump([&] {
        if (runningTitle() && loginButtonsShown(runningTitle())) buttonsEverShown = true;
        return runningScreen() == "LobbyMainLayer";
    }));
    EXPECT_FALSE(buttonsEverShown);
    EXPECT_EQ(lastReceived("registerUser")["userId"].asString(), "20240301120000_77");
}

TEST_F(LoginChainTest, LoggedOutGuestGetsTheButtons) {
    KwGameProperty::sharedInstance()->setString(LoginMarkers::kDummyUserId, "20240301120000_77");
    // Apart from this mark the state is that of a returning guest, so the mark alone holds back
    // the automatic login.
    KwGameProperty::sharedInstance()->setBool(LoginMarkers::kLogout, true);
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(loginButtonsShown(title));
    // Only the game data was fetched; registration waits for a tap.
    EXPECT_EQ(receivedNames(), std::vector<std::string>{"settingData"});
}

TEST_F(LoginChainTest, FacebookLoginTakesTheSandboxUserAndFriends) {
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    // SetUp answered with tutorial step 0, so a first Facebook login ends in the tutorial just as
    // a guest's does.
    title->onBtnFacebookLogin(nullptr);
    ASSERT_TRUE(reaches("TutorialMainLayer"));

    Json::Value reg = lastReceived("registerUser");
    EXPECT_EQ(reg["userId"].asString(), "fb_1001");
    EXPECT_EQ(reg["accToken"].asString(), "sandbox-token-1001");
    EXPECT_EQ(reg["fbUserName"].asString(), "mina.park");
    // The player first, then the friends who play, in the kit's order.
    EXPECT_EQ(lastReceived("friendPublicInfo")["val"].asString(), "fb_1001,fb_2001,fb_2002,");
    EXPECT_EQ(MyUserInfo::Inst()->name, "Park Mina");
    EXPECT_FALSE(GlobalVars::GuestMode);
    EXPECT_EQ(eng::UserDefaults::instance().getStringForKey(eng::social::SocialKit::kCurrentUserKey),
              "fb_1001");

    // The session is remembered: the next title logs in with Facebook without the buttons.
    answerStartUp(1);
    title = startTitle();
    ASSERT_TRUE(reaches("LobbyMainLayer"));
    EXPECT_EQ(lastReceived("registerUser")["userId"].asString(), "fb_1001");
}

// Each broken step: the title stays, the buttons come back, no profile or friend list is left, and a
// server failure also shows the error dialog.
TEST_F(LoginChainTest, EveryFailedStepEndsOnTheTitleWithTheButtons) {
    // requestsExpected includes the broken request itself. The kit steps run after settingData and
    // before registerUser, so a kit failure leaves 1; a refused registerUser makes 2, and a
    // refused friendPublicInfo, the last in the chain, makes 5.
    struct Case {
        const char* name;
        bool facebook;
        const char* sandbox;      // sandbox members to replace
        const char* brokenPt;     // request answered with a failure ("" for none)
        bool refused;             // a refusal frame (else HTTP 500)
        bool dialog;              // the error dialog shows
        size_t requestsExpected;  // requests the server saw
    } cases[] = {
        {"kit login fails", true, R"({"outcomes": {"login": "fail"}})", "", false, false, 1},
        {"kit login cancelled", true, R"({"outcomes": {"login": "cancel"}})", "", false, false, 1},
        {"kit login times out", true, R"({"outcomes": {"login": "timeout"}})", "", false, false, 1},
        {"no Facebook user", true, R"({"me": {}})", "", false, false, 1},
        {"friend list fails", true, R"({"outcomes": {"friends": "fail"}})", "", false, false, 1},
        {"incoming requests fail", true, R"({"outcomes": {"requests": "fail"}})", "", false, false, 1},
        {"registerUser refused", false, "{}", "registerUser", true, true, 2},
        {"gameInfo fails", false, "{}", "gameInfo", false, true, 3},
        {"myInfo fails", true, "{}", "myInfo", false, true, 4},
        {"friendPublicInfo fails", false, "{}", "friendPublicInfo", true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one storage. A session or guest id left by the row before would make the
        // title log in by itself, and the buttons this row waits for would not appear.
        eng::UserDefaults::instance().setStringForKey(eng::social::SocialKit::kCurrentUserKey, "");
        KwGameProperty::sharedInstance()->setString(LoginMarkers::kDummyUserId, "");
        eng::social::SocialKit::instance().reset();
        eng::social::SocialKit::instance().useSandboxText(sandboxJson(c.sandbox));
        // Restores all five good answers first, because the previous row may have left one of them
        // broken.
        answerStartUp(0);
        // Looks at the first character: an empty name means that no request is broken in this row.
        if (*c.brokenPt) {
            // Two kinds of failure: a well-formed frame that says no with code -3, or an HTTP 500
            // without a body.
            if (c.refused)
                server_.answerFrame(c.brokenPt, false, -3, Json::Value());
            else
                server_.setAnswer(c.brokenPt, {500, "", 0});
        }
        // The server's record grows over all rows, so the count is a difference. It is taken
        // before the title starts so that this row's settingData is included.
        size_t before = server_.received().size();
        TitleMainLayer* title = titleWithButtons();
        ASSERT_NE(title, nullptr);
        c.facebook ? title->onBtnFacebookLogin(nullptr) : title->onBtnGuestLogin(nullptr);
        ASSERT_TRUE(pump([&] { return title->getStep() == TitleMainLayer::Step::AwaitChoice; }));
        // Runs on a little longer, so that a stray request, a late dialog or a screen change would
        // show up before the checks.
        pumpFor(200);

        EXPECT_EQ(runningScreen(), "TitleMainLayer");
        EXPECT_TRUE(loginButtonsShown(title));
        EXPECT_EQ(server_.received().size() - before, c.requestsExpected);
        // Some rows fail after the login has already filled the profile, as when myInfo breaks, so
        // these two checks cover the clean-up as well.
        EXPECT_TRUE(MyUserInfo::Inst()->userId.empty());
        EXPECT_TRUE(InfoManager::Inst()->getAppUserInfoList().empty());
        // The game data stays, so the next tap goes straight to the login.
        EXPECT_TRUE(title->isGameDataLoaded());
        std::vector<std::string> dialogs = dialogTextsOnScreen();
        // The message is built only when the check fails, and the list may be empty then, so
        // front() needs the guard.
        EXPECT_EQ(!dialogs.empty(), c.dialog) << (dialogs.empty() ? "" : dialogs.front());
    }
}

TEST_F(LoginChainTest, FailedGameDataShowsTheButtonsAndTheNextTapFetchesItFirst) {
    // The buttons must come up even though the very first request fails; the data is then still
    // missing.
    server_.setAnswer("settingData", {500, "", 0});
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isGameDataLoaded());
    EXPECT_FALSE(dialogTextsOnScreen().empty());

    answerStartUp(0);
    title->onBtnGuestLogin(nullptr);
    ASSERT_TRUE(reaches("TutorialMainLayer"));
    // The first settingData is the failed one. The second is fetched by the tap, and registerUser
    // follows only after it.
    EXPECT_EQ(receivedNames(), (std::vector<std::string>{"settingData", "settingData", "registerUser",
                                                         "gameInfo", "myInfo", "friendPublicInfo"}));
}

TEST_F(LoginChainTest, WithoutTheServersGameDataTheTitleOffersAPracticeThatSendsNothing) {
    server_.setAnswer("settingData", {500, "", 0});
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    eng::Node* practice = title->getChildByName(TitleMainLayer::kPracticeButtonName);
    ASSERT_NE(practice, nullptr) << "offered once the server gave no game data";
    EXPECT_TRUE(practice->isVisible());

    title->onBtnPractice(nullptr);
    EXPECT_TRUE(title->isGameDataLoaded()) << "the shipped game data stands in";
    auto* popup = dynamic_cast<DlgMessageBox*>(server_test::findOnStage("PopupPractice"));
    ASSERT_NE(popup, nullptr);
    auto choose = popup->onResolveControlSelector(layout_contract::practice::onBtnUntimed);
    ASSERT_TRUE(choose);
    choose(nullptr);
    EXPECT_TRUE(game_practice::untimed());
    EXPECT_TRUE(game_practice::fromTitle());
    ASSERT_TRUE(reaches("gamelayer"));
    pump([] { return false; }, 1500);
    EXPECT_EQ(receivedNames(), std::vector<std::string>{"settingData"}) << "the practice sent nothing";
    game_practice::end();
}

TEST_F(LoginChainTest, TapsDuringALoginStartNoSecondChain) {
    Json::Value keys;
    keys["privateKey"] = "pk";
    // A slow registration: the player keeps tapping meanwhile.
    server_.setAnswer(
        "registerUser",
        {200, LoopbackGameServer::deflate(R"({"succ":true,"errCode":1,"pt":"registerUser","data":{}})"),
         600});
    TitleMainLayer* title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    title->onBtnGuestLogin(nullptr);
    // These two taps come before any frame has run, so the first tap alone must already close the
    // way to a second login.
    title->onBtnGuestLogin(nullptr);
    title->onBtnFacebookLogin(nullptr);
    // Waits for the slow request, so that the next taps hit a login whose answer is still
    // outstanding.
    ASSERT_TRUE(pump([&] { return title->getStep() == TitleMainLayer::Step::Register; }));
    title->onBtnGuestLogin(nullptr);
    title->onBtnFacebookLogin(nullptr);
    ASSERT_TRUE(reaches("TutorialMainLayer"));
    // Each request went out once, and guest mode is still on, so the Facebook taps changed nothing
    // either.
    EXPECT_EQ(receivedNames(), kStartUp);
    EXPECT_TRUE(GlobalVars::GuestMode);
}

TEST_F(LoginChainTest, TheLoadingBarMarksEachStage) {
    std::vector<float> seen;
    TitleMainLayer* title = startTitle();
    ASSERT_NE(title, nullptr);
    title->onBtnGuestLogin(nullptr);  // before the buttons show: ignored
    ASSERT_TRUE(pump([&] {
        TitleMainLayer* t = runningTitle();
        // A value is noted only when it differs from the last one. A bar that falls back is
        // therefore recorded too, and the order check at the end would fail on it.
        if (t && (seen.empty() || seen.back() != t->getLoadingProgress()))
            seen.push_back(t->getLoadingProgress());
        // The tap is made from inside the loop, so the progress before and after it lands in one
        // record.
        if (t && t->getStep() == TitleMainLayer::Step::AwaitChoice) t->onBtnGuestLogin(nullptr);
        // Once the title is no longer the running layer its bar cannot be read, which ends the
        // recording.
        return !t;
    }));
    ASSERT_TRUE(reaches("TutorialMainLayer"));
    // Floats are compared with a tolerance. 0.0001 is far below the 0.0375 between the two closest
    // marks, 0.3 and 0.3375, so a value cannot match both.
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    // Gives the index of the first match, or -1. A missing mark breaks the chain of comparisons
    // below: if 0.65 was not seen, data is -1 and cannot be greater than firstSheet.
    auto position = [&](float value) {
        auto it = std::find_if(seen.begin(), seen.end(), [&](float v) { return near(v, value); });
        return it == seen.end() ? -1 : static_cast<int>(it - seen.begin());
    };
    int patched = position(0.3f), firstSheet = position(0.3375f), data = position(0.65f),
        done = position(1.0f);
    EXPECT_GE(patched, 0);
    EXPECT_GT(firstSheet, patched);
    EXPECT_GT(data, firstSheet);
    EXPECT_GT(done, data);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(LoginChainTest, KoreanFirstStartAsksForTheTermsOnceBeforeTheButtons) {
    // Replaces the "en" that SetUp chose, and must come before the title starts, because the terms
    // are asked for on the way to the buttons.
    eng::setLanguageOverride("ko");
    TitleMainLayer* title = startTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(pump([&] { return title->getStep() == TitleMainLayer::Step::Eula; }));
    EXPECT_FALSE(loginButtonsShown(title));
    // Null when no popup is on the stage as well as when the found node has another type.
    auto* popup = dynamic_cast<PopupArticle*>(server_test::findOnStage("PopupArticle"));
    ASSERT_NE(popup, nullptr);
    // Both terms are accepted before the popup is closed. Closing then stores the mark and moves
    // the title on within the same call, so no frames are pumped before the checks.
    popup->onBtnAgree1(nullptr);
    popup->onBtnAgree2(nullptr);
    popup->onBtnClose(nullptr);
    EXPECT_TRUE(KwGameProperty::sharedInstance()->getBool(LoginMarkers::kCheckEula, false));
    EXPECT_EQ(title->getStep(), TitleMainLayer::Step::AwaitChoice);
    EXPECT_TRUE(loginButtonsShown(title));

    // Accepted once: the next start goes straight to the buttons.
    title = titleWithButtons();
    ASSERT_NE(title, nullptr);
    // The scene was replaced, so a popup found here could only have been opened by the second
    // title.
    EXPECT_EQ(server_test::findOnStage("PopupArticle"), nullptr);
}

// The lobby's Facebook login for a guest, from a running lobby.
class LobbyLoginTest : public LoginChainTest {
  protected:
    // The stored id lets the title log in by itself, and step 1 leads to the lobby. ASSERT ends
    // this helper on a failure, not the test that called it.
    void enterLobbyAsGuest() {
        KwGameProperty::sharedInstance()->setString(LoginMarkers::kDummyUserId, "guest_42");
        answerStartUp(1);
        ASSERT_NE(startTitle(), nullptr);
        ASSERT_TRUE(reaches("LobbyMainLayer"));
        ASSERT_TRUE(GlobalVars::GuestMode);
    }
    // The guest id is read from the profile before start(), because the login will put the
    // Facebook user there. Read later, it would be fb_1001 instead of guest_42.
    void runLobbyLogin(bool migrate) {
        LobbyLoginManager* login = LobbyLoginManager::Inst();
        login->setMigrateMode(migrate);
        login->setSingleModeId(MyUserInfo::Inst()->userId);
        login->start();
    }
};

TEST_F(LobbyLoginTest, MigrationSendsTheGuestIdAndEntersTheLobbyAsFacebookUser) {
    enterLobbyAsGuest();
    // Entering the lobby as a guest has already sent a full chain, so only what comes after this
    // point is counted.
    size_t before = server_.received().size();
    runLobbyLogin(true);
    // No frame has run since start(): the waiting box and the end of guest mode both come from
    // that call.
    EXPECT_EQ(dialogTextsOnScreen(), std::vector<std::string>{"Linking to Facebook..."});
    EXPECT_FALSE(GlobalVars::GuestMode);
    // The manager is waited for first. The guest's own lobby is still the running screen, so
    // waiting for LobbyMainLayer alone could succeed at once.
    ASSERT_TRUE(pump([] { return !LobbyLoginManager::Inst()->isRunning(); }));
    ASSERT_TRUE(reaches("LobbyMainLayer"));
    // The lobby login runs all five requests again, including settingData.
    EXPECT_EQ(server_.received().size() - before, kStartUp.size());
    Json::Value reg = lastReceived("registerUser");
    EXPECT_EQ(reg["userId"].asString(), "fb_1001");
    EXPECT_EQ(reg["migrateFrom"].asString(), "guest_42");
    EXPECT_TRUE(KwGameProperty::sharedInstance()->getBool(LoginMarkers::kFbMigrateComplete, false));
    EXPECT_FALSE(GlobalVars::GuestMode);
    // The manager must leave both handler lists when it is done, or it would go on hearing the
    // answers to later requests and logins.
    EXPECT_FALSE(ServerRequest::Inst()->hasHandler(LobbyLoginManager::Inst()));
    EXPECT_FALSE(FBManager::Inst()->hasHandler(LobbyLoginManager::Inst()));
}

TEST_F(LobbyLoginTest, WithoutMigrateModeTheRegistrationCarriesNoGuestId) {
    enterLobbyAsGuest();
    runLobbyLogin(false);
    ASSERT_TRUE(pump([] { return !LobbyLoginManager::Inst()->isRunning(); }));
    // The guest id was handed over here too, so it is the mode flag that keeps it out of the
    // registration.
    EXPECT_EQ(lastReceived("registerUser")["migrateFrom"].asString(), "");
}

TEST_F(LobbyLoginTest, AFailedLoginReturnsToGuestModeWithTheMessage) {
    enterLobbyAsGuest();
    // Swapped only now, after the guest has reached the lobby. The sandbox user stays as before;
    // only the login outcome changes.
    eng::social::SocialKit::instance().useSandboxText(sandboxJson(R"({"outcomes": {"login": "cancel"}})"));
    runLobbyLogin(true);
    ASSERT_TRUE(pump([] { return !LobbyLoginManager::Inst()->isRunning(); }));
    pumpFor(100);
    // start() had switched guest mode off, so the failed login has to switch it back on for the
    // guest to play on.
    EXPECT_TRUE(GlobalVars::GuestMode);
    EXPECT_EQ(runningScreen(), "LobbyMainLayer");
    // The waiting box is gone; only the failure message shows.
    EXPECT_EQ(dialogTextsOnScreen(), std::vector<std::string>{"Linking to Facebook failed."});
    // The mark stands for a finished migration, so a cancelled one must not leave it behind.
    EXPECT_FALSE(KwGameProperty::sharedInstance()->getBool(LoginMarkers::kFbMigrateComplete, false));
    EXPECT_FALSE(FBManager::Inst()->hasHandler(LobbyLoginManager::Inst()));
}

}  // namespace

// The Facebook wrapper: the kit's result codes become the flags its handlers hear, and a guest's login,
// friend list and requests are answered by the per-frame simulation without any kit call.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/FakeFacebookUser.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameProperty.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"
#include "tests/server/ServerTestVm.h"

namespace {

namespace Code = eng::social::ResultCode;

// Records every handler call as a (name, ok) pair in arrival order, so a test can check which
// event was reported, with which flag, and how many reports came in all.
struct Heard : FBManagerHandler {
    std::vector<std::pair<std::string, bool>> calls;
    void onFBLoginComplete(bool ok) override { calls.push_back({"login", ok}); }
    void onFBLogoutComplete(bool ok) override { calls.push_back({"logout", ok}); }
    void onFBFriendListComplete(bool ok) override { calls.push_back({"friends", ok}); }
    void onFBSendCookieComplete(bool ok) override { calls.push_back({"cookie", ok}); }
    void onFBSendInviteComplete(bool ok) override { calls.push_back({"invite", ok}); }
    void onFBRecvRequestComplete(bool ok) override { calls.push_back({"requests", ok}); }
    void onFBPostWallComplete(bool ok) override { calls.push_back({"wall", ok}); }
};

class FBManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // File storage moves to this test's own folder before any singleton is touched, so values
        // stored by one test do not reach the next.
        ASSERT_TRUE(eng::FileUtils::instance().setWritablePath(peers_.path()));
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        GlobalVars::clearAll();
        eng::social::SocialKit::instance().reset();
        fb = FBManager::Inst();
        fb->resetForTesting();
        // The handler is added twice on purpose. If the manager kept both entries, the checks
        // below for exactly one call would see two.
        fb->addHandler(&heard);
        fb->addHandler(&heard);  // no duplicates
    }
    void TearDown() override {
        // The manager holds a plain pointer to heard, which dies with the fixture, so it has to be
        // taken out here.
        fb->deleteHandler(&heard);
        GlobalVars::clearAll();
        MyUserInfo::clearAll();
        InfoManager::clearAll();
    }
    server_test::FreshPeerData peers_;
    FBManager* fb = nullptr;
    Heard heard;
};

// Walks one guest through login, friend list and requests. Each call only notes a pending event;
// the next processDummyPost() answers it, which is the work a frame does in the running game.
TEST_F(FBManagerTest, GuestLoginIsSimulatedWithTheGuestIdentity) {
    GlobalVars::GuestMode = true;
    fb->login();
    EXPECT_EQ(fb->getPendingDummyPost(), FBManager::kDummyLogin);
    EXPECT_EQ(eng::social::SocialKit::instance().pendingAnswers(), 0);  // the kit is not asked
    fb->processDummyPost();
    ASSERT_EQ(heard.calls.size(), 1u);  // 200 reports nothing; the details report the login
    EXPECT_EQ(heard.calls[0], (std::pair<std::string, bool>{"login", true}));
    MyUserInfo* me = MyUserInfo::Inst();
    // The id is written to the game properties as well as to the profile. The two must agree,
    // because the property is what survives a restart.
    std::string stored = KwGameProperty::sharedInstance()->getString(LoginMarkers::kDummyUserId, "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(me->userId, stored);
    EXPECT_EQ(me->name, "It's Me");
    EXPECT_EQ(me->fbUserName, "fb_singleuser");
    EXPECT_EQ(me->accToken, "lonepilot-markvalue");

    // The id is made once per installation.
    MyUserInfo::clearAll();
    // The profile was dropped just before, so an equal id afterwards has to come from outside it.
    fb->login();
    fb->processDummyPost();
    EXPECT_EQ(MyUserInfo::Inst()->userId, stored);

    fb->friendList();
    fb->processDummyPost();
    // A guest's friend list holds one entry, the player. The ASSERT stops the test before [0]
    // would be read from an empty list.
    ASSERT_EQ(InfoManager::Inst()->getAppUserInfoList().size(), 1u);
    EXPECT_EQ(InfoManager::Inst()->getAppUserInfoList()[0]->userId, stored);

    fb->getRequests(false);
    fb->processDummyPost();
    EXPECT_EQ(heard.calls.back(), (std::pair<std::string, bool>{"requests", true}));
    // Processing empties the slot, so a further frame does not answer the same event again.
    EXPECT_EQ(fb->getPendingDummyPost(), FBManager::kDummyNone);
}

TEST_F(FBManagerTest, AGuestIdCarriesA128BitNumberThatNeverRepeatsEvenUnderAFixedSeed) {
    auto isNumber = [](const std::string& n) {
        return n.size() == 40 && n.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string a = FakeFacebookUser::makeGuestNumber(), b = FakeFacebookUser::makeGuestNumber();
    EXPECT_TRUE(isNumber(a)) << a;
    EXPECT_NE(a, b) << "two installations never share a number";
    // Two installations started with the same seed (two test runs, say) still get numbers of their own.
    eng::random::setFixedSeed(3);
    const std::string seeded = FakeFacebookUser::makeGuestNumber();
    eng::random::setFixedSeed(3);
    EXPECT_NE(FakeFacebookUser::makeGuestNumber(), seeded);
    eng::random::clearFixedSeed();

    const std::string id = FakeFacebookUser::Inst()->getUserId();
    const size_t mark = id.rfind('_');
    ASSERT_NE(mark, std::string::npos) << id;
    EXPECT_TRUE(isNumber(id.substr(mark + 1))) << id;
    // An id an earlier version stored keeps working.
    KwGameProperty::sharedInstance()->setString(LoginMarkers::kDummyUserId, "20261225090000_795755684");
    EXPECT_EQ(FakeFacebookUser::Inst()->getUserId(), "20261225090000_795755684");
}

TEST_F(FBManagerTest, ALaterGuestEventReplacesAnUnprocessedOneAndNothingRunsOutsideGuestMode) {
    GlobalVars::GuestMode = true;
    // There is one pending slot, not a queue: friendList() overwrites the login before a frame has
    // run, so only "friends" is reported.
    fb->login();
    fb->friendList();
    fb->processDummyPost();
    ASSERT_EQ(heard.calls.size(), 1u);
    EXPECT_EQ(heard.calls[0].first, "friends");

    GlobalVars::GuestMode = true;
    // The mode counts when the event is processed, not only when it is noted. This login is noted
    // as a guest, the mode is switched off, and the call count stays at 1.
    fb->login();
    GlobalVars::GuestMode = false;
    fb->processDummyPost();
    EXPECT_EQ(heard.calls.size(), 1u);
}

TEST_F(FBManagerTest, KitCodesBecomeTheReportedFlags) {
    // Each row feeds one of the manager's kit callbacks by hand and names the single report that
    // must follow.
    struct Case {
        const char* name;
        std::function<void()> deliver;
        std::pair<std::string, bool> expected;
    } cases[] = {
        {"login refused", [&] { fb->fbSessionCallback(Code::kLoginFailed); }, {"login", false}},
        {"login cancelled", [&] { fb->fbSessionCallback(Code::kLoginCancelled); }, {"login", false}},
        {"details without session",
         [&] {
             fb->fbSessionCallback(Code::kLoginFailed);
             // The refused login has already reported ("login", false). Clearing it makes the one
             // expected report belong to the details callback.
             heard.calls.clear();
             fb->fbUserDetailCallback(Code::kUserDetailsFetched, nullptr);
         },
         {"login", false}},
        {"details failed",
         [&] {
             // A successful session code reports nothing by itself. The login is reported once the
             // user details have arrived or failed, so this row still yields one call.
             fb->fbSessionCallback(Code::kLoginSuccessful);
             fb->fbUserDetailCallback(Code::kUserDetailsFailed, nullptr);
         },
         {"login", false}},
        {"logout", [&] { fb->fbSessionCallback(Code::kLogoutSuccessful); }, {"logout", true}},
        {"friends", [&] { fb->fbFriendsCallback(Code::kFriendsFetched, nullptr); }, {"friends", true}},
        {"friends failed", [&] { fb->fbFriendsCallback(Code::kFriendsFailed, nullptr); }, {"friends", false}},
        {"new requests", [&] { fb->fbIncomingRequestCallback(Code::kIncomingNew, 2); }, {"requests", true}},
        {"no requests", [&] { fb->fbIncomingRequestCallback(Code::kIncomingNone, 0); }, {"requests", true}},
        {"requests failed",
         [&] { fb->fbIncomingRequestCallback(Code::kIncomingFailed, 0); },
         {"requests", false}},
        {"wall posted", [&] { fb->fbMessageCallback(Code::kWallPosted); }, {"wall", true}},
        {"wall failed", [&] { fb->fbMessageCallback(Code::kWallPostFailed); }, {"wall", false}},
        {"cookie sent",
         [&] {
             // The result callback receives only a code and the ids, not the kind of request. The
             // send made just before decides whether "cookie" or "invite" is reported.
             fb->sendCookie("fb_2");
             fb->fbSendRequestCallback(Code::kRequestSent, {"fb_2"});
         },
         {"cookie", true}},
        {"invite cancelled",
         [&] {
             fb->inviteFriend("fb_3");
             fb->fbSendRequestCallback(Code::kRequestCancelled, {"fb_3"});
         },
         {"invite", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Heard keeps adding to its list, so without this the second row would count two calls.
        heard.calls.clear();
        c.deliver();
        ASSERT_EQ(heard.calls.size(), 1u);
        EXPECT_EQ(heard.calls[0], c.expected);
    }
    // A send result that finds nothing pending is ignored.
    heard.calls.clear();
    // Nothing was sent to fb_4, so there is no pending kind to report under.
    fb->fbSendRequestCallback(Code::kRequestSent, {"fb_4"});
    EXPECT_TRUE(heard.calls.empty());
}

TEST_F(FBManagerTest, LoggedOutEmptiesTheStoredSessionAndAHandlerMayLeaveWhileHearing) {
    // A session is planted first; otherwise the emptiness check at the end would pass even if
    // logout cleared nothing.
    eng::UserDefaults::instance().setStringForKey(eng::social::SocialKit::kCurrentUserKey, "fb_1");
    struct Leaver : FBManagerHandler {
        // Removes another handler from inside a report, which changes the handler list while the
        // manager is still going through it.
        void onFBLogoutComplete(bool) override { FBManager::Inst()->deleteHandler(next); }
        FBManagerHandler* next = nullptr;
    } leaver;
    // heard is taken out and added again behind leaver. In the other order it would hear the
    // logout before leaver could remove it.
    fb->deleteHandler(&heard);
    fb->addHandler(&leaver);
    fb->addHandler(&heard);
    leaver.next = &heard;
    fb->fbSessionCallback(Code::kLogoutSuccessful);
    // leaver is a local object and must be removed before the test returns. heard is already gone
    // by now, so TearDown also relies on deleteHandler() accepting a handler that is not in the
    // list.
    fb->deleteHandler(&leaver);
    EXPECT_TRUE(
        eng::UserDefaults::instance().getStringForKey(eng::social::SocialKit::kCurrentUserKey).empty());
    EXPECT_TRUE(heard.calls.empty());  // it left before its turn
}

TEST_F(FBManagerTest, FacebookDetailsFillTheProfileAndTheGuestIdentityDropsThePicture) {
    eng::social::FacebookUser user{"fb_77", "Mina", "Park", "mina.park", "tok", "https://p/77.png"};
    // The session must be open first: details that arrive without one are reported as a failed
    // login.
    fb->fbSessionCallback(Code::kLoginSuccessful);
    fb->fbUserDetailCallback(Code::kUserDetailsFetched, &user);
    MyUserInfo* me = MyUserInfo::Inst();
    // The last name goes first: "Mina" and "Park" become "Park Mina".
    EXPECT_EQ(me->name, "Park Mina");
    EXPECT_EQ(me->userId, "fb_77");
    EXPECT_EQ(me->accToken, "tok");
    EXPECT_EQ(me->fbUserName, "mina.park");
    EXPECT_EQ(me->photoPath, "https://p/77.png");
    EXPECT_TRUE(fb->isLoggedIn());

    // The guest identity empties the picture.
    me->updateFromDummy();
    EXPECT_TRUE(me->photoPath.empty());
    EXPECT_EQ(me->name, "It's Me");
}

}  // namespace

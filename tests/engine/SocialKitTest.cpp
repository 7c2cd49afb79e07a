// The Facebook kit on its sandbox: each operation answers later on the main thread with the kit's
// codes, and the sandbox can make any of them fail, be cancelled or time out.
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/io/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng::social;

// Flattens the callbacks into one list of codes in arrival order, so a test can compare a whole
// exchange at once. A null user or list clears the stored copy, so a failed answer cannot be
// mistaken for the data of an earlier one.
struct Recorder : SocialDelegate {
    std::vector<int> codes;
    std::vector<SocialFriend> friends;
    std::string userId;
    void fbSessionCallback(int code) override { codes.push_back(code); }
    void fbUserDetailCallback(int code, const FacebookUser* user) override {
        codes.push_back(code);
        userId = user ? user->profileId : "";
    }
    void fbMessageCallback(int code) override { codes.push_back(code); }
    void fbSendRequestCallback(int code, const std::vector<std::string>&) override { codes.push_back(code); }
    void fbFriendsCallback(int code, const std::vector<SocialFriend>* list) override {
        codes.push_back(code);
        friends = list ? *list : std::vector<SocialFriend>{};
    }
    void fbIncomingRequestCallback(int code, int) override { codes.push_back(code); }
};

// The base each test overrides. The friends cover an entry with `id` and a full name, one with
// `fbId` and a split name, and one with no id at all. Answers come after 0.5 s, and a timeout
// takes 2 s.
constexpr const char* kSandbox = R"({
  "me": {"id": 1001, "firstName": "Mina", "lastName": "Park", "userName": "mina", "accessToken": "t"},
  "friends": [{"id": "2001", "name": "Jun"}, {"fbId": "2002", "firstName": "Ava", "lastName": "Lee",
               "installed": false}, {"name": "no id"}],
  "requests": [{"id": "r1", "from": "2001", "data": {"giftType": "cookie", "sentAt": "100"}}],
  "delaySeconds": 0.5, "timeoutSeconds": 2})";

class SocialKitTest : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The writable folder is moved to the temporary directory before the kit is touched. If
        // that fails, the assert leaves the set-up here.
        ASSERT_TRUE(eng::FileUtils::instance().setWritablePath(dir_.path()));
        kit().reset();
        kit().setDelegate(&rec);
    }
    void TearDown() override {
        // The kit outlives the test but `rec` does not, so the kit must drop its pending work and
        // its pointer to `rec` before the fixture is destroyed.
        kit().reset();
        kit().setDelegate(nullptr);
        StageFixture::TearDown();
    }
    SocialKit& kit() { return SocialKit::instance(); }
    // Takes only the members that differ from the base sandbox; `{}` gives the base unchanged.
    void use(const std::string& over) { kit().useSandboxText(writeMerged(over)); }
    // The parse result is not looked at, so callers must pass valid JSON.
    static eng::Value parsed(const std::string& text) {
        eng::Value v;
        eng::parseJson(text, v);
        return v;
    }
    static std::string writeMerged(const std::string& over) {
        return eng::writeJson(SocialSandbox::merge(parsed(kSandbox), parsed(over)));
    }
    /// Steps the given seconds of frames.
    void wait(float seconds) { stepFrames(static_cast<int>(seconds * 60) + 1); }
    // Waits 0.6 s, just past the 0.5 s delay. The login's own codes stay in `rec`, so a test that
    // compares codes afterwards clears them first.
    void login() {
        kit().performLoginUsingFacebook(true);
        wait(0.6f);
    }

    testing_support::TempDir dir_;
    Recorder rec;
};

TEST_F(SocialKitTest, LoginAnswersLaterWithSessionThenDetailsAndRemembersTheUser) {
    use("{}");
    kit().performLoginUsingFacebook(true);
    // 20 frames at 60 a second are about 0.33 s, short of the 0.5 s delay. The further 0.3 s below
    // takes the total past it.
    stepFrames(20);
    EXPECT_TRUE(rec.codes.empty());  // not before the sandbox delay
    // A single pending answer at this point leads to both callbacks, the session first and the
    // user's details after it.
    EXPECT_EQ(kit().pendingAnswers(), 1);
    wait(0.3f);
    EXPECT_EQ(rec.codes, (std::vector<int>{ResultCode::kLoginSuccessful, ResultCode::kUserDetailsFetched}));
    EXPECT_EQ(rec.userId, "1001");
    EXPECT_EQ(eng::UserDefaults::instance().getStringForKey(SocialKit::kCurrentUserKey), "1001");
    ASSERT_NE(kit().currentUser(), nullptr);
    EXPECT_EQ(kit().currentUser()->lastName, "Park");
}

TEST_F(SocialKitTest, TheSandboxDecidesHowALoginEnds) {
    // The first three cases name an outcome. The last names none but empties `me`, and a login
    // without a user id fails even though the default outcome is success. A timeout is reported
    // after `timeoutSeconds`, not after the usual delay, hence the longer wait.
    struct Case {
        const char* over;
        float waitSeconds;
        int code;
    } cases[] = {
        {R"({"outcomes": {"login": "fail"}})", 0.6f, ResultCode::kLoginFailed},
        {R"({"outcomes": {"login": "cancel"}})", 0.6f, ResultCode::kLoginCancelled},
        {R"({"outcomes": {"login": "timeout"}})", 2.1f, ResultCode::kLoginTimedOut},
        {R"({"me": {}})", 0.6f, ResultCode::kLoginFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        rec.codes.clear();
        // Ends whatever the previous case left behind. The delegate stays set through a reset,
        // since the codes still reach `rec` without setting it again.
        kit().reset();
        use(c.over);
        kit().performLoginUsingFacebook(true);
        // The wait is split so that the timeout case can be looked at after about 1.9 s, when
        // nothing may have arrived. The last 0.2 s then crosses the 2 s limit.
        wait(c.waitSeconds - 0.2f);
        if (c.code == ResultCode::kLoginTimedOut) {
            EXPECT_TRUE(rec.codes.empty());
        }
        wait(0.2f);
        EXPECT_EQ(rec.codes, std::vector<int>{c.code});
        EXPECT_FALSE(kit().isLoggedIn());
        // A login that did not succeed must not leave a remembered user in the store.
        EXPECT_TRUE(eng::UserDefaults::instance().getStringForKey(SocialKit::kCurrentUserKey).empty());
    }
}

TEST_F(SocialKitTest, FriendsRequestsAndSendsNeedASessionAndFollowTheSandbox) {
    use("{}");
    // Without a session the call still answers through the delegate after a wait, with a failure
    // code.
    kit().getListOfFriendsUsingFacebook(0, 10);
    wait(0.6f);
    EXPECT_EQ(rec.codes, std::vector<int>{ResultCode::kFriendsFailed});  // no session yet

    login();
    rec.codes.clear();
    kit().getListOfFriendsUsingFacebook(0, 10);
    wait(0.6f);
    ASSERT_EQ(rec.friends.size(), 2u);  // the entry without an id is skipped
    EXPECT_EQ(rec.friends[1].id, "2002");
    // This entry has no `name`, so it is joined from the first and last names.
    EXPECT_EQ(rec.friends[1].name, "Ava Lee");
    // An entry that does not mention `installed` counts as installed; only the second friend says
    // false.
    EXPECT_TRUE(rec.friends[0].installed);
    EXPECT_FALSE(rec.friends[1].installed);
    // The arguments are a start and a limit. From 2001 and 2002, starting at 1 with a limit of 1
    // leaves only 2002.
    kit().getListOfFriendsUsingFacebook(1, 1);
    wait(0.6f);
    ASSERT_EQ(rec.friends.size(), 1u);
    EXPECT_EQ(rec.friends[0].id, "2002");

    rec.codes.clear();
    kit().checkIncomingRequest();
    wait(0.6f);
    // The sandbox still lists r1, but it was delivered by the first check, so the second finds
    // nothing new and the kit keeps one copy.
    kit().checkIncomingRequest();
    wait(0.6f);
    EXPECT_EQ(rec.codes, (std::vector<int>{ResultCode::kIncomingNew, ResultCode::kIncomingNone}));
    ASSERT_EQ(kit().incomingRequests().size(), 1u);
    EXPECT_EQ(kit().incomingRequests()[0]->data["sentAt"].asString(), "100");
    // Consuming marks the request and leaves it in the list. An id that is not there answers
    // false.
    EXPECT_TRUE(kit().markRequestConsumed("r1"));
    EXPECT_TRUE(kit().incomingRequests()[0]->consumed);
    EXPECT_FALSE(kit().markRequestConsumed("nope"));

    rec.codes.clear();
    eng::Value data = eng::Value::makeDictionary();
    data.set("giftType", "cookie");
    kit().sendGiftsToFriends({"2001"}, "a cookie", data);
    wait(0.6f);
    kit().postMessageOnWall("head", "caption", "", "desc", "pic", "link");
    wait(0.6f);
    EXPECT_EQ(rec.codes, (std::vector<int>{ResultCode::kRequestSent, ResultCode::kWallPosted}));
    // Gifts and wall posts go into the same record in the order they were sent, so the gift is at
    // index 0.
    ASSERT_EQ(kit().sent().size(), 2u);
    EXPECT_EQ(kit().sent()[0].data["giftType"].asString(), "cookie");

    rec.codes.clear();
    // The sandbox is replaced in the middle of a session and the login holds: the invite ends with
    // the outcome named here. Each operation looks up its own name, so `invite` and `requests` can
    // end differently.
    kit().useSandboxText(writeMerged(R"({"outcomes": {"invite": "cancel", "requests": "fail"}})"));
    kit().inviteFriends({"2002"}, "join");
    wait(0.6f);
    kit().checkIncomingRequest();
    wait(0.6f);
    EXPECT_EQ(rec.codes, (std::vector<int>{ResultCode::kRequestCancelled, ResultCode::kIncomingFailed}));

    rec.codes.clear();
    kit().performLogout();
    wait(0.6f);
    EXPECT_EQ(rec.codes, std::vector<int>{ResultCode::kLogoutSuccessful});
    EXPECT_EQ(kit().currentUser(), nullptr);
}

TEST_F(SocialKitTest, TheOverrideReplacesWholeMembersAndLeavesTheSharedTreeAlone) {
    eng::Value base = parsed(kSandbox);
    // An empty list must replace the base's friends, not be joined to them, while `me`, which the
    // override does not name, comes through from the base.
    eng::Value merged = SocialSandbox::merge(base, parsed(R"({"friends": [], "delaySeconds": 99})"));
    SocialSandbox s = SocialSandbox::fromValue(merged);
    EXPECT_TRUE(s.friends.empty());
    EXPECT_EQ(s.me.profileId, "1001");
    EXPECT_FLOAT_EQ(s.delaySeconds, 10.0f);  // held to a few seconds
    // Read from the base after the merge: its two friends with ids are still there, so merging did
    // not write into the tree it was given.
    EXPECT_EQ(SocialSandbox::fromValue(base).friends.size(), 2u);
    // Members of the wrong shape read as absent.
    SocialSandbox odd =
        SocialSandbox::fromValue(parsed(R"({"me": 5, "friends": {"a": 1}, "outcomes": [1]})"));
    EXPECT_TRUE(odd.me.profileId.empty());
    EXPECT_TRUE(odd.friends.empty());
    // The outcomes are an array instead of a dictionary, so nothing is found for `login` and it
    // falls back to success.
    EXPECT_EQ(odd.outcomeOf("login"), Outcome::Succeed);
}

}  // namespace

// A shipped sandbox cannot know when it is played: a gift that names no time is stamped when fetched,
// so it is never already expired; one that names its time keeps it.
TEST_F(SocialKitTest, AGiftWithoutASendingTimeIsStampedWhenFetched) {
    // Replaces the whole `requests` list, so r1 from the base is gone and exactly these two are
    // fetched.
    use(R"({"requests": [{"id": "fresh", "from": "2001", "type": 0, "data": {"giftType": "cookie"}},
                         {"id": "dated", "from": "2002", "type": 0, "data": {"sentAt": "100"}}]})");
    login();
    // Taken before the fetch, so it is a lower bound for the stamp. The 5 s margin allows for the
    // real time the test takes, as the stepped frames are not the wall clock.
    const long long before = static_cast<long long>(eng::clock::unixSeconds());
    kit().checkIncomingRequest();
    wait(0.6f);
    ASSERT_EQ(kit().incomingRequests().size(), 2u);
    // The stamp is stored as text, like a time given in the sandbox, so it is parsed before
    // comparing.
    const long long stamped = std::stoll(kit().incomingRequests()[0]->data["sentAt"].asString());
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, before + 5);
    EXPECT_EQ(kit().incomingRequests()[0]->data["giftType"].asString(), "cookie");
    EXPECT_EQ(kit().incomingRequests()[1]->data["sentAt"].asString(), "100");
    // The stamp must go on the delivered copy only. If it were written into the sandbox, a later
    // fetch would find an old time there and keep it.
    EXPECT_FALSE(kit().sandbox().requests[0].data.isDictionary() &&
                 kit().sandbox().requests[0].data.find("sentAt"))
        << "the sandbox itself is left as it was";
}

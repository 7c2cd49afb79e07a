// The messenger and account services against their desktop peers, which answer from the sandbox of
// users and friends in the data folder: requests and their answers on the main thread, the link
// records, and the account service's metadata under qualified keys.
#include <gtest/gtest.h>

#include <json/value.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bridge/KwGameIServiceAPI.h"
#include "bridge/KwGameKakao.h"
#include "bridge/KwGameKakaoLink.h"
#include "bridge/PeerCall.h"
#include "engine/base/Json.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

using bridge_test::PeerFolders;

// The friends differ in more than their names. k200 is keyed by id and has no installed member,
// and comes back among the friends with the game; k300 is keyed by userId with installed false,
// and comes back among those without. The tests assert these literals, such as 5 hearts and 480
// seconds, so a change here has to be carried into the expectations below.
constexpr const char* kSandbox = R"({
  "me": {"id": "k100", "firstName": "Mina", "lastName": "Kim", "accessToken": "t0k", "photo": "http://p/me"},
  "friends": [{"id": "k200", "name": "Joon"}, {"userId": "k300", "name": "Hana", "installed": false}],
  "kakao": {"hearts": {"max": 5, "current": 5, "regenSeconds": 480}, "executeUri": "kakao1://exec?x=1",
            "appLaunchData": "{\"from\":\"k200\"}", "storyInstalled": false, "outcomes": {}}
})";

// The parse result is ignored, so text that does not parse raises nothing here; it has to show in
// what the caller expects of the returned value.
Json::Value jsonOf(const std::string& text) {
    Json::Value v;
    eng::parseJson(text, v);
    return v;
}

struct KakaoAnswer {
    int protocol;
    bool ok;
    int code;
    std::string first, second;
    bool onMainThread;
};

class KakaoRecorder : public KwGameKakaoHandler {
  public:
    void onKwGameKakaoResponse(int protocol, bool ok, int code, const char* first,
                               const char* second) override {
        // A null pointer is recorded as "(null)", which keeps it apart from an empty answer and
        // keeps std::string from being built from null. The thread is compared here, during the
        // callback, because afterwards it could no longer be told.
        answers.push_back({protocol, ok, code, first ? first : "(null)", second ? second : "(null)",
                           std::this_thread::get_id() == bridge_test::mainThread()});
    }
    std::vector<KakaoAnswer> answers;
};

class AccountServicesTest : public ::testing::Test {
  protected:
    // The folders member is constructed before SetUp() runs, so the peers already point at this
    // test's own data folder when the sandbox is written into it.
    void SetUp() override { writeSandbox(kSandbox); }

    // May be called again in the middle of a test to change the peer's world. The temporary stream
    // closes at the end of its statement, so the whole text is on disk before the peer is told to
    // reset.
    void writeSandbox(const std::string& text) {
        std::filesystem::create_directories(folders.data());
        std::ofstream(folders.data() + "/social_sandbox.json") << text;
        bridge::callPeerVoid("test", "KwGameKakao", "resetSandboxState", "()V");
    }

    PeerFolders folders;
};

TEST_F(AccountServicesTest, KakaoAnswersRequestsFromTheSandboxOnTheMainThread) {
    KwGameKakao* kakao = KwGameKakao::sharedInstance();
    KakaoRecorder recorder;
    // The service is shared by the whole process while the recorder lives on this test's stack, so
    // the handler is set back to null before the test ends.
    kakao->setHandler(&recorder);
    kakao->init("client", "secret", "kakao1://oauth");
    kakao->initCompleted();
    EXPECT_TRUE(kakao->isAvailableKakao());
    EXPECT_FALSE(kakao->isLoggedIn());
    EXPECT_EQ(kakao->getAccToken(), "");

    // All four requests go out before anything is drained. The checks below index the answers by
    // request order, so answers[0] is the friends request made too early and answers[3] the
    // unknown protocol.
    kakao->request(4, "");   // friends before login
    kakao->request(1, "");   // login
    kakao->request(4, "");   // friends
    kakao->request(99, "");  // a protocol the service does not know
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.answers.size() == 4; }));
    EXPECT_EQ(recorder.answers[0].protocol, 4);
    EXPECT_FALSE(recorder.answers[0].ok);
    EXPECT_EQ(recorder.answers[0].code, -2);
    EXPECT_TRUE(recorder.answers[1].ok);
    EXPECT_TRUE(recorder.answers[1].onMainThread);
    // The sandbox has no nickName; it is firstName and lastName joined by a space, "Mina" and
    // "Kim" giving "Mina Kim".
    EXPECT_EQ(jsonOf(recorder.answers[1].first)["nickName"].asString(), "Mina Kim");
    // One friends answer carries two JSON arrays: the friends who have the game come in the first
    // string, the others in the second.
    Json::Value withGame = jsonOf(recorder.answers[2].first), without = jsonOf(recorder.answers[2].second);
    ASSERT_EQ(withGame.size(), 1u);
    EXPECT_EQ(withGame[0]["userId"].asString(), "k200");
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0]["userId"].asString(), "k300");
    EXPECT_FALSE(recorder.answers[3].ok);

    EXPECT_TRUE(kakao->isLoggedIn());
    EXPECT_EQ(kakao->getAccToken(), "t0k");
    EXPECT_EQ(jsonOf(kakao->getInfo(3))["userId"].asString(), "k100");
    EXPECT_EQ(kakao->getExcuteUri(), "kakao1://exec?x=1");
    EXPECT_FALSE(kakao->getSdkVer().empty());
    // One clock reading serves both time checks, each with five seconds of slack for the time that
    // passes between the calls.
    double now = static_cast<double>(time(nullptr));
    EXPECT_NEAR(kakao->getCurrTime(), now, 5.0);

    KwGameKakaoHeartInfo full = kakao->getHeartInfo();
    EXPECT_EQ(full.maxHeart, 5);
    EXPECT_EQ(full.currHeart, 5);
    EXPECT_EQ(full.heartRegenDuration, 480);
    EXPECT_NEAR(full.serverTime, now, 5.0);
    // Spending one of 5 hearts leaves 4 and makes 5 - 4 = 1 rechargeable. The countdown starts
    // from the full 480 seconds, so the bound of 470 allows about ten seconds between the request
    // and the reading.
    kakao->request(7, "");  // use a heart
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.answers.size() == 5; }));
    EXPECT_TRUE(recorder.answers[4].ok);
    KwGameKakaoHeartInfo spent = kakao->getHeartInfo();
    EXPECT_EQ(spent.currHeart, 4);
    EXPECT_EQ(spent.rechargeableHeart, 1);
    EXPECT_GT(spent.heartRegenLeftTime, 470);

    // A refused login, and an answer with no handler set, which is dropped.
    writeSandbox(R"({"me": {"id": "k100"}, "kakao": {"outcomes": {"login": "fail"}}})");
    kakao->request(1, "");
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.answers.size() == 6; }));
    EXPECT_FALSE(recorder.answers[5].ok);
    // A login told to fail by the sandbox answers -1, unlike the -2 given above for asking for
    // friends without being logged in.
    EXPECT_EQ(recorder.answers[5].code, -1);
    kakao->setHandler(nullptr);
    kakao->request(2, "");
    // No answer can be counted once the handler is gone, so there is no condition to wait on: the
    // queue is drained once and the count has to stay at six.
    bridge::drainPeerCallbacks();
    EXPECT_EQ(recorder.answers.size(), 6u);
}

TEST_F(AccountServicesTest, KakaoLinkRecordsWhatItSharesAndReadsTheLaunchData) {
    KwGameKakaoLink* link = KwGameKakaoLink::sharedInstance();
    // The link object outlives a single test, so leftover metadata is cleared first. That makes
    // the entry added next the one at index 0 of the sent list.
    link->clearMetaDatas();
    link->addMetaData("android", "exec", "param=1", "phone");
    link->openAppLink("invite", "https://x", "Join me", "1.0");
    link->openAppLinkWithMsgBox("invite", "https://x", "Join me", "1.0", nullptr);  // nothing sent
    KwGameKakaoLinkMsgBox box{"Send?", "To Joon", "Yes", "No"};
    link->openAppLinkWithMsgBox("gift", "https://y", "A gift", "1.0", &box);
    // Has to come before openStoryLink(), which sends this information along; it is read back
    // below as element 2 of the story's target.
    link->setStoryUrlInfo("title", "desc", "img", "url");
    link->openStoryLink("post", "app");

    std::vector<std::string> lines = bridge_test::readLines(folders.data() + "/actions.jsonl");
    // Four link calls and one story call would make five lines if each were recorded, but only
    // three calls here may leave one: the call with a null box writes nothing.
    ASSERT_EQ(lines.size(), 3u);
    Json::Value first = jsonOf(lines[0]), second = jsonOf(lines[1]), third = jsonOf(lines[2]);
    EXPECT_EQ(first["action"].asString(), "kakaoLink");
    // The target is a string that itself holds a JSON array, so it is parsed a second time.
    // Element 4 is the list of metadata entries, and [4][0][2] is the third argument of the first
    // addMetaData() call.
    Json::Value sent = jsonOf(first["target"].asString());
    EXPECT_EQ(sent[0].asString(), "invite");
    EXPECT_EQ(sent[4][0][2].asString(), "param=1");  // the metadata added before
    EXPECT_EQ(second["action"].asString(), "kakaoLinkWithMsgBox");
    // With a message box the box follows as element 5, its strings in the order of the struct, so
    // index 3 is the "No" button.
    EXPECT_EQ(jsonOf(second["target"].asString())[5][3].asString(), "No");
    EXPECT_EQ(third["action"].asString(), "kakaoStory");
    EXPECT_EQ(jsonOf(third["target"].asString())[2][0].asString(), "title");

    EXPECT_TRUE(link->isInstalled());
    EXPECT_FALSE(link->isStoryInstalled());
    EXPECT_EQ(link->getAppLaunchData(), "{\"from\":\"k200\"}");
    link->clearAppLaunchData();
    EXPECT_EQ(link->getAppLaunchData(), "");
}

// Flattens each callback into one line of text, so a single vector comparison checks the order,
// the success flags and the arguments of a whole run.
class AccountRecorder : public KwGameIServiceAPIHandler {
  public:
    void onPlayerRegisterToKakao(bool ok, bool firstTime) override {
        log.push_back(flags("kakao", ok, firstTime));
    }
    void onPlayerRegisterToFacebook(bool ok, bool firstTime) override {
        log.push_back(flags("fb", ok, firstTime));
    }
    void onPlayerGetMetaByKey(bool ok, std::string value) override {
        log.push_back(flags("get", ok) + value);
    }
    void onPlayerSetMetaByKey(bool ok) override { log.push_back(flags("set", ok)); }
    void onPlayerSetMetaExtensionByKey(bool ok, std::string key, std::string value) override {
        log.push_back(flags("ext", ok) + key + "=" + value);
    }
    void onPlayerClearMetaByKey(bool ok, std::string key) override {
        log.push_back(flags("clear", ok) + key);
    }
    void onCounter(bool ok, std::string name, int count) override {
        log.push_back(flags("counter", ok) + name + "=" + std::to_string(count));
    }
    void onEventApply(bool ok, int id, int result) override {
        log.push_back(flags("apply", ok) + std::to_string(id) + "=" + std::to_string(result));
    }
    void onPlayerGetMetaByKakaoId(bool ok, std::string id, std::string value) override {
        log.push_back(flags("byKakao", ok) + id + "=" + value);
    }
    void onSendPaymentToKakao(bool ok) override { log.push_back(flags("payment", ok)); }

    // An extra of -1 adds nothing, 0 adds " again" and a positive value " first"; the bool
    // firstTime arrives as 0 or 1. So ("kakao", true, true) gives "kakao ok first " and ("set",
    // false) gives "set no ". The trailing space is part of the expected strings.
    static std::string flags(const char* what, bool ok, int extra = -1) {
        return std::string(what) + (ok ? " ok" : " no") +
               (extra < 0 ? ""
                : extra   ? " first"
                          : " again") +
               " ";
    }
    std::vector<std::string> log;
};

TEST_F(AccountServicesTest, TheAccountServiceKeepsMetadataUnderQualifiedKeys) {
    KwGameIServiceAPI* api = KwGameIServiceAPI::sharedInstance();
    AccountRecorder recorder;
    api->setHandler(&recorder);
    api->setAppId("app1");
    EXPECT_TRUE(api->isUseLocalMeta());
    EXPECT_EQ(api->qualifiedKey("level"), "app1/level");
    EXPECT_EQ(api->qualifiedKey(""), "app1");
    EXPECT_EQ(api->qualifiedKey(nullptr), "app1");

    EXPECT_FALSE(api->isLoggedIn());
    api->playerSetMetaByKey("level", "7");  // refused: nobody is registered
    // The same player registers twice: only the first answer may carry the first-time flag.
    api->playerRegisterToKakao("k100", "t0k", "", "", "");
    api->playerRegisterToKakao("k100", "t0k", "", "", "");
    api->playerSetMetaByKey("level", "7");
    api->playerGetMetaByKey("level");
    api->playerSetMetaExtensionByKey("best", "900", "", nullptr, "");
    // k200 stores nothing in this test, yet the answer is the 7 set above under the same key. The
    // clearing call must stay last for this and the earlier read to find it.
    api->playerGetMetaByKakaoId("k200", "", "level", "");
    // True adds one and false only reads, so the three calls answer 1, 2 and 2.
    api->counter("games", true);
    api->counter("games", true);
    api->counter("games", false);
    api->eventApply(42);
    api->sendPaymentToKakao("order1", "jewel_10", "1200", "KRW", "", "", "");
    api->playerClearMetaByKey("level", "");
    const std::vector<std::string> expected = {
        "set no ",
        "kakao ok first ",
        "kakao ok again ",
        "set ok ",
        "get ok 7",
        "ext ok app1/best=900",
        "byKakao ok k200=7",
        "counter ok games=1",
        "counter ok games=2",
        "counter ok games=2",
        "apply no 42=0",
        "payment ok ",
        "clear ok app1/level",
    };
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.log.size() == expected.size(); }));
    EXPECT_EQ(recorder.log, expected);

    EXPECT_TRUE(api->isLoggedIn());
    EXPECT_EQ(api->playerGetLocalMetaByKey("best"), "900");
    EXPECT_EQ(api->playerGetLocalMetaByKey("level"), "");
    // Read straight from the file, since the getters take the short key and could not show which
    // form is stored.
    std::ifstream in(folders.data() + "/iservice.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value meta = jsonOf(text)["meta"];
    EXPECT_EQ(meta["app1/best"].asString(), "900");  // under the key and, with no extension key, the same key
    EXPECT_FALSE(meta.isMember("best"));
    api->clearLocalMeta();
    EXPECT_EQ(api->playerGetLocalMetaByKey("best"), "");
    api->playerLogout();
    EXPECT_FALSE(api->isLoggedIn());
    api->setHandler(nullptr);
}

}  // namespace

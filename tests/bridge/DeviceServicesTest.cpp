// The device services against the real desktop peers: a call and what the peer did with it, for every
// family (time and device facts, the key/value store, push, the web log, other applications).
#include <gtest/gtest.h>

#include <json/value.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <thread>

#include "bridge/KwGameAppLaunch.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGamePush.h"
#include "bridge/KwGameUtils.h"
#include "bridge/KwGameWebLog.h"
#include "bridge/PeerLoop.h"
#include "engine/base/Json.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

using bridge_test::PeerFolders;
using testing_support::readFile;

// The fields have fixed widths and run from year to second, so comparing two stamps as strings
// orders them by time.
std::string localStamp(time_t t) {
    char buf[32];
    struct tm parts;
    localtime_r(&t, &parts);
    strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &parts);
    return buf;
}

// An empty string is not accepted as digits. The cast is needed because isdigit() is undefined for
// negative char values.
bool allDigits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// A missing or empty file gives a null value instead of failing.
Json::Value lastJsonLine(const std::string& file) {
    std::vector<std::string> lines = bridge_test::readLines(file);
    Json::Value json;
    if (!lines.empty()) eng::parseJson(lines.back(), json);
    return json;
}

TEST(DeviceServicesTest, UtilsGiveRealTimesAndMachineFacts) {
    PeerFolders folders;
    KwGameUtils* utils = KwGameUtils::sharedInstance();

    // Local time with a delta: digits beginning yyyymmddhhmm, a day ahead moves the day.
    time_t before = time(nullptr);
    std::string now = utils->getLocalTimeWithDelta(0);
    std::string tomorrow = utils->getLocalTimeWithDelta(86400);
    time_t after = time(nullptr);
    ASSERT_EQ(now.size(), 14u) << now;
    EXPECT_TRUE(allDigits(now)) << now;
    // The clock may tick between the calls, so the result is held between stamps taken before and
    // after it.
    EXPECT_GE(now, localStamp(before));
    EXPECT_LE(now, localStamp(after));
    // Only the eight digits of the date are compared, again between two bounds, so a run across
    // midnight still passes.
    EXPECT_GE(tomorrow.substr(0, 8), localStamp(before + 86400).substr(0, 8));
    EXPECT_LE(tomorrow.substr(0, 8), localStamp(after + 86400).substr(0, 8));

    double seconds = utils->timeFrom1970();
    // One second of slack on either side, as the bounds are whole seconds and the value may carry
    // a fraction.
    EXPECT_GE(seconds, static_cast<double>(before) - 1);
    EXPECT_LE(seconds, static_cast<double>(time(nullptr)) + 1);

    // 23:59:30 plus 45 seconds is 00:00:15 on the next day, and the day after 29 February in the
    // leap year 2024 is 1 March.
    EXPECT_EQ(utils->getTimeWithDelta("20240229235930", 45), "20240301000015");
    EXPECT_EQ(utils->getTimeWithDelta("not a time", 45), "");
    EXPECT_EQ(utils->convertTimeFrom1970Time(1700000000.0), localStamp(1700000000));
    // The result is the second time minus the first, in seconds. Both the 12-digit form without
    // seconds and the 14-digit form are read: 00:00 to 00:01 gives 60, and the reversed pair below
    // gives -60.
    EXPECT_EQ(utils->getElapsedTimeInSec("202401010000", "202401010001"), 60);
    EXPECT_EQ(utils->getElapsedTimeInSec("20240101000100", "20240101000000"), -60);

    std::string version = utils->getAppVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[0]))) << version;
    std::string os = utils->getOSVersion();
    ASSERT_FALSE(os.empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(os[0]))) << os;
    EXPECT_FALSE(utils->getDevice().empty());
    EXPECT_GT(utils->getFreeSpace(), 0u);
    EXPECT_TRUE(utils->checkFreeSpace(1));
    // All bits set would read as -1 in a signed 64-bit number, and any disk has more room than
    // that; the answer must still be no.
    EXPECT_FALSE(utils->checkFreeSpace(UINT64_MAX));
    int network = utils->getNetworkState();
    // Either state passes, since it depends on the machine that runs the test.
    EXPECT_TRUE(network == 0 || network == 1) << network;
}

TEST(DeviceServicesTest, UtilsHandLinksAndMailToTheShellAndEndTheApplication) {
    PeerFolders folders;
    KwGameUtils* utils = KwGameUtils::sharedInstance();
    utils->openWebPage("https://example.com/notice?id=3");
    EXPECT_TRUE(utils->sendCSEmail("cs@example.com", "Help me", "line one\nline two", true));
    // Checked before the call as well, so the flag seen afterwards can only come from
    // terminateApp(). That call merely raises the flag: the process runs on and the test reads its
    // record.
    EXPECT_FALSE(bridge::peerRequestedExit());
    utils->terminateApp();
    EXPECT_TRUE(bridge::peerRequestedExit());

    std::vector<std::string> actions = bridge_test::readLines(folders.data() + "/actions.jsonl");
    ASSERT_EQ(actions.size(), 3u);
    Json::Value page, mail, quit;
    ASSERT_TRUE(eng::parseJson(actions[0], page));
    ASSERT_TRUE(eng::parseJson(actions[1], mail));
    ASSERT_TRUE(eng::parseJson(actions[2], quit));
    EXPECT_EQ(page["action"].asString(), "openWebPage");
    EXPECT_EQ(page["target"].asString(), "https://example.com/notice?id=3");
    EXPECT_EQ(mail["action"].asString(), "sendCSEmail");
    // The parts are percent-encoded: "@" becomes %40, a space %20 and the line break %0A. The
    // final true argument arrives as html=1.
    EXPECT_EQ(mail["target"].asString(),
              "mailto:cs%40example.com?subject=Help%20me&body=line%20one%0Aline%20two&html=1");
    EXPECT_EQ(quit["action"].asString(), "terminateApp");
}

TEST(DeviceServicesTest, PropertyStoresEachTypeAndAnswersDefaultsForUnsetOrOtherTypes) {
    PeerFolders folders;
    KwGameProperty* p = KwGameProperty::sharedInstance();
    // These reads come before any write, so each one has to hand back the default it was given.
    EXPECT_EQ(p->getInt("SettingOptionBGM", 7), 7);
    EXPECT_TRUE(p->getBool("never", true));
    EXPECT_EQ(p->getString("never", "def"), "def");
    EXPECT_EQ(p->getDouble("never", 2.5), 2.5);

    p->setBool("flag", true);
    // The "=" could be taken for the separator in a properties file, and the last character lies
    // outside the 16-bit range, where Java uses two units. Both must come back byte for byte.
    p->setString("name", "\xEB\xB2\x84\xEB\xB8\x94 = climb \xF0\x9F\x8E\x88");
    p->setInt("SettingOptionBGM", -3);
    p->setDouble("ratio", 0.1);
    EXPECT_TRUE(p->getBool("flag", false));
    EXPECT_EQ(p->getString("name", ""), "\xEB\xB2\x84\xEB\xB8\x94 = climb \xF0\x9F\x8E\x88");
    EXPECT_EQ(p->getInt("SettingOptionBGM", 7), -3);
    // Compared exactly on purpose: 0.1 has no finite binary form, so a store that rounds its text
    // would fail here.
    EXPECT_EQ(p->getDouble("ratio", 0), 0.1);
    // A key holds one type: reading it as another answers the default.
    EXPECT_EQ(p->getInt("flag", 9), 9);
    EXPECT_EQ(p->getString("SettingOptionBGM", "x"), "x");
    p->setString("name", "");
    // An empty string is a stored value, not an unset key, so the default is not used.
    EXPECT_EQ(p->getString("name", "def"), "");

    // Written atomically: the store file and nothing half-written beside it.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folders.data()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"KwGameProperty.properties"});
    EXPECT_EQ(p->applyPrivateKey("k"), "k");
    p->setPrivateKey("pre_");
    EXPECT_EQ(p->applyPrivateKey("k"), "pre_k");
    // The store object is shared by the process, so a prefix left in place would carry over into
    // later tests.
    p->setPrivateKey("");
}

TEST(DeviceServicesTest, PushRegistrationIsRecordedWithAToken) {
    PeerFolders folders;
    KwGamePush* push = KwGamePush::sharedInstance();
    push->registerServiceAtFirstTime();
    push->registerService();
    std::string record = readFile(folders.data() + "/push.properties");
    EXPECT_NE(record.find("registered=true"), std::string::npos) << record;
    size_t token = record.find("token=");
    ASSERT_NE(token, std::string::npos) << record;
    // Takes the whole line from "token=" up to the line break. If the record ends without one, the
    // length becomes huge and substr() stops at the end of the text.
    std::string tokenLine = record.substr(token, record.find('\n', token) - token);
    // "token=" takes 6 characters, so more than 20 means a token of at least 15.
    EXPECT_GT(tokenLine.size(), 20u);

    push->setBadgeNumber(4);
    EXPECT_NE(readFile(folders.data() + "/push.properties").find("badge=4"), std::string::npos);
    push->clearBadgeNumber();
    push->unregisterService();
    push->registerService();  // the token stays the device's
    record = readFile(folders.data() + "/push.properties");
    // clearBadgeNumber() leaves an explicit zero, which also has to survive unregistering and
    // registering again.
    EXPECT_NE(record.find("badge=0"), std::string::npos) << record;
    EXPECT_NE(record.find(tokenLine), std::string::npos) << record;
    push->unregisterService();
    EXPECT_NE(readFile(folders.data() + "/push.properties").find("registered=false"), std::string::npos);
}

TEST(DeviceServicesTest, WebLogWritesOneJsonLinePerEventWithItsPairsInOrder) {
    PeerFolders folders;
    const std::string log = folders.data() + "/weblog.jsonl";
    KwGameWebLog* web = KwGameWebLog::sharedInstance();

    // The pairs end at the first null, whether it stands for a key or a value. Here the value of
    // "b" is null, so "b" is dropped together with the "c" pair after it, and only "a" is written.
    // The closing null is required, as a variadic call cannot know its own length.
    web->log("e", "a", "1", "b", nullptr, "c", "3", nullptr);
    Json::Value first = lastJsonLine(log);
    EXPECT_EQ(first["event"].asString(), "e");
    EXPECT_EQ(first["fields"].getMemberNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(first["fields"]["a"].asString(), "1");
    EXPECT_FALSE(first["time"].asString().empty());

    // The quotes and the Korean letter have to be escaped or encoded so that the line stays one
    // valid JSON object and reads back unchanged.
    web->log("game_result", "user_id", "u1", "fb_user_name", "\xEA\xB9\x80 \"Kim\"", "user_lev", "12",
             "score", "98765", "floor", "7", nullptr);
    web->log("logout", "user_id", "u1", "fb_user_name", "Kim", nullptr);
    std::vector<std::string> lines = bridge_test::readLines(log);
    ASSERT_EQ(lines.size(), 3u);
    Json::Value result;
    ASSERT_TRUE(eng::parseJson(lines[1], result)) << lines[1];
    EXPECT_EQ(result["event"].asString(), "game_result");
    EXPECT_EQ(result["fields"]["fb_user_name"].asString(), "\xEA\xB9\x80 \"Kim\"");
    EXPECT_EQ(result["fields"]["score"].asString(), "98765");
    // The pairs keep the order they were given in.
    size_t at = 0;
    // Searched in the raw line, because the parsed object sorts its members by name and would hide
    // the order. Each search starts where the previous key was found, so a key written too early
    // is not found again.
    for (const char* key : {"\"user_id\"", "\"fb_user_name\"", "\"user_lev\"", "\"score\"", "\"floor\""}) {
        size_t next = lines[1].find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    // Pairs of one event do not leak into the next.
    EXPECT_EQ(lastJsonLine(log)["fields"].getMemberNames().size(), 2u);
}

TEST(DeviceServicesTest, AppLaunchSeesInstalledAppsAndOpensStorePages) {
    PeerFolders folders;
    // An entry may be a package name or a scheme: the first line matches other by its package, the
    // last matches byScheme by its third field. getProperPkgName() answers with whichever entry
    // matched, and with an empty string when none does.
    folders.dir().write("data/installed_apps.txt", "com.other.app\n\nfriendapp\n");
    KwGameAppLaunch* launch = KwGameAppLaunch::sharedInstance();
    KwGameAppLaunch::AppLaunchInfo other{"googlemarket", "com.other.app", "otherapp", "com.other.app"};
    KwGameAppLaunch::AppLaunchInfo byScheme{"googlemarket", "com.friend", "friendapp", "com.friend"};
    KwGameAppLaunch::AppLaunchInfo absent{"googlemarket", "com.absent", "absent", "com.absent"};
    EXPECT_TRUE(launch->isInstalled(other));
    EXPECT_TRUE(launch->isInstalled(byScheme));
    EXPECT_FALSE(launch->isInstalled(absent));
    EXPECT_EQ(launch->getProperPkgName(other), "com.other.app");
    EXPECT_EQ(launch->getProperPkgName(byScheme), "friendapp");
    EXPECT_EQ(launch->getProperPkgName(absent), "");
    EXPECT_TRUE(launch->runApp(other));
    EXPECT_FALSE(launch->runApp(absent));
    EXPECT_TRUE(launch->installApp(absent));

    std::vector<std::string> actions = bridge_test::readLines(folders.data() + "/actions.jsonl");
    // Three calls but two lines: runApp() on the absent application fails and records nothing, so
    // the store page is the second line.
    ASSERT_EQ(actions.size(), 2u);
    Json::Value store;
    ASSERT_TRUE(eng::parseJson(actions[1], store));
    EXPECT_EQ(store["action"].asString(), "installApp");
    EXPECT_EQ(store["target"].asString(), "https://play.google.com/store/apps/details?id=com.absent");
}

}  // namespace

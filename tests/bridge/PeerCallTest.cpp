// How every operation reaches its peer: the failure values when the VM cannot be had, an exception left
// pending by someone else, and a thread the VM has not seen.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "bridge/JniSupport.h"
#include "bridge/SystemMsgBoxHost.h"
#include "bridge/KwGameAppLaunch.h"
#include "bridge/KwGameAudioPlayer.h"
#include "bridge/KwGameBoard.h"
#include "bridge/KwGameContentProxy.h"
#include "bridge/KwGameCoupon.h"
#include "bridge/KwGameIAP.h"
#include "bridge/KwGameIServiceAPI.h"
#include "bridge/KwGameImagePicker.h"
#include "bridge/KwGameKakao.h"
#include "bridge/KwGameKakaoLink.h"
#include "bridge/KwGameLocalPush.h"
#include "bridge/KwGameMediaPlayer.h"
#include "bridge/KwGameMsgBox.h"
#include "bridge/KwGamePatcher.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGamePush.h"
#include "bridge/KwGameUtils.h"
#include "bridge/KwGameWebLog.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

using testing_support::LogCapture;

// One row of the table below: an operation, called by the lambda, and the test of what it gave
// back. The loop runs the lambda once with the VM taken away and then looks at what was logged
// during that call.
struct FailureCase {
    // Compared with the tag of the first line logged, so it must be spelled exactly as the bridge
    // class logs it.
    const char* tag;
    // Appears only in failure messages and need not be a method name: "showBoardPage(3)" and
    // "showBoardPage(6)" tell two overloads apart, and "requestProducts" stands for a call with a
    // longer name.
    const char* name;
    // True when the result is the failure value. An operation that returns nothing is written as
    // "call, true": the comma runs the call, drops its lack of a result and yields true, so such a
    // row checks only that the call comes back and logs the reason.
    std::function<bool()> answersFailureValue;
};

// Without a VM every operation answers its fixed failure value and says why under its class's tag.
TEST(PeerCallTest, EveryOperationAnswersItsFailureValueWithoutAVm) {
    // The instances and arguments are gathered while the VM is still set. The lambdas capture
    // these locals by reference and run further down in this same function, so the locals must
    // stay in scope until the loop is over.
    KwGameUtils* u = KwGameUtils::sharedInstance();
    // The property rows pass a default that differs from the failure value, so the two cannot be
    // confused: getInt is given 7 and must answer -1, getBool is given true and must answer false,
    // and getString is given "def" and must answer an empty string.
    KwGameProperty* p = KwGameProperty::sharedInstance();
    KwGamePush* push = KwGamePush::sharedInstance();
    KwGameWebLog* web = KwGameWebLog::sharedInstance();
    KwGameAppLaunch* launch = KwGameAppLaunch::sharedInstance();
    KwGameContentProxy* proxy = KwGameContentProxy::sharedInstance();
    KwGamePatcher* patcher = KwGamePatcher::sharedInstance();
    KwGameAppLaunch::AppLaunchInfo info{"googlemarket", "com.other.app", "otherapp", "1"};
    KwGameIAP* iap = KwGameIAP::sharedInstance();
    KwGameIAPItem novm;
    novm.productId = "novm_product";
    // The product is registered before the VM goes away, so the false from purchaseItem cannot be
    // put down to a product id that nobody had added.
    iap->addProductInfo(novm);
    KwGameKakao* kakao = KwGameKakao::sharedInstance();
    KwGameKakaoLink* link = KwGameKakaoLink::sharedInstance();
    // The row for openAppLinkWithMsgBox passes the address of this object, so it has to outlive
    // the loop as well.
    KwGameKakaoLinkMsgBox linkBox{"t", "m", "ok", "no"};
    KwGameIServiceAPI* api = KwGameIServiceAPI::sharedInstance();
    KwGameLocalPush* local = KwGameLocalPush::sharedInstance();
    KwGameLocalPushItem localItem{"id", "title", "message", 60};
    KwGameMsgBox* box = KwGameMsgBox::sharedInstance();
    KwGameCoupon* coupon = KwGameCoupon::sharedInstance();
    KwGameBoard* board = KwGameBoard::sharedInstance();
    KwGameImagePicker* picker = KwGameImagePicker::sharedInstance();
    KwGameMediaPlayer* movie = KwGameMediaPlayer::sharedInstance();
    // For the two play times of this player the failure value is -1, since 0 is an ordinary
    // answer: a player that has been released gives 0 for both.
    KwGameAudioPlayer* audio = KwGameAudioPlayer::sharedInstance();
    // Building the table runs nothing; the calls happen in the loop. The failure value follows the
    // type and the operation: an empty string, 0, false, or -1 where 0 could be a real answer. A
    // new bridge operation needs a row of its own here, because nothing else in this test would
    // notice that it is absent.
    const FailureCase cases[] = {
        {"KwGameUtils", "getLocalTimeWithDelta", [&] { return u->getLocalTimeWithDelta(0).empty(); }},
        {"KwGameUtils", "getTimeWithDelta", [&] { return u->getTimeWithDelta("20240101000000", 5).empty(); }},
        {"KwGameUtils", "convertTimeFrom1970Time", [&] { return u->convertTimeFrom1970Time(1e9).empty(); }},
        {"KwGameUtils", "getElapsedTimeInSec", [&] { return u->getElapsedTimeInSec("a", "b") == 0; }},
        {"KwGameUtils", "timeFrom1970", [&] { return u->timeFrom1970() == 0.0; }},
        {"KwGameUtils", "getFreeSpace", [&] { return u->getFreeSpace() == 0; }},
        {"KwGameUtils", "checkFreeSpace", [&] { return !u->checkFreeSpace(1); }},
        {"KwGameUtils", "getNetworkState", [&] { return u->getNetworkState() == 0; }},
        {"KwGameUtils", "terminateApp", [&] { return u->terminateApp(), true; }},
        {"KwGameUtils", "getAppVersion", [&] { return u->getAppVersion().empty(); }},
        {"KwGameUtils", "sendCSEmail", [&] { return !u->sendCSEmail("a", "b", "c", true); }},
        {"KwGameUtils", "getDevice", [&] { return u->getDevice().empty(); }},
        {"KwGameUtils", "getOSVersion", [&] { return u->getOSVersion().empty(); }},
        {"KwGameUtils", "openWebPage", [&] { return u->openWebPage("https://example.com"), true; }},
        {"KwGameProperty", "setBool", [&] { return p->setBool("k", true), true; }},
        {"KwGameProperty", "setString", [&] { return p->setString("k", "v"), true; }},
        {"KwGameProperty", "setInt", [&] { return p->setInt("k", 1), true; }},
        {"KwGameProperty", "setDouble", [&] { return p->setDouble("k", 1.5), true; }},
        {"KwGameProperty", "getBool", [&] { return p->getBool("k", true) == false; }},
        {"KwGameProperty", "getString", [&] { return p->getString("k", "def").empty(); }},
        {"KwGameProperty", "getInt", [&] { return p->getInt("k", 7) == -1; }},
        {"KwGameProperty", "getDouble", [&] { return p->getDouble("k", 2.5) == -1.0; }},
        {"KwGamePush", "setBadgeNumber", [&] { return push->setBadgeNumber(3), true; }},
        {"KwGamePush", "registerService", [&] { return push->registerService(), true; }},
        {"KwGamePush", "unregisterService", [&] { return push->unregisterService(), true; }},
        {"KwGameWebLog", "log", [&] { return web->log("e", "a", "1", nullptr), true; }},
        {"KwGameAppLaunch", "isInstalled", [&] { return !launch->isInstalled(info); }},
        {"KwGameAppLaunch", "runApp", [&] { return !launch->runApp(info); }},
        {"KwGameAppLaunch", "installApp", [&] { return !launch->installApp(info); }},
        {"KwGameAppLaunch", "getProperPkgName", [&] { return launch->getProperPkgName(info).empty(); }},
        {"KwGameContentProxy", "download",
         [&] { return !proxy->download("http://127.0.0.1/a.png", "", false); }},
        {"KwGameContentProxy", "cancelDownload",
         [&] { return !proxy->cancelDownload("http://127.0.0.1/a"); }},
        {"KwGameContentProxy", "deleteFile", [&] { return !proxy->deleteFile("http://127.0.0.1/a"); }},
        {"KwGameContentProxy", "cancelAllDownloads", [&] { return !proxy->cancelAllDownloads(); }},
        {"KwGameContentProxy", "getFilePathFromUrl",
         [&] { return proxy->getFilePathFromUrl("http://x/a").empty(); }},
        {"KwGameContentProxy", "getContentSize", [&] { return proxy->getContentSize("http://x/a") == 0; }},
        {"KwGameContentProxy", "getDownloadedSize",
         [&] { return proxy->getDownloadedSize("http://x/a") == 0; }},
        {"KwGamePatcher", "initPatcher", [&] { return patcher->initPatcher("cms", "app", "fs"), true; }},
        {"KwGamePatcher", "isPatchFileExist", [&] { return !patcher->isPatchFileExist("a.txt"); }},
        {"KwGamePatcher", "getPatchFilePath", [&] { return patcher->getPatchFilePath("a.txt").empty(); }},
        {"KwGamePatcher", "getListConfig", [&] { return patcher->getListConfig().empty(); }},
        {"KwGamePatcher", "showEvents", [&] { return patcher->showEvents(), true; }},
        {"KwGamePatcher", "getTextDataFromUrl",
         [&] { return patcher->getTextDataFromUrl("http://x/").empty(); }},
        {"KwGamePatcher", "calcMD5", [&] { return patcher->calcMD5("a.txt").empty(); }},
        {"KwGameIAP", "requestProducts", [&] { return iap->requestToRefreshProductInfoForAndroid(), true; }},
        {"KwGameIAP", "purchaseItem", [&] { return !iap->purchaseItem("novm_product", true); }},
        {"KwGameIAP", "restoreNonConsumableItems", [&] { return iap->restoreNonConsumableItems(), true; }},
        {"KwGameIAP", "consumePurchase", [&] { return !iap->consumePurchase("order"); }},
        {"KwGameIAP", "getExtraData", [&] { return bridge::adoptCString(KwIAPGetExtraData()).empty(); }},
        {"KwGameKakao", "init", [&] { return kakao->init("a", "b", "c"), true; }},
        {"KwGameKakao", "initCompleted", [&] { return kakao->initCompleted(), true; }},
        {"KwGameKakao", "isAvailableKakao", [&] { return !kakao->isAvailableKakao(); }},
        {"KwGameKakao", "isLoggedIn", [&] { return !kakao->isLoggedIn(); }},
        {"KwGameKakao", "request", [&] { return kakao->request(1, "body"), true; }},
        {"KwGameKakao", "getInfo", [&] { return kakao->getInfo(3).empty(); }},
        {"KwGameKakao", "getHeartInfo",
         [&] {
             // The struct is fetched once and its four fields are tested together, so a single
             // field left unset is enough to fail the row.
             KwGameKakaoHeartInfo h = kakao->getHeartInfo();
             return h.maxHeart == 0 && h.currHeart == 0 && h.serverTime == 0 && h.heartRegenLeftTime == 0;
         }},
        {"KwGameKakao", "getCurrTime", [&] { return kakao->getCurrTime() == 0.0; }},
        {"KwGameKakao", "getAccToken", [&] { return kakao->getAccToken().empty(); }},
        {"KwGameKakao", "getSdkVer", [&] { return kakao->getSdkVer().empty(); }},
        {"KwGameKakao", "getExcuteUri", [&] { return kakao->getExcuteUri().empty(); }},
        {"KwGameKakaoLink", "clearMetaDatas", [&] { return link->clearMetaDatas(), true; }},
        {"KwGameKakaoLink", "addMetaData", [&] { return link->addMetaData("a", "b", "c", "d"), true; }},
        {"KwGameKakaoLink", "openAppLink", [&] { return link->openAppLink("a", "b", "c", "d"), true; }},
        {"KwGameKakaoLink", "openAppLinkWithMsgBox",
         [&] { return link->openAppLinkWithMsgBox("a", "b", "c", "d", &linkBox), true; }},
        {"KwGameKakaoLink", "isInstalled", [&] { return !link->isInstalled(); }},
        {"KwGameKakaoLink", "getAppLaunchData", [&] { return link->getAppLaunchData().empty(); }},
        {"KwGameKakaoLink", "clearAppLaunchData", [&] { return link->clearAppLaunchData(), true; }},
        {"KwGameKakaoLink", "isStoryInstalled", [&] { return !link->isStoryInstalled(); }},
        {"KwGameKakaoLink", "setStoryUrlInfo", [&] { return link->setStoryUrlInfo("a", "b", "c", "d"), true; }},
        {"KwGameKakaoLink", "openStoryLink", [&] { return link->openStoryLink("a", "b"), true; }},
        {"KwGameIServiceAPI", "isLoggedIn", [&] { return !api->isLoggedIn(); }},
        {"KwGameIServiceAPI", "playerLogout", [&] { return api->playerLogout(), true; }},
        {"KwGameIServiceAPI", "playerRegisterToKakao",
         [&] { return api->playerRegisterToKakao("a", "b", "c", "d", "e"), true; }},
        {"KwGameIServiceAPI", "playerRegisterToRealm", [&] { return api->playerRegisterToRealm("r"), true; }},
        {"KwGameIServiceAPI", "playerRegisterToFacebook",
         [&] { return api->playerRegisterToFacebook("a", "b", "c", "d"), true; }},
        {"KwGameIServiceAPI", "playerGetLocalMetaByKey", [&] { return api->playerGetLocalMetaByKey("k").empty(); }},
        {"KwGameIServiceAPI", "clearLocalMeta", [&] { return api->clearLocalMeta(), true; }},
        {"KwGameIServiceAPI", "playerGetMetaByKey", [&] { return api->playerGetMetaByKey("k"), true; }},
        {"KwGameIServiceAPI", "playerSetMetaByKey", [&] { return api->playerSetMetaByKey("k", "v"), true; }},
        {"KwGameIServiceAPI", "playerSetMetaExtensionByKey",
         [&] { return api->playerSetMetaExtensionByKey("k", "b", "c", nullptr, "e"), true; }},
        {"KwGameIServiceAPI", "playerClearMetaByKey", [&] { return api->playerClearMetaByKey("k", "b"), true; }},
        {"KwGameIServiceAPI", "playerGetMetaByKakaoId",
         [&] { return api->playerGetMetaByKakaoId("a", "b", "k", "d"), true; }},
        {"KwGameIServiceAPI", "playerGetMetaByFacebookId",
         [&] { return api->playerGetMetaByFacebookId("a", "b", "k", "d"), true; }},
        {"KwGameIServiceAPI", "sendPaymentToKakao",
         [&] { return api->sendPaymentToKakao("a", "b", "c", "d", "e", "f", "g"), true; }},
        {"KwGameIServiceAPI", "counter", [&] { return api->counter("n", true), true; }},
        {"KwGameIServiceAPI", "eventList", [&] { return api->eventList(true), true; }},
        {"KwGameIServiceAPI", "eventApply", [&] { return api->eventApply(1), true; }},
        {"KwGameLocalPush", "addLocalPush", [&] { return local->addLocalPush(localItem), true; }},
        {"KwGameLocalPush", "removeLocalPush", [&] { return local->removeLocalPush("id"), true; }},
        {"KwGameLocalPush", "removeAllLocalPushes", [&] { return local->removeAllLocalPushes(), true; }},
        {"KwGameMsgBox", "show", [&] { return box->show(nullptr, 1, "t", "m", "OK", nullptr), true; }},
        {"KwGameMsgBox", "showInputBox", [&] { return box->showInputBox(nullptr, 1, "t", "m", "OK", nullptr), true; }},
        {"KwGameMsgBox", "answer", [&] { return !bridge::answerSystemMsgBox(1, 0); }},
        {"KwGameCoupon", "showRegisterPage", [&] { return coupon->showRegisterPage("u", "a", nullptr), true; }},
        {"KwGameCoupon", "close", [&] { return coupon->close(), true; }},
        {"KwGameBoard", "showBoardPage(6)", [&] { return board->showBoardPage("a", "b", "c", "d", "e", "f"), true; }},
        {"KwGameBoard", "showBoardPage(3)", [&] { return board->showBoardPage("a", "b", "c"), true; }},
        {"KwGameBoard", "close", [&] { return board->close(), true; }},
        {"KwGameImagePicker", "pickImageToFile", [&] { return picker->pickImageToFile(nullptr, "p.png", 64), true; }},
        {"KwGameMediaPlayer", "initPlayer", [&] { return movie->initPlayer(true), true; }},
        {"KwGameMediaPlayer", "releasePlayer", [&] { return movie->releasePlayer(), true; }},
        {"KwGameMediaPlayer", "playMovie", [&] { return movie->playMovie("m.mp4", true), true; }},
        {"KwGameAudioPlayer", "playAudio", [&] { return audio->playAudio("s.ogg", true), true; }},
        {"KwGameAudioPlayer", "release", [&] { return audio->release(), true; }},
        {"KwGameAudioPlayer", "pause", [&] { return audio->pause(), true; }},
        {"KwGameAudioPlayer", "resume", [&] { return audio->resume(), true; }},
        {"KwGameAudioPlayer", "getTotalPlayTime", [&] { return audio->getTotalPlayTime() == -1.0; }},
        {"KwGameAudioPlayer", "getCurrentPlayTime", [&] { return audio->getCurrentPlayTime() == -1.0; }},
        {"KwGameAudioPlayer", "setVolume", [&] { return audio->setVolume(0.5f), true; }},
    };
    // The pointer is kept here because, once the bridge has been given null, javaVM() can no
    // longer supply it for putting things back. The check comes first, so that the test does not
    // go on to save and restore a null.
    JavaVM* vm = bridge::javaVM();
    ASSERT_NE(vm, nullptr);
    // From here until the VM is put back, each bridge call in the process takes the failure path,
    // not just those in the table. Anything that needs a working bridge has to come before this
    // line or after the restore.
    bridge::setJavaVM(nullptr);
    for (const FailureCase& c : cases) {
        // A new capture for each row, so a line logged by one operation cannot satisfy the check
        // of the next.
        LogCapture log;
        EXPECT_TRUE(c.answersFailureValue()) << c.tag << "::" << c.name;
        std::vector<LogCapture::Line> lines = log.lines();
        // An ASSERT and not an EXPECT, because lines[0] is read right after it and an empty vector
        // has no first element.
        ASSERT_FALSE(lines.empty()) << c.tag << "::" << c.name;
        // Only the first line is pinned down: the missing VM has to be reported before anything
        // else the operation may log, and at debug level. Further lines do not fail the row.
        EXPECT_EQ(lines[0].level, eng::LogLevel::Debug);
        EXPECT_EQ(lines[0].tag, c.tag) << c.name;
        EXPECT_EQ(lines[0].message, "Java VM is not available") << c.tag << "::" << c.name;
    }
    // The VM is shared by the whole test program, so later tests depend on its return. The call
    // after this one proves that the bridge works again: getAppVersion gave an empty string in its
    // table row and must now give a real one.
    bridge::setJavaVM(vm);
    EXPECT_FALSE(KwGameUtils::sharedInstance()->getAppVersion().empty());
}

// Stands for foreign native code that threw and did not clean up. ThrowNew only marks the
// exception as pending on this thread and returns, so the test runs on with it. JNI forbids most
// calls in that state, so the bridge has to clear it before it looks up or calls anything of its
// own.
TEST(PeerCallTest, AnExceptionLeftPendingBeforeACallIsDescribedAndCleared) {
    JNIEnv* env = bridge_test::env();
    jclass error = env->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    env->ThrowNew(error, "left over");
    // DeleteLocalRef is one of the few JNI functions that may be called while an exception is
    // pending.
    env->DeleteLocalRef(error);
    // The capture starts after the throw, so the text counted below was logged during the bridge
    // call and not while the exception was being set up.
    LogCapture log;
    // The leftover exception does not belong to this call, so it must not turn the result into the
    // failure value, which would be an empty string.
    EXPECT_FALSE(KwGameUtils::sharedInstance()->getAppVersion().empty());
    EXPECT_FALSE(env->ExceptionCheck());
    // Exactly one description is expected, made of the class name, a colon and the message. Two
    // would mean that the same exception had been reported again after it was cleared. The joined
    // log is printed if the count is wrong.
    EXPECT_EQ(log.count("java.lang.IllegalStateException: left over"), 1u) << log.joined();
}

TEST(PeerCallTest, AThreadTheVmDoesNotKnowIsAttachedOnItsFirstCallAndStaysAttached) {
    std::string version;
    // Both flags start at the opposite of what is expected at the end, so a worker that never set
    // them would fail the test instead of passing by chance.
    bool attachedBefore = true, attachedAfter = false;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // GetEnv only asks: for a thread the VM does not know it returns JNI_EDETACHED and
        // attaches nothing, so the question does not disturb what is being tested. A JNIEnv
        // belongs to one thread, which is why the worker asks for its own and does not borrow the
        // main thread's.
        attachedBefore = bridge::javaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
        // The worker does nothing to prepare for this call. The bridge has to notice that the
        // thread is unknown and attach it before it can reach the peer.
        version = KwGameUtils::sharedInstance()->getAppVersion();
        // Asked again after the call has returned: JNI_OK now means that the attachment outlasts
        // the call, so later calls from the same thread need not attach again.
        attachedAfter = bridge::javaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
        // The bridge never detaches; the test does, so that the VM can shut down after it.
        bridge::javaVM()->DetachCurrentThread();
    });
    // The worker writes the string and both flags through references without a lock. Joining first
    // makes those writes visible here and keeps the locals alive for as long as the thread uses
    // them.
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(attachedAfter);
    // The main thread asks the same question, so the attached worker must have received the real
    // version and not the empty failure value.
    EXPECT_EQ(version, KwGameUtils::sharedInstance()->getAppVersion());
}

TEST(PeerCallTest, ResultsAreFreshCStringsOwnedByTheCaller) {
    // Both results are held at the same time on purpose. If the first were freed before the second
    // call, the allocator could hand out the same address again and the comparison of pointers
    // would prove nothing.
    char* a = KwGUGetAppVersion();
    char* b = KwGUGetAppVersion();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // EXPECT_NE compares the addresses and EXPECT_STREQ the characters: equal text in two separate
    // blocks, so freeing or changing one leaves the other intact.
    EXPECT_NE(a, b);
    EXPECT_STREQ(a, b);
    // The caller releases the strings with free, so the bridge must allocate them with malloc or a
    // relative such as strdup; memory from new[] must not be passed to free.
    free(a);
    free(b);
    // With the VM present, a key that was never set gives the caller's default, unlike the empty
    // string of the failure path. The result has to be a copy of that default: it is freed below,
    // and freeing the literal passed in would be undefined.
    char* none = KwGPGetString("never-set-here", "fallback");
    EXPECT_STREQ(none, "fallback");
    free(none);
}

}  // namespace

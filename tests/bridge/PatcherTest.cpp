// The content patcher against the desktop peer: the reports of a patch pass, their order and thread,
// the percentage, and reports without a handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bridge/JniSupport.h"
#include "bridge/KwGamePatcher.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

namespace fs = std::filesystem;
using bridge_test::PeerFolders;
using testing_support::readFile;

// Keeps every callback in one list so that a test can compare the whole course of a pass, with the
// percentages in a list of their own, one for each "status" entry.
class RecordingPatcherHandler : public KwGamePatcherHandler {
  public:
    // A non-empty answer tells the patcher to leave the file out. A null name is noted as "(null)"
    // but looked up as the empty string, so it is skipped only if the set holds that.
    std::string onKwPatcherCheckToBeUpdatedFile(const char* file) override {
        note("check " + std::string(file ? file : "(null)"));
        return skip.count(file ? file : "") ? "skip" : "";
    }
    void onKwPatcherEventPopupClosed(bool shown) override { note(shown ? "popup shown" : "popup none"); }
    void onKwPatcherPatchComplete() override {
        note("complete");
        // Set after the note, so whoever waits for the flag finds "complete" already in the list.
        complete = true;
    }
    void onKwPatcherDownloadStatus(float percent) override {
        note("status");
        percents.push_back(percent);
    }
    void onKwPatcherFirstTimeAppInstall() override { note("first install"); }

    // All callbacks pass through here, so a single one on another thread sets the flag, and
    // nothing sets it back, not even clearing the events.
    void note(const std::string& what) {
        events.push_back(what);
        if (std::this_thread::get_id() != bridge_test::mainThread()) offMainThread = true;
    }

    std::vector<std::string> events;
    std::vector<float> percents;
    std::set<std::string> skip;
    bool complete = false;
    bool offMainThread = false;
};

/// Registers the handler for one test and clears it after.
class PatcherTest : public ::testing::Test {
  protected:
    // The fixture's members exist before SetUp and are destroyed after TearDown, so the shared
    // patcher holds this pointer only while the handler is alive.
    void SetUp() override { KwGamePatcher::sharedInstance()->setHandlerImpl(&handler); }
    void TearDown() override { KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr); }

    // Lowers the flag first, or a second pass would seem finished at once. The events of earlier
    // passes stay; a test that wants only the new ones clears them itself. Returns false if the
    // completion does not come in time.
    bool runPass() {
        handler.complete = false;
        KwGamePatcher::sharedInstance()->initPatcher("kw/bubbleclimb/android/google", "com.bubbleclimb",
                                                     "fs");
        return bridge_test::drainUntil([&] { return handler.complete; });
    }

    PeerFolders folders;
    RecordingPatcherHandler handler;
};

TEST(PatcherPercentTest, IsDoneOverTotalTimesHundredAndExactlyHundredForNothingToDo) {
    // A total of 0 gives 100 whatever was done, which avoids dividing by zero, and nothing caps
    // the result: 300 of 200 is 150.
    struct Case {
        int done, total;
        float percent;
    } cases[] = {{50, 200, 25.0f}, {0, 0, 100.0f},     {7, 0, 100.0f},
                 {0, 10, 0.0f},    {300, 200, 150.0f}, {1, 3, 100.0f / 3}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(KwGamePatcher::downloadPercent(c.done, c.total), c.percent)
            << c.done << "/" << c.total;
}

TEST_F(PatcherTest, APassAsksAboutEachFileCopiesItWithProgressAndThenCompletes) {
    // The sizes set the percentages: of 400 bytes in all, 0, then 300, then 400 are done, which
    // gives 0, 75 and 100.
    folders.dir().write("source/b.txt", std::string(300, 'b'));
    folders.dir().write("source/ui/a.txt", std::string(100, 'a'));
    ASSERT_TRUE(runPass());

    // Both questions come before the first status, because the answers decide which files count
    // towards the total.
    const std::vector<std::string> expected = {"first install", "check b.txt", "check ui/a.txt", "status",
                                               "status",        "status",      "complete"};
    EXPECT_EQ(handler.events, expected);
    EXPECT_EQ(handler.percents, (std::vector<float>{0.0f, 75.0f, 100.0f}));
    EXPECT_FALSE(handler.offMainThread);
    EXPECT_EQ(readFile(folders.patch() + "/b.txt"), std::string(300, 'b'));
    EXPECT_EQ(readFile(folders.patch() + "/ui/a.txt"), std::string(100, 'a'));
    KwGamePatcher* patcher = KwGamePatcher::sharedInstance();
    EXPECT_TRUE(patcher->isPatchFileExist("ui/a.txt"));
    // A name that climbs out of the patch folder is answered false, even though b.txt itself has
    // been patched.
    EXPECT_FALSE(patcher->isPatchFileExist("../source/b.txt"));
    EXPECT_EQ(patcher->getPatchFilePath("b.txt"),
              fs::path(folders.patch() + "/b.txt").lexically_normal().string());
    // An MD5 digest has 128 bits, which is 32 hex digits.
    EXPECT_EQ(patcher->calcMD5("b.txt").size(), 32u);
    // This is a search in plain text, so the list must have this order and no spaces.
    EXPECT_NE(patcher->getListConfig().find("\"files\":[\"b.txt\",\"ui/a.txt\"]"), std::string::npos);
    // Nothing half-copied is left beside the patched files.
    for (const auto& e : fs::recursive_directory_iterator(folders.patch()))
        EXPECT_EQ(e.path().filename().string().rfind(".", 0), std::string::npos) << e.path();

    // A second pass finds nothing newer: only the completion.
    handler.events.clear();
    ASSERT_TRUE(runPass());
    EXPECT_EQ(handler.events, std::vector<std::string>{"complete"});
}

TEST_F(PatcherTest, AFileTheHandlerSkipsIsNotCopied) {
    folders.dir().write("source/keep.txt", "keep");
    folders.dir().write("source/skip.txt", "skip");
    handler.skip = {"skip.txt"};
    ASSERT_TRUE(runPass());
    EXPECT_TRUE(fs::exists(folders.patch() + "/keep.txt"));
    EXPECT_FALSE(fs::exists(folders.patch() + "/skip.txt"));
    // Skipped bytes must not hold the figure down: both files have 4 bytes, and counting the
    // skipped one in the total alone would end at 50.
    EXPECT_FLOAT_EQ(handler.percents.back(), 100.0f);
}

TEST_F(PatcherTest, EventsReportWhetherAPopupWasShown) {
    KwGamePatcher::sharedInstance()->showEvents();
    // The first answer has to arrive before event.txt is written, or that call might already find
    // the file and report a popup.
    ASSERT_TRUE(bridge_test::drainUntil([&] { return !handler.events.empty(); }));
    folders.dir().write("source/event.txt", "a sale this week");
    KwGamePatcher::sharedInstance()->showEvents();
    ASSERT_TRUE(bridge_test::drainUntil([&] { return handler.events.size() == 2; }));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"popup none", "popup shown"}));
}

TEST_F(PatcherTest, AClearedHandlerHearsNothingAndThePassStillPatches) {
    folders.dir().write("source/c.txt", "c");
    KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    KwGamePatcher::sharedInstance()->initPatcher("cms", "app", "fs");
    // runPass would wait for a completion that a cleared handler never hears, so the copied file
    // serves as the sign of progress.
    ASSERT_TRUE(bridge_test::drainUntil([&] { return fs::exists(folders.patch() + "/c.txt"); }));
    // Let the completion come through too.
    bridge_test::drainUntil([] { return false; }, 300);
    EXPECT_TRUE(handler.events.empty());
}

// Called the way the peer calls it: the native method of the Java class, through the VM.
TEST_F(PatcherTest, TheUpdateCheckAnswersAnEmptyJavaStringWithoutAHandler) {
    JNIEnv* env = bridge_test::env();
    jclass cls = env->FindClass(bridge::peerClassPath("KwGamePatcher").c_str());
    ASSERT_NE(cls, nullptr);
    jmethodID check =
        env->GetStaticMethodID(cls, "onCheckToBeUpdatedFile", "(Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(check, nullptr);
    // Calls the static Java method and frees both local references each time. A null answer from
    // Java becomes "(null)", so an expected "" proves that a real, empty string came back.
    auto ask = [&](const char* file) {
        jstring name = file ? env->NewStringUTF(file) : nullptr;
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(cls, check, name));
        EXPECT_FALSE(env->ExceptionCheck());
        std::string text = answer ? bridge::toStdString(env, answer) : "(null)";
        if (answer) env->DeleteLocalRef(answer);
        if (name) env->DeleteLocalRef(name);
        return text;
    };
    handler.skip = {"x.txt"};
    EXPECT_EQ(ask("x.txt"), "skip");
    EXPECT_EQ(ask(nullptr), "");
    EXPECT_EQ(handler.events, (std::vector<std::string>{"check x.txt", "check (null)"}));
    // With the handler gone, x.txt is still in the skip set but can no longer be answered with
    // "skip".
    KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    EXPECT_EQ(ask("x.txt"), "");
    env->DeleteLocalRef(cls);
}

TEST(JniOnLoadTest, AnswersJni14AndKeepsTheVm) {
    JavaVM* vm = bridge_test::vm();
    // 65540 is 0x10004, the number of JNI version 1.4: major 1 in the upper 16 bits and minor 4 in
    // the lower.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), 65540);
    EXPECT_EQ(bridge::javaVM(), vm);
}

}  // namespace

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/store/UserDefaults.h"
#include "tests/support/TestSupport.h"

using eng::UserDefaults;
using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

struct UserDefaultsTest : ::testing::Test {
    // Must stay above `store`, whose initial value is made from it; members are initialised in the
    // order they are declared.
    TempDir dir;
    std::string store = dir.file("UserDefault.json");
};

}  // namespace

TEST_F(UserDefaultsTest, ValuesOfEveryTypeSurviveARestart) {
    {
        // Destroyed at the end of the block, so the values below can come only from the file.
        UserDefaults d(store);
        // Non-ASCII bytes, quotes and a newline: the last two must be escaped in JSON, and all
        // must come back byte for byte.
        EXPECT_TRUE(d.setStringForKey("name", "\xea\xb9\x80 \"quoted\"\n"));
        EXPECT_TRUE(d.setStringForKey("empty", ""));
        EXPECT_TRUE(d.setBoolForKey("music", true));
        EXPECT_TRUE(d.setBoolForKey("sound", false));
        EXPECT_TRUE(d.setIntegerForKey("min", INT_MIN));
        EXPECT_TRUE(d.setIntegerForKey("max", INT_MAX));
        EXPECT_TRUE(d.setDoubleForKey("tenth", 0.1));
        EXPECT_TRUE(d.setDoubleForKey("whole", 2.0));
        EXPECT_TRUE(d.setStringForKey("gone", "x"));
        EXPECT_TRUE(d.removeKey("gone"));
        // An integer written over an equal double must become an integer on disk too.
        EXPECT_TRUE(d.setDoubleForKey("retyped", 3.0));
        EXPECT_TRUE(d.setIntegerForKey("retyped", 3));
    }
    UserDefaults d(store);
    EXPECT_EQ(d.getStringForKey("name", "?"), "\xea\xb9\x80 \"quoted\"\n");
    EXPECT_EQ(d.getStringForKey("empty", "?"), "");
    EXPECT_TRUE(d.getBoolForKey("music", false));
    EXPECT_FALSE(d.getBoolForKey("sound", true));
    EXPECT_EQ(d.getIntegerForKey("min", 0), INT_MIN);
    EXPECT_EQ(d.getIntegerForKey("max", 0), INT_MAX);
    // Compared exactly, so the file must hold enough digits to give back the same double.
    EXPECT_EQ(d.getDoubleForKey("tenth", 0), 0.1);
    EXPECT_EQ(d.getDoubleForKey("whole", 0), 2.0);
    // An integer read answers the default for a stored double, even a whole one, so 3 instead of
    // -1 proves that the type on disk changed.
    EXPECT_EQ(d.getIntegerForKey("retyped", -1), 3);
    EXPECT_FALSE(d.hasKey("gone"));
    // A stored empty string is a value, not an absent key; the read above also gave "" and not the
    // default.
    EXPECT_TRUE(d.hasKey("empty"));
    EXPECT_FALSE(fs::exists(store + ".tmp"));
}

TEST_F(UserDefaultsTest, AbsentKeysAndOtherTypesAnswerTheDefault) {
    dir.write(
        "UserDefault.json",
        R"({"s": "7", "b": true, "i": 7, "d": 2.5, "whole": 2.0, "big": 5000000000, "arr": [1], "nul": null})");
    UserDefaults d(store);
    enum Getter { Str, Bool, Int, Dbl };
    // Types are not converted, with one exception: an integer can be read as a double. `whole` is
    // 2.0 and so is no integer, and `big` is 5000000000, above the 2147483647 a 32-bit int can
    // hold.
    struct Case {
        const char* key;
        Getter getter;
        bool answersDefault;
    } cases[] = {
        {"missing", Str, true}, {"missing", Bool, true}, {"missing", Int, true}, {"missing", Dbl, true},
        {"s", Str, false},      {"s", Bool, true},       {"s", Int, true},       {"s", Dbl, true},
        {"b", Str, true},       {"b", Bool, false},      {"b", Int, true},       {"b", Dbl, true},
        {"i", Str, true},       {"i", Bool, true},       {"i", Int, false},      {"i", Dbl, false},
        {"d", Str, true},       {"d", Bool, true},       {"d", Int, true},       {"d", Dbl, false},
        {"whole", Int, true},   {"big", Int, true},      {"arr", Str, true},     {"nul", Int, true},
    };
    for (const Case& c : cases) {
        bool gotDefault = false;
        switch (c.getter) {
            case Str:
                gotDefault = d.getStringForKey(c.key, "def") == "def";
                break;
            // One call cannot tell, because a bool has no spare value to mark the default. A
            // stored true answers true to both calls and a stored false answers false to both, so
            // either one makes the test below false.
            case Bool:
                // Both defaults must come back, or a stored value was read.
                gotDefault = d.getBoolForKey(c.key, true) && !d.getBoolForKey(c.key, false);
                break;
            case Int:
                // The marker value must not occur in the file, or a real read would look like the
                // default.
                gotDefault = d.getIntegerForKey(c.key, -99) == -99;
                break;
            case Dbl:
                gotDefault = d.getDoubleForKey(c.key, -99.5) == -99.5;
                break;
        }
        EXPECT_EQ(gotDefault, c.answersDefault) << c.key << " getter " << c.getter;
    }
    EXPECT_EQ(d.getStringForKey("s", ""), "7");
    EXPECT_EQ(d.getIntegerForKey("i", 0), 7);
    EXPECT_EQ(d.getDoubleForKey("i", 0), 7.0);
    EXPECT_EQ(d.getDoubleForKey("d", 0), 2.5);
}

TEST_F(UserDefaultsTest, AFailedWriteAtAnyStepKeepsThePreviousStore) {
    using Step = UserDefaults::WriteStep;
    // `name` is the word the warning must contain, so the log tells which step failed.
    struct Case {
        Step step;
        const char* name;
    } cases[] = {
        {Step::Open, "open"}, {Step::Write, "write"}, {Step::Sync, "fsync"}, {Step::Rename, "rename"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file the previous case left, so the seed is written to an empty place.
        fs::remove(store);
        {
            UserDefaults seed(store);
            ASSERT_TRUE(seed.setStringForKey("k", "old"));
        }
        const std::string before = readFile(store);

        UserDefaults d(store);
        // The hook is asked before the steps of a save, and false makes that step fail. It is set
        // after the seed, so only the save under test is hit.
        d.setWriteHookForTesting([&](Step s) { return s != c.step; });
        LogCapture log;
        EXPECT_FALSE(d.setStringForKey("k", "new"));
        EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 1u) << log.joined();
        EXPECT_EQ(log.count(c.name), 1u) << log.joined();
        EXPECT_EQ(d.getStringForKey("k", ""), "new");  // memory keeps it
        // The file is unchanged byte for byte whichever step fails: the new text goes to a
        // temporary file, and only the rename puts it in place.
        EXPECT_EQ(readFile(store), before);
        EXPECT_FALSE(fs::exists(store + ".tmp"));
        // A separate object reads the disk, which still has the old value while `d` answers the
        // new one.
        EXPECT_EQ(UserDefaults(store).getStringForKey("k", ""), "old");

        // Once the fault is gone the next flush saves what memory holds.
        d.setWriteHookForTesting(nullptr);
        // Nothing is set again here, so the store must remember that its last save failed and
        // still has something to write.
        EXPECT_TRUE(d.flush());
        EXPECT_EQ(UserDefaults(store).getStringForKey("k", ""), "new");
    }
}

// The player is told on the main thread, once per run of failures, not at every refused save.
TEST_F(UserDefaultsTest, TheSaveFailureListenerHearsTheFirstFailureAfterASuccessOnTheMainThread) {
    std::vector<std::string> told;
    UserDefaults::setSaveFailureListener(
        [&](const std::string& file, const std::string& why) { told.push_back(file + " " + why); });
    UserDefaults d(store);
    d.setWriteHookForTesting([](UserDefaults::WriteStep s) { return s != UserDefaults::WriteStep::Open; });
    LogCapture log;
    EXPECT_FALSE(d.setStringForKey("a", "1"));
    EXPECT_FALSE(d.setStringForKey("b", "2"));
    EXPECT_TRUE(told.empty()) << "not from inside the save";
    eng::MainThreadQueue::instance().drain();
    ASSERT_EQ(told.size(), 1u) << "two failures in a row, one notice";
    EXPECT_EQ(told[0], store + " open: injected fault");

    d.setWriteHookForTesting(nullptr);
    EXPECT_TRUE(d.setStringForKey("c", "3"));
    d.setWriteHookForTesting([](UserDefaults::WriteStep s) { return s != UserDefaults::WriteStep::Rename; });
    EXPECT_FALSE(d.setStringForKey("d", "4"));
    eng::MainThreadQueue::instance().drain();
    EXPECT_EQ(told.size(), 2u) << "a new failure after a success is told again";
    UserDefaults::setSaveFailureListener(nullptr);
}

TEST_F(UserDefaultsTest, AFailedFolderSyncWarnsButTheNewStoreIsInPlace) {
    UserDefaults d(store);
    // The folder sync comes after the rename. Its failure costs a warning, but the value is
    // already in the file, so the setter answers true.
    d.setWriteHookForTesting(
        [](UserDefaults::WriteStep s) { return s != UserDefaults::WriteStep::SyncFolder; });
    LogCapture log;
    EXPECT_TRUE(d.setIntegerForKey("k", 5));
    EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 1u);
    EXPECT_EQ(UserDefaults(store).getIntegerForKey("k", 0), 5);
}

TEST_F(UserDefaultsTest, ACorruptStoreReadsEmptyAndIsKeptAside) {
    // A cut-off object, an array, a bare number, an empty file, and an object with text after it.
    // Two are valid JSON but not an object, so parsing alone is not enough to accept a store.
    const char* contents[] = {"{\"k\": \"v\"", "[1, 2]", "42", "", "{\"a\":1} trailing"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        TempDir scratch;
        const std::string path = scratch.write("UserDefault.json", content);
        // Takes the first name for a set-aside file, so the damaged store must go to `.corrupt.1`
        // and leave this one as it is.
        scratch.write("UserDefault.json.corrupt", "an older one");
        {
            LogCapture log;
            UserDefaults d(path);
            EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 1u);
            EXPECT_EQ(log.count(path), 1u) << log.joined();
            EXPECT_FALSE(d.hasKey("k"));
            EXPECT_FALSE(d.hasKey("a"));
        }
        // Reading alone never replaces it.
        EXPECT_EQ(readFile(path), content);

        UserDefaults d(path);
        // The first save is what moves the damaged file aside; until then it stays under its own
        // name.
        ASSERT_TRUE(d.setStringForKey("fresh", "yes"));
        EXPECT_EQ(readFile(path + ".corrupt.1"), content);
        EXPECT_EQ(readFile(path + ".corrupt"), "an older one");
        // Starts after `d` has loaded and warned, so it sees only the reopening, which must be
        // quiet now that the store is sound.
        LogCapture log;
        EXPECT_EQ(UserDefaults(path).getStringForKey("fresh", ""), "yes");
        EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 0u);
    }
}

TEST_F(UserDefaultsTest, ALeftoverTempFileIsIgnoredAndRemoved) {
    dir.write("UserDefault.json", R"({"k": "real"})");
    // Cut off in the middle of a string, as an interrupted save would leave it. Opening the store
    // is enough to delete it.
    dir.write("UserDefault.json.tmp", R"({"k": "half)");
    UserDefaults d(store);
    EXPECT_EQ(d.getStringForKey("k", ""), "real");
    EXPECT_FALSE(fs::exists(store + ".tmp"));
}

TEST_F(UserDefaultsTest, NonFiniteDoublesAreRefusedSoTheStoreStaysReadable) {
    UserDefaults d(store);
    ASSERT_TRUE(d.setDoubleForKey("d", 1.5));
    LogCapture log;
    // JSON has no way to write infinity or NaN, so saving one would make the whole file
    // unreadable. The setter refuses before memory changes, and 1.5 stays in both places.
    EXPECT_FALSE(d.setDoubleForKey("d", INFINITY));
    EXPECT_FALSE(d.setDoubleForKey("nan", NAN));
    EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 2u);
    EXPECT_EQ(d.getDoubleForKey("d", 0), 1.5);
    EXPECT_EQ(UserDefaults(store).getDoubleForKey("d", 0), 1.5);
}

// Compares the path only and stores nothing in the shared object. The file name is added straight
// to the folder, so the folder's text must already end in a separator.
TEST(UserDefaults, TheSharedStoreIsUserDefaultJsonInTheDataFolder) {
    EXPECT_EQ(UserDefaults::instance().filePath(),
              eng::FileUtils::instance().writablePath() + "UserDefault.json");
}

// The default log sink: time-stamped, levelled lines, to a file as well when one is given.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/Log.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Log, LevelNamesReadAsTheLevelsAndNothingElse) {
    struct Case {
        const char* name;
        bool known;
        eng::LogLevel level;
    };
    const Case cases[] = {{"debug", true, eng::LogLevel::Debug},  {"info", true, eng::LogLevel::Info},
                          {"warn", true, eng::LogLevel::Warn},    {"error", true, eng::LogLevel::Error},
                          {"INFO", false, eng::LogLevel::Info},   {"", false, eng::LogLevel::Info},
                          {"verbose", false, eng::LogLevel::Info}};
    for (const Case& c : cases) {
        eng::LogLevel level = eng::LogLevel::Info;
        EXPECT_EQ(eng::parseLogLevel(c.name, &level), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(level, c.level) << c.name;
        }
    }
}

TEST(Log, TheFileGetsTimeStampedLevelledLinesAtOrAboveTheLevel) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/game.log";
    std::string error;
    ASSERT_TRUE(eng::setLogFile(file, &error)) << error;
    const eng::LogLevel before = eng::logLevel();
    eng::setLogLevel(eng::LogLevel::Info);
    ENG_LOGD("Test", "too fine to keep");
    ENG_LOGI("Test", "kept %d", 1);
    ENG_LOGE("Test", "kept %s", "too");
    eng::flushLog();
    eng::setLogLevel(before);

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    EXPECT_EQ(lines.find("too fine"), std::string::npos) << lines;
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[I\] Test: kept 1\n)");
    EXPECT_TRUE(std::regex_search(lines, stamped)) << lines;
    EXPECT_NE(lines.find("[E] Test: kept too"), std::string::npos) << lines;
}

TEST(Log, AFileInAFolderThatDoesNotExistIsRefusedAndNoFolderIsMade) {
    testing_support::TempDir dir;
    const std::string missing = dir.path() + "/no-such-folder";
    std::string error;
    EXPECT_FALSE(eng::setLogFile(missing + "/game.log", &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(std::ifstream(missing).good());
}

}  // namespace

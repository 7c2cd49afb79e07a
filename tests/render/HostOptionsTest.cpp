// The host's command line: what a player types wrong ends with a usage error (2), help and the version
// answer and end (0), and a valid line goes on to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/HostOptions.h"

namespace {

host::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "bubbleclimb");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return host::parseHostOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, WrongLinesAreUsageErrorsAndHelpOrVersionEndTheRun) {
    struct Case {
        std::vector<std::string> args;
        int exit;  // -1: the game runs
    };
    const Case cases[] = {
        {{"--headless", "--lang", "ko"}, -1},
        {{"--lang", "it"}, 2},
        {{"--lang"}, 2},
        {{"--no-such-flag"}, 2},
        {{"--frames", "-3"}, 2},
        {{"--log-level", "loud"}, 2},
        {{"--verify"}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--check-args", "--lang", "en"}, 0},
        {{"--check-args", "--lang", "de"}, 0},
        {{"--check-args", "--lang", "xx"}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const host::ParseResult r = parse(c.args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        if (c.exit < 0) {
            EXPECT_FALSE(r.exitCode.has_value()) << line;
        } else {
            ASSERT_TRUE(r.exitCode.has_value()) << line;
            EXPECT_EQ(*r.exitCode, c.exit) << line;
        }
    }
    EXPECT_EQ(parse({}).options.logLevel, "info");
}

}  // namespace

// The verifier pool against stand-in verifiers (small shell programs): only a clean "verify: ok" with
// exit code 0 is a match; a hang is killed at the time limit, a crash, a lying exit code or a missing
// binary is never a match; a full queue is answered busy at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "server/ReplayVerifierPool.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver::ReplayVerifierPool;
using devserver::VerifierSettings;
using devserver::VerifierVerdict;
using Status = VerifierVerdict::Status;

class VerifierPool : public ::testing::Test {
  protected:
    /// A stand-in verifier running `body` as /bin/sh.
    std::string program(const std::string& name, const std::string& body) {
        const std::string path = dir_.write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0700);
        return path;
    }
    VerifierSettings settings(const std::string& binary) {
        VerifierSettings s;
        s.binary = binary;
        s.tempDir = dir_.path();
        s.workers = 1;
        s.timeLimitSeconds = 0.5;
        return s;
    }
    testing_support::TempDir dir_;
};

TEST_F(VerifierPool, OnlyACleanAnswerCountsAsAMatch) {
    struct Case {
        const char* name;
        std::string body;
        Status expected;
        int frame;
    } cases[] = {
        {"ok", "echo 'verify: ok'", Status::Matched, -1},
        {"ok said but exit code 1", "echo 'verify: ok'; exit 1", Status::Crashed, -1},
        {"exit 0 without an answer", "exit 0", Status::Crashed, -1},
        {"mismatch with its frame", "echo 'verify: mismatch frame 240: the field differs'; exit 1",
         Status::Mismatched, 240},
        {"refused replay", "echo 'replay refused: truncated'; exit 3", Status::Refused, -1},
        {"killed by a signal", "kill -SEGV $$", Status::Crashed, -1},
        {"hangs", "sleep 30", Status::TimedOut, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayVerifierPool pool(settings(program("verifier.sh", c.body)));
        const auto start = std::chrono::steady_clock::now();
        const VerifierVerdict v = pool.verify("replay bytes");
        EXPECT_EQ(v.status, c.expected) << v.detail;
        EXPECT_EQ(v.divergedFrame, c.frame);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a hang is cut short";
    }
    ReplayVerifierPool missing(settings(dir_.file("no-such-verifier")));
    EXPECT_EQ(missing.verify("x").status, Status::Unavailable);
    ReplayVerifierPool none(settings(""));
    EXPECT_EQ(none.verify("x").status, Status::Unavailable);
}

TEST_F(VerifierPool, TheVerifierReadsTheReplayFromAPrivateFileThatIsGoneAfterwards) {
    // The stand-in answers ok only when the file after --replay holds the bytes and only its owner may read it.
    const std::string binary = program(
        "verifier.sh",
        "[ \"$1\" = --replay ] && [ \"$(cat \"$2\")\" = 'the replay' ] && "
        "[ \"$(stat -c %a \"$2\")\" = 600 ] && echo 'verify: ok'");
    ReplayVerifierPool pool(settings(binary));
    EXPECT_EQ(pool.verify("the replay").status, Status::Matched);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("bubbleclimb-verify-", 0), std::string::npos)
            << "left behind: " << entry.path();
}

TEST_F(VerifierPool, AFullQueueIsAnsweredBusyAtOnce) {
    VerifierSettings s = settings(program("verifier.sh", "sleep 1; echo 'verify: ok'"));
    s.queueLimit = 0;
    s.timeLimitSeconds = 5;
    ReplayVerifierPool pool(s);
    std::future<VerifierVerdict> first = std::async(std::launch::async, [&] { return pool.verify("a"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the one worker is busy with the first
    const VerifierVerdict second = pool.verify("b");
    EXPECT_EQ(second.status, Status::Busy);
    EXPECT_EQ(first.get().status, Status::Matched);
}

}  // namespace

#include <gtest/gtest.h>

#include "Classes/server/RetryBackoff.h"

namespace {

TEST(RetryBackoff, WaitsDoubleAfterEachFailureUpToTheLimitAndGivesUp) {
    RetryBackoff backoff({1.0, 8.0, 5});
    struct Case {
        int failures;
        double delay;
    };
    for (const Case& c : {Case{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 8}, {40, 8}})
        EXPECT_DOUBLE_EQ(backoff.delayAfter(c.failures), c.delay) << c.failures << " failures";

    EXPECT_TRUE(backoff.mayTry(100));
    backoff.failed(100);
    EXPECT_FALSE(backoff.mayTry(100.5));
    EXPECT_DOUBLE_EQ(backoff.waitLeft(100.5), 0.5);
    EXPECT_TRUE(backoff.mayTry(101));
    backoff.failed(101);
    EXPECT_FALSE(backoff.mayTry(102.9));
    EXPECT_TRUE(backoff.mayTry(103));
    for (double at : {103.0, 110.0, 120.0}) backoff.failed(at);
    EXPECT_TRUE(backoff.exhausted());
    EXPECT_FALSE(backoff.mayTry(1000)) << "no try after the last failure allowed";

    backoff.succeeded();
    EXPECT_FALSE(backoff.exhausted());
    EXPECT_TRUE(backoff.mayTry(120));
    EXPECT_EQ(backoff.failuresInRow(), 0);
}

// However fast the failures come back, at most a bounded number of tries fit in a minute.
TEST(RetryBackoff, AServerThatFailsAtOnceGetsAFewTriesAMinute) {
    RetryBackoff backoff;  // the bot's policy
    int tries = 0;
    for (double now = 0; now < 60 && !backoff.exhausted(); now += 1.0 / 60) {
        if (!backoff.mayTry(now)) continue;
        ++tries;
        backoff.failed(now);
    }
    EXPECT_LE(tries, 6);
    EXPECT_TRUE(backoff.exhausted());
}

}  // namespace

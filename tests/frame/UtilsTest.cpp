// The shared helpers: number texts, splitting, the counting label and the server clock check.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/frame/AnimateNum.h"
#include "Classes/frame/MemberNodeMap.h"
#include "Classes/frame/Utils.h"
#include "engine/scene/Label.h"
#include "tests/support/TestSupport.h"

namespace {

// The edges are the counts where a separator starts or must not: 999 has none, 123456 gets no
// leading comma, and in -1234 the sign is not counted as a digit.
TEST(UtilsTest, MoneyGroupsDigitsInThreesFromTheRight) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},         {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {-1234, "-1,234"}};
    for (const auto& c : cases) EXPECT_EQ(Utils::convertToMoney(c.first), c.second) << c.first;
    EXPECT_EQ(Utils::convertToMoney(std::string("1000000")), "1,000,000");
    EXPECT_EQ(Utils::convertInt(-42), "-42");
}

TEST(UtilsTest, SplitKeepsEmptyPiecesOnlyWhenAsked) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Utils::split("a,,b", ",", false), (V{"a", "b"}));
    EXPECT_EQ(Utils::split("a,,b", ",", true), (V{"a", "", "b"}));
    // A separator at the end leaves one more empty piece behind it. Below, an empty separator
    // gives back the whole text as one piece, and an empty text gives no pieces.
    EXPECT_EQ(Utils::split("a::b::", "::", true), (V{"a", "b", ""}));
    EXPECT_EQ(Utils::split("abc", "", false), (V{"abc"}));
    EXPECT_EQ(Utils::split("", ",", false), V{});
}

TEST(UtilsTest, SaturatedArithmeticHoldsTheIntRange) {
    EXPECT_EQ(Utils::addSaturated(2147483647, 1), 2147483647);
    EXPECT_EQ(Utils::addSaturated(2147483647, 2147483647), 2147483647);
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    EXPECT_EQ(Utils::addSaturated(-2147483647 - 1, -1), -2147483647 - 1);
    EXPECT_EQ(Utils::addSaturated(40, -2), 38);
    // Converting a double outside the int range is undefined in C++, so the value has to be
    // limited before the cast. NaN becomes 0, and fractions are cut towards zero: -7.9 gives -7,
    // not -8.
    EXPECT_EQ(Utils::toIntSaturated(3.0e9), 2147483647);
    EXPECT_EQ(Utils::toIntSaturated(-3.0e9), -2147483647 - 1);
    EXPECT_EQ(Utils::toIntSaturated(std::nan("")), 0);
    EXPECT_EQ(Utils::toIntSaturated(-7.9), -7);
}

TEST(UtilsTest, ClockMismatchIsMoreThanADay) {
    // Exactly 86400 seconds still agree and 86401 do not. The first case has the first clock
    // ahead, the second case the second, so the sign must not matter.
    EXPECT_FALSE(Utils::checkServerAndClientTimeisMissMatch(1000.0 + 86400, 1000.0));
    EXPECT_TRUE(Utils::checkServerAndClientTimeisMissMatch(1000.0, 1000.0 + 86401));
}

TEST(AnimateNumTest, RisesInOnePointTwoSecondsAndZeroResetsAtOnce) {
    eng::RefPtr<eng::Label> label = eng::Label::create();
    AnimateNum n;
    n.setTargetLabel(label.get());
    n.setNumber(1000, true);
    // 60 steps make 1.0 s and the number is still rising; 12 more make 1.2 s, where it must have
    // landed on exactly 1000.
    for (int i = 0; i < 60; ++i) n.update(1.0f / 60);  // 1.0 s
    EXPECT_LT(n.current(), 1000);
    for (int i = 0; i < 12; ++i) n.update(1.0f / 60);  // 1.2 s
    EXPECT_EQ(n.current(), 1000);
    EXPECT_EQ(label->getString(), "1,000");
    // Zero is set at once even though animation is asked for; no update follows before the checks.
    n.setNumber(0, true);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(n.current(), 0);
}

TEST(AnimateNumTest, FallsInSixTenthsOfASecondAndJumpsWithoutAnimation) {
    eng::RefPtr<eng::Label> label = eng::Label::create();
    AnimateNum n;
    n.setTargetLabel(label.get());
    n.setNumber(500, false);
    EXPECT_EQ(label->getString(), "500");
    n.setNumber(200, true);
    // 30 steps make 0.5 s, short of the 0.6 s fall. Seven more make about 0.62 s, one frame beyond
    // the 36 that would just reach it, which leaves room for rounding in the summed steps.
    for (int i = 0; i < 30; ++i) n.update(1.0f / 60);
    EXPECT_GT(n.current(), 200);
    for (int i = 0; i < 7; ++i) n.update(1.0f / 60);
    EXPECT_EQ(n.current(), 200);
    EXPECT_EQ(label->getString(), "200");
}

TEST(MemberNodeMapTest, MissingOrNullMembersWriteAnAssertionWithFileAndLine) {
    testing_support::LogCapture log;
    MemberNodeMap map;
    // A null member is logged but still entered under its name, so contains answers true for it.
    map.assign("mNull", nullptr);
    EXPECT_TRUE(map.contains("mNull"));
    EXPECT_EQ(log.count("mNull"), 1u);
    EXPECT_EQ(memberAs<eng::Label>(map, "mAbsent", __FILE__, __LINE__), nullptr);
    // The message carries the caller's place, passed in as __FILE__ and __LINE__, so a missing
    // member can be traced to the code that asked for it.
    EXPECT_EQ(log.count("UtilsTest.cpp:"), 1u);
    EXPECT_GE(log.countAtLeast(eng::LogLevel::Error), 2u);
    // A plain node exists under this name but is no Label; the lookup answers null and logs a
    // different message than for an absent name.
    map.assign("mNode", eng::Node::create());
    EXPECT_EQ(memberAs<eng::Label>(map, "mNode", __FILE__, __LINE__), nullptr);  // another class
    EXPECT_EQ(log.count("has another class"), 1u);
}

}  // namespace

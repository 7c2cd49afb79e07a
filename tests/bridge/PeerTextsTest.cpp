// Texts from peer reports that are not of the expected form read as the empty values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/PeerTexts.h"

namespace {

using bridge::HeartInfoValues;

// Elements that are not strings are skipped and the others keep their order, so the mixed array
// gives a and d. The text as a whole must be one complete array: a cut-off array or trailing text
// gives no ids at all, not the ones read up to that point.
TEST(PeerTextsTest, RestoredProductIdsAreTheStringsOfAJsonArrayInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {R"(["a","x","b"])", {"a", "x", "b"}},
        {R"(["a",1,null,{"b":2},["c"],"d"])", {"a", "d"}},
        {"[]", {}},
        {nullptr, {}},
        {"", {}},
        {"a", {}},
        {R"({"0":"a"})", {}},
        {R"("a")", {}},
        {"null", {}},
        {R"(["a",)", {}},
        {R"(["a"] trailing)", {}},
        {"\xFF\xFE[\"a\"]", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bridge::parseRestoredProductIds(c.text), c.ids) << (c.text ? c.text : "(null)");
    // 100000 unclosed brackets: a parser that recurses per level without a limit could run out of
    // stack here, so the call must come back with an empty list.
    std::string deep(100000, '[');
    EXPECT_TRUE(bridge::parseRestoredProductIds(deep.c_str()).empty());
}

TEST(PeerTextsTest, HeartInformationReadsNumbersAndZeroForEverythingElse) {
    HeartInfoValues full = bridge::parseHeartInfo(
        R"({"maxHeart":5,"rechargeableHeart":4,"currHeart":3,"serverTime":1700000000.5,"clientTime":1700000001,)"
        R"("heartRegenStartTime":1699999000.25,"heartRegenDuration":480,"heartRegenLeftTime":120})");
    EXPECT_EQ(full.maxHeart, 5);
    EXPECT_EQ(full.rechargeableHeart, 4);
    EXPECT_EQ(full.currHeart, 3);
    EXPECT_DOUBLE_EQ(full.serverTime, 1700000000.5);
    EXPECT_DOUBLE_EQ(full.clientTime, 1700000001.0);
    EXPECT_DOUBLE_EQ(full.heartRegenStartTime, 1699999000.25);
    EXPECT_EQ(full.heartRegenDuration, 480);
    EXPECT_EQ(full.heartRegenLeftTime, 120);

    HeartInfoValues mixed = bridge::parseHeartInfo(
        R"({"maxHeart":"5","currHeart":3.9,"rechargeableHeart":99999999999,"serverTime":"1","clientTime":true,)"
        R"("heartRegenDuration":null,"heartRegenLeftTime":-2147483648})");
    EXPECT_EQ(mixed.maxHeart, 0);  // a string is not a number
    // The fraction is cut off, not rounded: 3.9 reads as 3, not 4.
    EXPECT_EQ(mixed.currHeart, 3);
    EXPECT_EQ(mixed.rechargeableHeart, 0);  // out of range
    EXPECT_EQ(mixed.serverTime, 0);
    EXPECT_EQ(mixed.clientTime, 0);
    EXPECT_EQ(mixed.heartRegenDuration, 0);
    // The lowest 32-bit value is still in range and must come through unchanged, unlike
    // 99999999999 above, which exceeds 2147483647.
    EXPECT_EQ(mixed.heartRegenLeftTime, -2147483648LL);

    // The cast gives the null entry the same type as the literals; a bare nullptr would keep the
    // list's element type from being deduced. The unclosed object holds a readable maxHeart of 5,
    // yet must still give 0.
    for (const char* bad :
         {static_cast<const char*>(nullptr), "", "[1,2]", "5", "{\"maxHeart\":5", "{maxHeart:5}"}) {
        HeartInfoValues v = bridge::parseHeartInfo(bad);
        EXPECT_EQ(v.maxHeart, 0) << (bad ? bad : "(null)");
        EXPECT_EQ(v.serverTime, 0) << (bad ? bad : "(null)");
        EXPECT_EQ(v.heartRegenLeftTime, 0) << (bad ? bad : "(null)");
    }
}

// An accepted path starts with a slash and has no empty, "." or ".." segment, no trailing slash,
// no backslash and no NUL. The last case is 11 characters long, and a C string function would see
// only its first 8, "/c/a.png".
TEST(PeerTextsTest, ADownloadedFileIsTrustedOnlyAsAPlainAbsolutePath) {
    struct Case {
        std::string reported;
        bool trusted;
    } cases[] = {
        {"/home/u/.local/share/bubbleclimb/cache/ab12.png", true},
        {"/c/friends/photo.png", true},
        {"", false},
        {"/", false},
        {"cache/a.png", false},
        {"/c/../etc/passwd", false},
        {"/c/..", false},
        {"/c/./a.png", false},
        {"/c//a.png", false},
        {"/c/dir/", false},
        {"/c/a\\..\\b.png", false},
        {std::string("/c/a.png\0/x", 11), false},
    };
    // An accepted path comes back unchanged and a refused one as the empty string, so callers need
    // only test for empty.
    for (const Case& c : cases)
        EXPECT_EQ(bridge::checkedDownloadedFilePath(c.reported), c.trusted ? c.reported : "") << c.reported;
}

}  // namespace

// Text crossing between the game's UTF-8 and Java's UTF-16.
#include <gtest/gtest.h>

#include "bridge/TextConversion.h"

namespace {

// Both texts are string objects, not pointers, so the case with a NUL in the middle keeps its full
// length of 3.
struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// The cases fix how many U+FFFD a broken input gives: one for the two bytes C0 AF, but two for F8
// FF. A byte that cannot continue a sequence is kept, so E2 82 z gives U+FFFD and then z.
TEST(TextConversionTest, Utf8ToUtf16HandlesValidAndBrokenInput) {
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"korean", "\xEB\xB2\x84\xEB\xB8\x94", u"\uBC84\uBE14"},
        {"emoji as a surrogate pair", "\xF0\x9F\x8E\x88", u"\U0001F388"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence resumes at the next byte", "\xE2\x82z", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate (CESU)", "\xED\xA0\x80", u"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead bytes", "\xF8\xFF", u"\uFFFD\uFFFD"},
        {"sequence cut at the end", "ok\xF0\x9F", u"ok\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge::utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(TextConversionTest, Utf16ToUtf8PairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(bridge::utf16ToUtf8(u"\uBC84 \U0001F388"), "\xEB\xB2\x84 \xF0\x9F\x8E\x88");
    const char16_t lone[] = {u'a', 0xD83C, u'b', 0xDF88};
    // The literal is split because "\xBDb" would take the b as another hex digit.
    EXPECT_EQ(bridge::utf16ToUtf8(lone, 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // A null pointer gives an empty string even with a length of 3.
    EXPECT_EQ(bridge::utf16ToUtf8(nullptr, 3), "");
}

}  // namespace

// The texts a request may bring into an account or a log line.
#include <gtest/gtest.h>

#include <string>

#include "server/TextCheck.h"

namespace {

TEST(TextCheck, PlainUtf8PassesAndBrokenOrControlTextIsRefused) {
    const struct {
        const char* name;
        std::string text;
        bool plain;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with space and punctuation", "Catch me! 100%", true},
        {"Korean", "\xec\x95\x88\xeb\x85\x95", true},
        {"four-byte emoji", "\xf0\x9f\x8d\xaa", true},
        {"last code point", "\xf4\x8f\xbf\xbf", true},
        {"first code point after the C1 block", "\xc2\xa0", true},
        {"NUL", std::string("a\0b", 3), false},
        {"line break", "a\nb", false},
        {"tab", "a\tb", false},
        {"DEL", "a\x7f", false},
        {"C1 control", "a\xc2\x85", false},
        {"lone continuation byte", "a\x80", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three-byte NUL", "\xe0\x80\x80", false},
        {"surrogate half", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"truncated sequence at the end", "ok\xe2\x82", false},
        {"sequence cut by ASCII", "\xe2\x82" "a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(devserver::isPlainText(c.text), c.plain) << c.name;
}

}  // namespace

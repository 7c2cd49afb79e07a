// Text between the game (UTF-8) and Java (UTF-16). Peer texts are outside input: invalid sequences on
// either side become U+FFFD instead of reaching JNI's modified UTF-8, which rejects some valid UTF-8
// (4-byte sequences) and accepts some invalid text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bridge {

/// UTF-8 to UTF-16. Invalid bytes, overlong forms, surrogate code points and values above U+10FFFF each
/// become one U+FFFD. A NUL byte is kept.
std::u16string utf8ToUtf16(const std::string& text);
/// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* text, size_t length);
inline std::string utf16ToUtf8(const std::u16string& text) { return utf16ToUtf8(text.data(), text.size()); }

}  // namespace bridge

// Texts a request may carry into an account or a log line: user ids, names, greetings, keys of the game
// data. A text passes when it is well-formed UTF-8 (shortest forms, no surrogate halves, nothing past
// U+10FFFF) without control characters (U+0000-U+001F, U+007F-U+009F). Pure; safe on any thread.
#pragma once

#include <string>

namespace devserver {

bool isPlainText(const std::string& text);

}  // namespace devserver

// The player's device language as a two-letter lower-case code ("en", "ko", ...).
#pragma once

#include <string>

namespace eng {

/// The override when one is set (the host's --lang), else the locale of LC_ALL, LC_MESSAGES or LANG
/// (the first that is set and not empty). "C", "POSIX", an empty or an unreadable locale answer "en".
std::string currentLanguageCode();

/// Sets the override ("ko", "ko_KR" and "KO" all mean "ko"); an empty code removes it.
void setLanguageOverride(const std::string& code);

/// The language code of a locale name: "ko_KR.UTF-8" -> "ko", "zh-Hans" -> "zh"; "en" when it names none.
std::string languageCodeFromLocale(const std::string& locale);

}  // namespace eng

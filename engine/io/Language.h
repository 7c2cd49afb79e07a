// The player's device language: a two-letter lower-case code ("en", "ko", ...), or the fuller locale tag
// ("pt-BR", "zh-Hant-TW") for a game that offers a language in more than one form.
#pragma once

#include <string>

namespace eng {

/// The override when one is set (the host's --lang), else the locale of LC_ALL, LC_MESSAGES or LANG
/// (the first that is set and not empty). "C", "POSIX", an empty or an unreadable locale answer "en".
std::string currentLanguageCode();

/// The same locale as a BCP 47 tag: language, script and region ("ko-KR", "pt-BR", "en"). Chinese always
/// carries its script, read from the locale or else from its region ("zh_TW" -> "zh-Hant-TW", "zh_CN" and
/// a bare "zh" -> "zh-Hans"), because its two written forms are two languages to a reader.
std::string currentLocaleTag();

/// Sets the override ("ko", "ko_KR" and "KO" all mean "ko"; "zh-Hant" keeps its script); an empty code
/// removes it.
void setLanguageOverride(const std::string& code);

/// The language code of a locale name: "ko_KR.UTF-8" -> "ko", "zh-Hans" -> "zh"; "en" when it names none.
std::string languageCodeFromLocale(const std::string& locale);

/// The tag of a locale name: "pt_BR.UTF-8" -> "pt-BR", "zh-hant" -> "zh-Hant", "C" -> "en".
std::string localeTagFromLocale(const std::string& locale);

}  // namespace eng

#include "engine/io/Language.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace eng {
namespace {

std::mutex& overrideMutex() {
    static std::mutex m;
    return m;
}

std::string& overrideCode() {
    static std::string code;
    return code;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string withCase(std::string text, bool upperFirst, bool upperRest) {
    for (size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        const bool upper = i == 0 ? upperFirst : upperRest;
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The raw locale of the process: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::string environmentLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && value[0]) return value;
    }
    return "";
}

}  // namespace

std::string languageCodeFromLocale(const std::string& locale) {
    // The language part ends at the territory, codeset or modifier. Only ISO 639-1 codes are
    // answered; "C", "POSIX" and three-letter codes have no two-letter form and read as English.
    size_t end = locale.find_first_of("_.@-");
    std::string lang = locale.substr(0, end);
    if (lang.size() != 2 || !isAsciiLetter(lang[0]) || !isAsciiLetter(lang[1])) return "en";
    for (char& c : lang)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lang;
}

std::string localeTagFromLocale(const std::string& locale) {
    const std::string lang = languageCodeFromLocale(locale);
    // A locale that names no two-letter language ("C", "POSIX", "fil_PH") reads as plain English.
    const size_t end = locale.find_first_of("_.@-");
    if (end != 2 && end != std::string::npos) return lang;
    const std::string rest = locale.substr(0, locale.find_first_of(".@"));
    // Subtags after the language: a four-letter script, a two-letter or three-digit region.
    std::string script, region;
    size_t pos = rest.find_first_of("_-");
    while (pos != std::string::npos) {
        size_t next = rest.find_first_of("_-", pos + 1);
        std::string part =
            rest.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        pos = next;
        const bool letters = std::all_of(part.begin(), part.end(), isAsciiLetter);
        if (script.empty() && region.empty() && part.size() == 4 && letters) {
            script = withCase(part, true, false);
        } else if (region.empty() && part.size() == 2 && letters) {
            region = withCase(part, true, true);
        } else if (region.empty() && part.size() == 3 &&
                   std::all_of(part.begin(), part.end(), isAsciiDigit)) {
            region = part;
        }
    }
    if (lang == "zh" && script.empty()) {
        script = (region == "TW" || region == "HK" || region == "MO") ? "Hant" : "Hans";
    }
    std::string tag = lang;
    if (!script.empty()) tag += "-" + script;
    if (!region.empty()) tag += "-" + region;
    return tag;
}

void setLanguageOverride(const std::string& code) {
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideCode() = code.empty() ? "" : localeTagFromLocale(code);
}

std::string currentLocaleTag() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overrideCode().empty()) return overrideCode();
    }
    const std::string locale = environmentLocale();
    return locale.empty() ? "en" : localeTagFromLocale(locale);
}

std::string currentLanguageCode() {
    return languageCodeFromLocale(currentLocaleTag());
}

}  // namespace eng

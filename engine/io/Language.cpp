#include "engine/io/Language.h"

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

void setLanguageOverride(const std::string& code) {
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideCode() = code.empty() ? "" : languageCodeFromLocale(code);
}

std::string currentLanguageCode() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overrideCode().empty()) return overrideCode();
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && value[0]) return languageCodeFromLocale(value);
    }
    return "en";
}

}  // namespace eng

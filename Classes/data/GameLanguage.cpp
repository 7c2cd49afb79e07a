#include "Classes/data/GameLanguage.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Language.h"

namespace game_language {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string languagePart(const std::string& tag) {
    return lower(tag.substr(0, tag.find('-')));
}

// Faces of the collection, one per region's way of drawing the Han characters. Its Latin letters (with
// every accent of the European languages) are the same in each.
constexpr int kFaceJapanese = 0;
constexpr int kFaceKorean = 1;
constexpr int kFaceSimplified = 2;
constexpr int kFaceTraditional = 3;

}  // namespace

const std::vector<std::string>& knownCodes() {
    static const std::vector<std::string> codes = {"en", "ko", "ja", "zh-Hans", "zh-Hant",
                                                   "es", "fr", "de", "pt-BR"};
    return codes;
}

std::string bestOffered(const std::string& localeTag, const std::vector<std::string>& offered) {
    auto find = [&offered](const std::string& wanted) -> std::string {
        for (const std::string& code : offered)
            if (lower(code) == lower(wanted)) return code;
        return "";
    };
    std::string tag = localeTag;
    while (!tag.empty()) {
        std::string found = find(tag);
        if (!found.empty()) return found;
        size_t dash = tag.rfind('-');
        tag = dash == std::string::npos ? "" : tag.substr(0, dash);
    }
    const std::string language = languagePart(localeTag);
    if (language.empty()) return "";
    for (const std::string& code : offered)
        if (languagePart(code) == language) return code;
    return "";
}

std::string deviceLanguage(const std::vector<std::string>& offered) {
    const std::string tag = eng::currentLocaleTag();
    std::string code = bestOffered(tag, offered.empty() ? knownCodes() : offered);
    return code.empty() ? eng::languageCodeFromLocale(tag) : code;
}

eng::FontFace fontFace(const std::string& code) {
    const std::string c = lower(code);
    if (c == "ja") return {kCollectionFont, kFaceJapanese};
    if (c == "zh-hans") return {kCollectionFont, kFaceSimplified};
    if (c == "zh-hant") return {kCollectionFont, kFaceTraditional};
    // The default font lacks letters these need (ä, ö, ã, õ, ...).
    if (c == "es" || c == "fr" || c == "de" || c == "pt-br") return {kCollectionFont, kFaceKorean};
    return {};
}

void applyFont(const std::string& code) {
    eng::setDefaultFontFace(fontFace(code));
}

std::string pictureFolder(const std::string& code) {
    const auto& known = knownCodes();
    const bool offered = std::find(known.begin(), known.end(), code) != known.end();
    if (!offered || code == "en") return "";
    return "res" + lower(code);
}

}  // namespace game_language

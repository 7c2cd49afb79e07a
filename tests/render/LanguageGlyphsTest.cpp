// Every letter the game shows in a language exists in the font that language is drawn in: the texts of
// each offered language (and the English ones it falls back to) in the face the string table picks for
// it, and the words of its pictures in the face artgen draws them in. A missing glyph would be a box on
// screen; here it names the language, the text and the character.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/data/GameLanguage.h"
#include "Classes/data/OrderedCatalogue.h"
#include "engine/base/Json.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kGameFont = "font/NanumGothicBold.ttf";

// The code points of a UTF-8 text, without its line breaks.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (point != '\n') out.push_back(point);
        i += length;
    }
    return out;
}

class LanguageGlyphs : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void TearDown() override {
        for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    }

    // The face from the generated resources: the game font, or face `index` of the collection.
    TTF_Font* font(const std::string& file, int index) {
        auto& open = fonts_[{file, index}];
        if (!open) open = TTF_OpenFontIndex((std::string(BC_RESOURCES_DIR) + "/" + file).c_str(), 24, index);
        return open;
    }

    // Names each character of `text` that `face` cannot draw.
    void expectDrawable(TTF_Font* face, const std::string& where, const std::string& text) {
        for (char32_t point : codePoints(text))
            EXPECT_TRUE(TTF_GlyphIsProvided32(face, point))
                << where << ": U+" << std::hex << static_cast<unsigned>(point) << " in \"" << text << "\"";
    }

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TEST_F(LanguageGlyphs, EveryTextOfEveryLanguageHasItsGlyphsInTheFaceItIsDrawnIn) {
    eng::Value doc;
    ASSERT_TRUE(eng::parseJson(
        testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json"), doc));
    std::vector<std::string> offered;
    forEachCatalogueRow(doc["support_language"],
                        [&](const std::string& code, const eng::Value&) { offered.push_back(code); });
    ASSERT_EQ(offered.size(), game_language::knownCodes().size());
    for (const std::string& code : offered) {
        const eng::FontFace face = game_language::fontFace(code);
        TTF_Font* f = face.file.empty() ? font(kGameFont, 0) : font(face.file, face.index);
        ASSERT_NE(f, nullptr) << code << ": " << TTF_GetError();
        // The list shows each language's name in the face of the language the player reads.
        expectDrawable(f, code + " language names", doc["support_language"]["data"][code]["name"].asString());
        for (const char* lang : {"en", code.c_str()})
            for (const auto& [key, text] : doc["string"][lang].dictionaryItems())
                expectDrawable(f, code + " " + lang + " " + key, text.asString());
    }
}

TEST_F(LanguageGlyphs, EveryWordOfALanguagesPicturesHasItsGlyphsInTheFaceArtgenDrawsItIn) {
    eng::Value manifest;
    ASSERT_TRUE(eng::parseJson(
        testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/../tools/artgen/manifest.json"),
        manifest));
    int languageSheets = 0;
    for (const eng::Value& sheet : manifest["sheets"].arrayItems()) {
        const std::string language = sheet["language"].asString();
        if (language.empty()) continue;
        ++languageSheets;
        const int index = sheet["fontFace"].isNull() ? -1 : sheet["fontFace"].asInt();
        TTF_Font* f = index < 0 ? font(kGameFont, 0) : font(game_language::kCollectionFont, index);
        ASSERT_NE(f, nullptr) << sheet["plist"].asString() << ": " << TTF_GetError();
        for (const eng::Value& frame : sheet["frames"].arrayItems())
            for (const char* member : {"text", "top", "bottom"})
                expectDrawable(f, sheet["plist"].asString() + " " + frame["name"].asString(),
                               frame[member].asString());
    }
    EXPECT_EQ(languageSheets, 6 * static_cast<int>(game_language::knownCodes().size() - 1));
}

}  // namespace

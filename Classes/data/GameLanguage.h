// The languages the client is made for, and what each needs beyond its texts: the font face its letters
// are drawn in and the folder of its pictures with words. Also the choice of a language from the device's
// locale among the codes the game data offers. Pure functions of their arguments, except deviceLanguage
// (reads the engine's locale) and applyFont (sets the engine's default face); main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/render/FontFace.h"

namespace game_language {

/// The packaged font collection for the languages the default font cannot write.
constexpr const char* kCollectionFont = "font/NotoSansCJK-Bold.ttc";

/// The codes the client has fonts and pictures for, English first.
const std::vector<std::string>& knownCodes();

/// The offered code that fits a locale tag best: the tag itself, then the tag with its last subtags
/// dropped ("zh-Hant-TW", "zh-Hant", "zh"), then any offered code of the same language ("pt-PT" finds
/// "pt-BR"); compared without regard to case. Empty when none fits.
std::string bestOffered(const std::string& localeTag, const std::vector<std::string>& offered);

/// The device's language as one of `offered` (knownCodes() when empty); when none fits, the device's
/// two-letter code, which no table offers, so the texts stay English.
std::string deviceLanguage(const std::vector<std::string>& offered);

/// The face a code's texts are drawn in: an empty file for the default font (English, Korean and any
/// language the client does not know).
eng::FontFace fontFace(const std::string& code);
/// Draws every text in the default font in the face of `code` from now on.
void applyFont(const std::string& code);

/// The folder of a code's pictures with words ("resko", "reszh-hant"); empty for English, whose pictures
/// are the default ones, and for a code the client does not know.
std::string pictureFolder(const std::string& code);

}  // namespace game_language

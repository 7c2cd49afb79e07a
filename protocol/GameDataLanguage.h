// The game data document as one client is given it. Its "string" section holds the texts of every
// language the game offers, more than a response can carry (a response inflates into a fixed buffer), so
// "settingData" answers English and the one language the client asks for; a request that names none (a
// client from before the other languages) gets English and Korean, as it always did. Every other section,
// "support_language" too, goes as it is. Pure functions; any thread.
#pragma once

#include <json/value.h>

#include <string>

namespace protocol {

/// The language answered beside English when a request names none, or one the document lacks.
inline constexpr const char* kDefaultTextLanguage = "ko";

/// `document` with "string" cut to "en" and `language` (kDefaultTextLanguage when empty or absent).
Json::Value documentForLanguage(const Json::Value& document, const std::string& language);

}  // namespace protocol

// The game data document as one client is given it. Its "string" section holds the texts of every
// language the game offers, more than a response can carry (a response inflates into a fixed buffer), so
// "settingData" answers English and Korean, the texts every client always had (and can switch between at
// once), and the one other language the client asks for. Every other section, "support_language" too,
// goes as it is. Pure functions; any thread.
#pragma once

#include <json/value.h>

#include <string>

namespace protocol {

/// The language always answered beside English.
inline constexpr const char* kDefaultTextLanguage = "ko";

/// `document` with "string" cut to "en", kDefaultTextLanguage and `language` (when the document has it).
Json::Value documentForLanguage(const Json::Value& document, const std::string& language);

}  // namespace protocol

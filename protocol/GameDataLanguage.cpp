#include "protocol/GameDataLanguage.h"

namespace protocol {

Json::Value documentForLanguage(const Json::Value& document, const std::string& language) {
    Json::Value out(document);
    const Json::Value& all = document["string"];
    if (!all.isObject()) return out;
    const std::string chosen = !language.empty() && all.isMember(language) ? language : kDefaultTextLanguage;
    Json::Value texts(Json::objectValue);
    for (const std::string& code : {std::string("en"), chosen})
        if (all.isMember(code)) texts[code] = all[code];
    out["string"] = texts;
    return out;
}

}  // namespace protocol

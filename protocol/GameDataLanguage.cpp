#include "protocol/GameDataLanguage.h"

namespace protocol {

Json::Value documentForLanguage(const Json::Value& document, const std::string& language) {
    Json::Value out(document);
    const Json::Value& all = document["string"];
    if (!all.isObject()) return out;
    Json::Value texts(Json::objectValue);
    for (const std::string& code : {std::string("en"), std::string(kDefaultTextLanguage), language})
        if (!code.empty() && all.isMember(code)) texts[code] = all[code];
    out["string"] = texts;
    return out;
}

}  // namespace protocol

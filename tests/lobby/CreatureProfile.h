// The player's creatures and equipment for the creature screens' tests, applied the way the server's
// answers apply them ({"items": {id: {"lev": n}}, "order": {slot: id}}).
#pragma once

#include <map>
#include <string>

#include <json/value.h>

#include "Classes/server/MyUserInfo.h"

namespace creature_testing {

inline void giveCreatures(const std::map<std::string, int>& levels,
                          const std::map<std::string, std::string>& order = {}) {
    Json::Value c(Json::objectValue);
    for (const auto& [id, level] : levels) c["items"][id]["lev"] = level;
    for (const auto& [slot, id] : order) c["order"][slot] = id;
    MyUserInfo::Inst()->updateCreatureInfo(c);
    MyUserInfo::Inst()->updateCreatureOrderInfo(c);
}

/// A "gachaCreature" answer that gives `id` at `level`.
inline Json::Value drawAnswer(const std::string& id, int level) {
    Json::Value data(Json::objectValue);
    data["latestGachaCreature"] = id;
    data["creature"]["items"][id]["lev"] = level;
    return data;
}

}  // namespace creature_testing

#include "Classes/game/GameResultReport.h"

#include <string>

#include "Classes/game/GameBoosts.h"
#include "Classes/game/GameResults.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameWebLog.h"

namespace game_result_report {

std::vector<CreatureInfo> fourStrikers(const std::vector<CreatureInfo>& fired) {
    std::vector<CreatureInfo> four(fired.begin(), fired.begin() + std::min<size_t>(fired.size(), 4));
    four.resize(4);
    return four;
}

void report(const GameResults& results, const GameBoosts& boosts, const MissionValues& missions, int level,
            const std::vector<CreatureInfo>& fired) {
    MissionManager::Inst()->updateMissionState(missions);
    MyUserInfo* me = MyUserInfo::Inst();
    const std::vector<CreatureInfo> four = fourStrikers(fired);
    auto s = [](int v) { return std::to_string(v); };
    const std::string userLev = s(level), fruitLev = s(me->getFruitLevel()), items = boosts.joinedItemKeys();
    const std::string score = s(results.score + results.bonusScore), floor = s(results.floor),
                      gold = s(results.gold), exp = s(results.exp), soul = s(results.soul);
    std::string lev[4];
    for (int i = 0; i < 4; ++i) lev[i] = s(four[i].level);
    KwGameWebLog::sharedInstance()->log(
        "game_result", "user_id", me->userId.c_str(), "fb_user_name", me->fbUserName.c_str(), "user_lev",
        userLev.c_str(), "fruit_lev", fruitLev.c_str(), "use_item", items.c_str(), "score", score.c_str(),
        "floor", floor.c_str(), "gold", gold.c_str(), "exp", exp.c_str(), "soul", soul.c_str(),
        "creature_id_1", four[0].id.c_str(), "creature_id_2", four[1].id.c_str(), "creature_id_3",
        four[2].id.c_str(), "creature_id_4", four[3].id.c_str(), "creature_lev_1", lev[0].c_str(),
        "creature_lev_2", lev[1].c_str(), "creature_lev_3", lev[2].c_str(), "creature_lev_4", lev[3].c_str(),
        nullptr);
}

}  // namespace game_result_report

// Game data from the network: the document parser, every record builder and the level table, plus
// the friend and gift views over server records in the same input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    DataManager::clearAll();
    InfoManager::clearAll();
    DataManager* dm = Singleton<DataManager>::instance();
    dm->makeGameDataFromJSon(text);
    dm->getItemOrder();
    dm->getItemData("Item_Uid01");
    dm->getSettingFloat(SettingKey::kGamePlayTimeSec);
    dm->getSettingInt(SettingKey::kFeverfireCount);
    dm->getSettingString(SettingKey::kCouponVisible);

    LevelTable levels;
    levels.loadTable(dm->getLevel());
    for (int exp : {-1, 0, 1, 100, 1 << 20, 2147483647}) {
        levels.expToLevel(exp);
        levels.expToNextLevelPercent(exp);
    }
    StringTable::Inst()->loadTable();

    InfoManager* im = InfoManager::Inst();
    im->buildAllFromGameData();
    im->getCharacterItemList();

    // The same text as server records: friends' public data and the game parameters.
    Json::Value json;
    if (eng::parseJson(text, json)) {
        im->getGameInfo().updateGameInfoFromServer(json);
        std::vector<FacebookFriend> friends = {{"a", "A", "", true}, {"b", "B", "", true}};
        im->updateFriendListFromFB(&friends);
        im->updateFriendListFromServer(json);
        im->makeSortedAppUserInfoList();
        AppUserInfo user;
        user.updateFromServer(json);
        user.getTopCreatureInfo();
    }
    return 0;
}

// A friends leaderboard for the lobby's tests: the player and a few friends who play, as the Facebook
// friend list and the server's public records would leave them in InfoManager.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/InfoManager.h"
#include "Classes/data/UserInfo.h"
#include "Classes/server/MyUserInfo.h"

namespace lobby_test {

struct BoardFriend {
    std::string id;
    std::string name;
    int topFloor = 0;
    int topScore = 0;
    std::string selectedChar = "char_01";
    std::string gameMsg;
    std::string creature;  // "" for none
};

/// The player `myId` ("Me", floor 5) and `friends` on the board.
inline void fillBoard(const std::string& myId, const std::vector<BoardFriend>& friends) {
    MyUserInfo* me = MyUserInfo::Inst();
    me->userId = myId;
    me->name = "Me";
    std::vector<FacebookFriend> list;
    for (const BoardFriend& f : friends) list.push_back({f.id, f.name, "", true});
    InfoManager::Inst()->updateFriendListFromFB(&list);
    Json::Value records(Json::objectValue);
    auto record = [](int floor, int score, const std::string& chr, const std::string& msg,
                     const std::string& creature) {
        Json::Value r;
        r["leaderBoard"]["topFloor"] = floor;
        r["leaderBoard"]["topScore"] = score;
        r["selectedChar"] = chr;
        r["gameMsg"] = msg;
        if (!creature.empty()) r["creature"]["items"][creature]["lev"] = 3;
        return r;
    };
    records[myId] = record(5, 40000, "char_01", "", "creature_02");
    for (const BoardFriend& f : friends)
        records[f.id] = record(f.topFloor, f.topScore, f.selectedChar, f.gameMsg, f.creature);
    InfoManager::Inst()->updateFriendListFromServer(records);
}

/// Four friends around the player: two ahead, two behind.
inline std::vector<BoardFriend> sampleFriends() {
    return {{"f_cleo", "Cleo Lee", 21, 311900, "char_04", "Floor 21!", "creature_14"},
            {"f_ari", "Ari Kim", 14, 182400, "char_02", "Catch me!", "creature_09"},
            {"f_ben", "Ben Park", 4, 96300, "char_01", "", "creature_05"},
            {"f_dan", "Dan Choi", 2, 12000, "char_03", "Hi!", ""}};
}

}  // namespace lobby_test

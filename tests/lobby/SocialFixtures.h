// Small fixtures for the inbox, invitation and profile popups: gifts waiting in the Facebook kit's request
// manager (through the catalogue's link, so no kit is involved), friends who play and friends who do not,
// and the server parameters the popups read. Restore() puts the catalogue's links back.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/IncomingGameRequest.h"
#include "Classes/data/InfoManager.h"
#include "Classes/server/FBManager.h"
#include "engine/base/Ref.h"

namespace social_fixture {

inline eng::RefPtr<IncomingGameRequest> gift(const std::string& id, const std::string& sender,
                                             const std::string& name, long long sentAt) {
    auto r = eng::make<IncomingGameRequest>();
    r->requestId = id;
    r->senderId = sender;
    r->senderName = name;
    r->data = eng::Value::makeDictionary();
    r->data.set("giftType", "cookie");
    r->data.set("sentAt", std::to_string(sentAt));
    return r;
}

/// The server clock, the gift expiry (7 days) and limit (50), gold per invitation and invitation period.
inline void serverParams(double clock, int invitePresentGold = 500) {
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.serverClock = clock;
    info.messageExpireDay = 7 * 86400;
    info.messageLimit = 50;
    info.invitePresentGold = invitePresentGold;
    info.invitationExpireDay = 86400;
}

/// While alive, the inbox reads `gifts` as the kit's pending requests and the player is not a guest.
class PendingGifts {
  public:
    explicit PendingGifts(std::vector<eng::RefPtr<IncomingGameRequest>> gifts) : gifts_(std::move(gifts)) {
        FBManager::Inst();  // installs its own links first
        saved_ = InfoManager::links();
        InfoManagerLinks links = saved_;
        links.pendingRequests = [this] { return gifts_; };
        links.guestMode = [] { return false; };
        InfoManager::setLinks(links);
    }
    ~PendingGifts() { InfoManager::setLinks(saved_); }
    std::vector<eng::RefPtr<IncomingGameRequest>>& gifts() { return gifts_; }

  private:
    std::vector<eng::RefPtr<IncomingGameRequest>> gifts_;
    InfoManagerLinks saved_;
};

/// Two friends who play (Ari with a level-3 creature, Ben with none and an unknown character) and
/// `notPlaying` friends who do not.
inline void friends(int notPlaying = 4) {
    std::vector<FacebookFriend> list = {{"f_ari", "Ari Kim", "", true}, {"f_ben", "Ben Park", "", true}};
    static const char* const names[] = {"Dan Choi", "Eve Jung", "Finn Oh", "Gina Han",
                                        "Hana Yoo", "Ian Seo",  "Jun Lim", "Kai Moon"};
    for (int i = 0; i < notPlaying && i < 8; ++i)
        list.push_back({"n_" + std::to_string(i), names[i], "", false});
    InfoManager::Inst()->updateFriendListFromFB(&list);
    Json::Value records(Json::objectValue);
    records["f_ari"]["selectedChar"] = "char_02";
    records["f_ari"]["leaderBoard"]["topScore"] = 182400;
    records["f_ari"]["creature"]["items"]["creature_03"]["lev"] = 3;
    records["f_ben"]["selectedChar"] = "char_none";
    records["f_ben"]["leaderBoard"]["topScore"] = 96300;
    InfoManager::Inst()->updateFriendListFromServer(records);
}

}  // namespace social_fixture

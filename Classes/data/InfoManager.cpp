#include "Classes/data/InfoManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Classes/data/DataManager.h"
#include "Classes/data/OrderedCatalogue.h"

namespace {

InfoManager* gInstance = nullptr;

// Kept outside the instance, so the links survive clearAll().
InfoManagerLinks& linkSlot() {
    static InfoManagerLinks links;
    return links;
}

template <class Record>
const Record& findOr(const std::map<std::string, Record>& map, const std::string& key) {
    // One empty record per type stands for a missing id, so the returned reference always has an
    // object behind it. find(), unlike operator[], adds nothing to the map.
    static const Record kEmpty{};
    auto it = map.find(key);
    return it == map.end() ? kEmpty : it->second;
}

// Fills map and list from a catalogue section: a later row with the same id overwrites the earlier.
template <class Record, class IdOf>
void buildCatalogue(const eng::Value& section, std::map<std::string, Record>& map,
                    std::vector<const Record*>* list, IdOf idOf) {
    map.clear();
    if (list) list->clear();
    forEachCatalogueRow(section, [&](const std::string&, const eng::Value& row) {
        Record record = Record::fromRow(row);
        std::string id = idOf(record);
        // A std::map does not move its elements on insertion, so &slot stays valid while later
        // rows are added.
        Record& slot = map[id];
        slot = std::move(record);
        if (list) list->push_back(&slot);
    });
}

// Gives each record of `map` the texts of its row built again in the language now loaded; the records
// stay where they are, so pointers and references that screens hold keep working.
template <class Record, class IdOf, class CopyTexts>
void relocalizeCatalogue(const eng::Value& section, std::map<std::string, Record>& map, IdOf idOf,
                         CopyTexts copyTexts) {
    forEachCatalogueRow(section, [&](const std::string&, const eng::Value& row) {
        const Record fresh = Record::fromRow(row);
        auto it = map.find(idOf(fresh));
        if (it != map.end()) copyTexts(it->second, fresh);
    });
}

const DataManager& data() {
    return *Singleton<DataManager>::instance();
}

AppUserInfo* player() {
    const auto& link = InfoManager::links().player;
    return link ? link() : nullptr;
}

}  // namespace

InfoManager* InfoManager::Inst() {
    if (!gInstance) gInstance = new InfoManager();
    return gInstance;
}

void InfoManager::clearAll() {
    delete gInstance;
    gInstance = nullptr;
}

void InfoManager::setLinks(InfoManagerLinks links) {
    linkSlot() = std::move(links);
}

const InfoManagerLinks& InfoManager::links() {
    return linkSlot();
}

// Catalogue builders --------------------------------------------------------------------------------

void InfoManager::updateCharacterFromServer() {
    buildCatalogue(data().getCharacter(), characters_, &characterList_,
                   [](const ShopCharacterItem& c) { return c.uid; });
    const auto& owns = links().ownsCharacter;
    // Ownership comes from the link, not the row; without a link no character counts as owned.
    for (auto& entry : characters_) entry.second.owned = owns && owns(entry.first);
    // Its pointers referred to the records just replaced.
    characterListSelectedFirst_.clear();
}

void InfoManager::updateCreatureFromServer() {
    // No list is kept here; the cast is needed because Record cannot be deduced from a bare
    // nullptr.
    buildCatalogue(data().getCreature(), creatures_,
                   static_cast<std::vector<const ShopCreatureItem*>*>(nullptr),
                   [](const ShopCreatureItem& c) { return c.uid; });
}

void InfoManager::makeCreatureBuyItemFromServer() {
    buildCatalogue(data().getCreatureShop(), creatureBuy_, &creatureBuyList_,
                   [](const CreatureBuyItemInfo& c) { return c.uid; });
}

void InfoManager::makeMonsterInfoFromServer() {
    // Pointers into the old map would dangle.
    clearedMonsters_.clear();
    buildCatalogue(data().getMonsterInfo(), monsters_, &monsterList_,
                   [](const MonsterInfo& m) { return m.uid; });
}

void InfoManager::makeMissionInfoFromServer() {
    buildCatalogue(data().getMissionInfo(), missions_, &missionList_,
                   [](const MissionInfo& m) { return m.uid; });
}

void InfoManager::makeTipInfoListFromServer() {
    tips_.clear();
    forEachCatalogueRow(data().getTip(), [this](const std::string&, const eng::Value& row) {
        tips_.push_back(TipInfo::fromRow(row));
    });
}

void InfoManager::makeOtherAppInstallInfoListFromServer() {
    buildCatalogue(data().getOtherAppInstallInfo(), otherApps_,
                   static_cast<std::vector<const OtherAppInstallInfo*>*>(nullptr),
                   [](const OtherAppInstallInfo& o) { return o.intid; });
}

void InfoManager::makeInGameEvnetInfoFromServer() {
    buildCatalogue(data().getInGameEventInfo(), events_,
                   static_cast<std::vector<const InGameEventInfo*>*>(nullptr),
                   [](const InGameEventInfo& e) { return e.uid; });
}

// DataManager and the string table have to be loaded first, since fromRow() resolves texts while
// the records are built. The builders do not use each other's results.
void InfoManager::buildAllFromGameData() {
    makeMonsterInfoFromServer();
    makeMissionInfoFromServer();
    makeTipInfoListFromServer();
    makeCreatureBuyItemFromServer();
    updateCharacterFromServer();
    updateCreatureFromServer();
    makeOtherAppInstallInfoListFromServer();
    makeInGameEvnetInfoFromServer();
}

void InfoManager::relocalizeTexts() {
    relocalizeCatalogue(
        data().getCharacter(), characters_, [](const ShopCharacterItem& c) { return c.uid; },
        [](ShopCharacterItem& to, const ShopCharacterItem& from) {
            to.name = from.name;
            to.nickname = from.nickname;
            to.desc = from.desc;
            to.challengedesc = from.challengedesc;
            to.abilitydesc = from.abilitydesc;
        });
    relocalizeCatalogue(
        data().getMonsterInfo(), monsters_, [](const MonsterInfo& m) { return m.uid; },
        [](MonsterInfo& to, const MonsterInfo& from) {
            to.name = from.name;
            to.nickname = from.nickname;
            to.desc = from.desc;
        });
    relocalizeCatalogue(
        data().getMissionInfo(), missions_, [](const MissionInfo& m) { return m.uid; },
        [](MissionInfo& to, const MissionInfo& from) { to.desc = from.desc; });
    relocalizeCatalogue(
        data().getOtherAppInstallInfo(), otherApps_, [](const OtherAppInstallInfo& o) { return o.intid; },
        [](OtherAppInstallInfo& to, const OtherAppInstallInfo& from) { to.appname = from.appname; });
    size_t i = 0;
    forEachCatalogueRow(data().getTip(), [this, &i](const std::string&, const eng::Value& row) {
        if (i < tips_.size()) tips_[i].text = TipInfo::fromRow(row).text;
        ++i;
    });
}

// Lookups --------------------------------------------------------------------------------------------

const ShopCharacterItem& InfoManager::getCharacterItemById(const std::string& uid) const {
    return findOr(characters_, uid);
}
const ShopCreatureItem& InfoManager::getCreatureItemById(const std::string& uid) const {
    return findOr(creatures_, uid);
}
const MonsterInfo& InfoManager::getMonsterInfoById(const std::string& uid) const {
    return findOr(monsters_, uid);
}
const MissionInfo& InfoManager::getMissionInfoById(const std::string& uid) const {
    return findOr(missions_, uid);
}
const OtherAppInstallInfo& InfoManager::getOtherAppInstallInfoById(const std::string& intid) const {
    return findOr(otherApps_, intid);
}
const InGameEventInfo& InfoManager::getInGameEventInfoById(const std::string& uid) const {
    return findOr(events_, uid);
}
// Searches the app users alone; a friend held in users_ gives the empty record.
const AppUserInfo& InfoManager::getAppUserInfoById(const std::string& userId) const {
    return findOr(appUsers_, userId);
}

// Two passes over the catalogue order: with b selected, a, b, c becomes b, a, c. A selected id
// that is not in the catalogue leaves the order as it was. The returned vector is a member
// rewritten by the next call.
const std::vector<const ShopCharacterItem*>& InfoManager::getCharacterItemList() {
    characterListSelectedFirst_.clear();
    AppUserInfo* me = player();
    const std::string selected = me ? me->selectedChar : std::string();
    for (const ShopCharacterItem* c : characterList_) {
        if (!selected.empty() && c->uid == selected) {
            characterListSelectedFirst_.push_back(c);
            break;
        }
    }
    for (const ShopCharacterItem* c : characterList_) {
        if (selected.empty() || c->uid != selected) characterListSelectedFirst_.push_back(c);
    }
    return characterListSelectedFirst_;
}

// Stores the pointer without owning it, so it must come from the current monster catalogue; null
// is ignored.
void InfoManager::addClearedMonsterInfo(const MonsterInfo* monster) {
    if (monster) clearedMonsters_.push_back(monster);
}

// Friends --------------------------------------------------------------------------------------------

void InfoManager::updateFriendListFromFB(const std::vector<FacebookFriend>* friends) {
    // Just the lists are emptied. The maps keep their records, so a known friend is updated in
    // place and pointers to the record stay valid.
    appUserList_.clear();
    userList_.clear();
    AppUserInfo* me = player();
    const std::string myId = me ? me->userId : std::string();
    // The player's own record heads the list, under an empty id when there is no player, and is
    // there even if no friend list came.
    AppUserInfo& mine = appUsers_[myId];
    mine.userId = myId;
    mine.name = me ? me->name : std::string();
    mine.photoPath = me ? me->photoPath : std::string();
    appUserList_.push_back(&mine);
    if (!friends) return;
    for (const FacebookFriend& f : *friends) {
        if (f.installed) {
            AppUserInfo& record = appUsers_[f.id];
            record.updateFromFB(f);
            appUserList_.push_back(&record);
        } else {
            UserInfo& record = users_[f.id];
            record.updateFromFB(f);
            userList_.push_back(&record);
        }
    }
}

void InfoManager::updateFriendListFromServer(const Json::Value& data) {
    if (!data.isObject()) return;
    AppUserInfo* me = player();
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string id = it.name();
        auto user = appUsers_.find(id);
        // Unknown ids are passed over, so the friend list has to be taken before the server's data
        // can reach a record.
        if (user == appUsers_.end()) continue;
        user->second.updateFromServer(*it);
        // The player's account object can be separate from the map's copy and is then updated too;
        // the address test keeps one entry from being applied twice to the same object.
        if (me && !me->userId.empty() && me->userId == id && me != &user->second) me->updateFromServer(*it);
    }
}

// Users without a selectedChar are left out, and their rank stays whatever it was.
std::vector<AppUserInfo*> InfoManager::makeSortedAppUserInfoList() {
    std::vector<AppUserInfo*> ranked;
    for (AppUserInfo* user : appUserList_) {
        if (!user->selectedChar.empty()) ranked.push_back(user);
    }
    std::stable_sort(ranked.begin(), ranked.end(), AppUserRankCompare());
    // Rank is the position, so users the comparison holds equal still get different numbers, such
    // as 1 and 2, in list order.
    for (size_t i = 0; i < ranked.size(); ++i) ranked[i]->rank = static_cast<int>(i + 1);
    return ranked;
}

std::vector<eng::RefPtr<IncomingGameRequest>> InfoManager::makeSortedMsgInfo() {
    const InfoManagerLinks& l = links();
    if ((l.guestMode && l.guestMode()) || !l.pendingRequests) return {};
    return sortMsgInfo(l.pendingRequests());
}

std::vector<eng::RefPtr<IncomingGameRequest>> InfoManager::sortMsgInfo(
    const std::vector<eng::RefPtr<IncomingGameRequest>>& pending) const {
    // Newest first, the "sentAt" texts compared as strings. Each kept request's text is read once, beside
    // it: the ranking compares it O(n log n) times and a dictionary lookup per comparison dominated it.
    std::vector<std::pair<std::string, eng::RefPtr<IncomingGameRequest>>> kept;
    kept.reserve(pending.size());
    const double expireDay = static_cast<int>(gameInfo_.messageExpireDay);
    for (const auto& request : pending) {
        if (!request || !request->data.isDictionary()) continue;
        const eng::Value& sentAt = request->data["sentAt"];
        if (!sentAt.isString() || request->type != 0 || request->consumed) continue;
        if (gameInfo_.serverClock > static_cast<double>(sentAt.asInt64()) + expireDay) continue;
        kept.emplace_back(sentAt.asString(), request);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const int limit = gameInfo_.messageLimit;
    if (limit >= 0 && kept.size() > static_cast<size_t>(limit)) kept.resize(static_cast<size_t>(limit));
    std::vector<eng::RefPtr<IncomingGameRequest>> ranked;
    ranked.reserve(kept.size());
    for (auto& entry : kept) ranked.push_back(std::move(entry.second));
    return ranked;
}

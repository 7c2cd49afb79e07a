/*
 * Keeps one profile object behind a file-level pointer and fills it from the login identity and
 * from server JSON. Inst() creates the object and hooks it to the catalogue, existing() only looks
 * it up, and clearAll() deletes it, so a pointer kept across clearAll() dangles. A full answer
 * enters through updateFromMyInfo(), which hands each nested object to its own update method;
 * smaller answers call those methods directly. The creature getters build fresh vectors on
 * request, and the sorted one takes its grades from the catalogue.
 */
#include "Classes/server/MyUserInfo.h"

#include <algorithm>

#include "Classes/data/InfoManager.h"
#include "Classes/data/JsonAccess.h"
#include "Classes/server/FakeFacebookUser.h"
#include "protocol/GF.h"

namespace {

MyUserInfo* gInstance = nullptr;

// The catalogue asks the profile for the player's record and owned characters through its links.
void linkCatalogueToProfile() {
    // Linking once is enough because both lambdas look the profile up at call time; they follow a
    // clearAll() and the next Inst() without being set again.
    static bool linked = false;
    if (linked) return;
    linked = true;
    // Starts from the links already set and replaces two of them, so whatever else the structure
    // holds is kept.
    InfoManagerLinks links = InfoManager::links();
    links.player = []() -> AppUserInfo* { return MyUserInfo::existing(); };
    links.ownsCharacter = [](const std::string& uid) {
        MyUserInfo* me = MyUserInfo::existing();
        return me && me->getCharInfo().count(uid) > 0;
    };
    InfoManager::setLinks(std::move(links));
}

}  // namespace

MyUserInfo* MyUserInfo::Inst() {
    if (!gInstance) {
        linkCatalogueToProfile();
        gInstance = new MyUserInfo();
    }
    return gInstance;
}

MyUserInfo* MyUserInfo::existing() {
    return gInstance;
}

void MyUserInfo::clearAll() {
    delete gInstance;
    // Without the reset, existing() would hand out the deleted object. Deleting null does nothing,
    // so clearing twice is harmless.
    gInstance = nullptr;
}

std::vector<CreatureInfo> MyUserInfo::getEquipedCreature() const {
    std::vector<CreatureInfo> equipped;
    for (const auto& slot : creatureOrder) {
        // Skipping makes the result shorter than the slot map: slots holding "a", "" and "b" give
        // two creatures, so an index in the result is not a slot number.
        if (slot.second.creatureId.empty()) continue;
        CreatureInfo info = getCreatureInfoById(slot.second.creatureId);
        equipped.push_back(info);
    }
    return equipped;
}

std::vector<CreatureInfo> MyUserInfo::getMyCreatureList() const {
    std::vector<CreatureInfo> list;
    list.reserve(creatures.size());
    for (const auto& entry : creatures) list.push_back(entry.second);
    // std::sort is not stable: creatures with equal grade and damage may come out in either order.
    std::sort(list.begin(), list.end(), CreatureCompare());
    return list;
}

void MyUserInfo::updateFromFB(const eng::social::FacebookUser& user) {
    name = user.lastName + " " + user.firstName;
    photoPath = user.photoPath;
    userId = user.profileId;
    accToken = user.accessToken;
    fbUserName = user.userName;
}

void MyUserInfo::updateFromDummy() {
    FakeFacebookUser* guest = FakeFacebookUser::Inst();
    // Guests have no picture, and one left by an earlier login must not stay.
    photoPath.clear();
    userId = guest->getUserId();
    name = guest->getName();
    accToken = guest->getAccToken();
    fbUserName = guest->getFbUserName();
}

void MyUserInfo::updateFromMyInfo(const Json::Value& v) {
    using namespace json_access;
    diamond = getInt(v, GF::Key::diamond);
    gold = getInt(v, GF::Key::gold);
    soul = getInt(v, GF::Key::soul);
    fruitLevel = getInt(v, GF::Key::fruitLevel);
    selectedChar = getString(v, GF::Key::selectedChar);
    missionClearDate = getString(v, GF::Key::missionClearDate);
    todayRewardDate = getString(v, GF::Key::todayRewardDate);
    latestGachaCreature = getString(v, GF::Key::latestGachaCreature);
    gameTutorialStep = getInt(v, GF::Key::gameTutorialFinished);
    // Unlike the plain assignments above, an absent key keeps the earlier value here.
    if (has(v, GF::Key::migrated)) migrated = getInt(v, GF::Key::migrated);
    updateCookieInfo(v);
    updateInviteFriend(getObject(v, GF::Key::inviteFriend));
    updateSendCookieInfo(getObject(v, GF::Key::sendCookie));
    updateGameItemInfo(getObject(v, GF::Key::gameItems));
    // One object feeds both calls: the owned creatures first, then the slots that refer to them by
    // id.
    const Json::Value& creature = getObject(v, GF::Key::creature);
    updateCreatureInfo(creature);
    updateCreatureOrderInfo(creature);
    updateCharInfo(getObject(v, GF::Key::charList));
    if (has(v, GF::Key::inGameEvent)) updateInGameEventInfo(getObject(v, GF::Key::inGameEvent));
}

void MyUserInfo::updateCookieInfo(const Json::Value& v) {
    using namespace json_access;
    if (has(v, GF::Key::cookie)) cookie = getInt(v, GF::Key::cookie);
    if (has(v, GF::Key::cookieLastUsedAt)) cookieLastUsedAt = getInt(v, GF::Key::cookieLastUsedAt);
}

// The refresh runs even when the value is not an object. The keys go in before it because the
// ownership link answers from this map.
void MyUserInfo::updateCharInfo(const Json::Value& o) {
    if (o.isObject()) {
        for (const std::string& key : o.getMemberNames()) charInfo[key] = CharInfo{key};
    }
    InfoManager::Inst()->updateCharacterFromServer();
}

void MyUserInfo::updateSendCookieInfo(const Json::Value& o) {
    if (!o.isObject()) return;
    // Entries are replaced key by key: with a at 100 and b at 200, an answer holding only b at 300
    // leaves a at 100.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string key = it.name();
        sendCookieInfo[key] = SendCookieInfo{key, json_access::getInt(*it, GF::Key::timestamp)};
    }
}

void MyUserInfo::updateGameItemInfo(const Json::Value& o) {
    if (!o.isObject()) return;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string key = it.name();
        // The count is a total, not a change: 5 owned and an answer of 4 leaves 4.
        gameItemInfo[key] = GameItemInfo{key, json_access::getInt(*it, GF::Key::cnt)};
    }
}

void MyUserInfo::updateInGameEventInfo(const Json::Value& o) {
    if (!o.isObject()) return;
    for (auto it = o.begin(); it != o.end(); ++it)
        inGameEventCount[it.name()] = json_access::getInt(*it, GF::Key::cnt);
}

void MyUserInfo::updateInviteFriend(const Json::Value& o) {
    using namespace json_access;
    if (!o.isObject()) return;
    const Json::Value& items = getObject(o, GF::Key::items);
    for (auto it = items.begin(); it != items.end(); ++it) {
        const std::string key = it.name();
        inviteFriend[key] = InviteInfo{key, getInt(*it, GF::Key::timestamp)};
    }
    // Rewards are read independently of the invitations, so an answer may carry either one alone.
    const Json::Value& presents = getObject(o, GF::Key::present);
    for (auto it = presents.begin(); it != presents.end(); ++it) {
        const std::string key = it.name();
        invitePresent[key] = InvitePresent{key, getBool(*it, GF::Key::recv)};
    }
}

bool CreatureCompare::operator()(const CreatureInfo& a, const CreatureInfo& b) const {
    const InfoManager* catalogue = InfoManager::Inst();
    int gradeA = catalogue->getCreatureItemById(a.id).grade;
    int gradeB = catalogue->getCreatureItemById(b.id).grade;
    // Grade outweighs damage: grade 5 with damage 10 goes before grade 4 with damage 99. Full ties
    // answer false both ways, as std::sort requires.
    if (gradeA != gradeB) return gradeA > gradeB;
    return a.damage > b.damage;
}

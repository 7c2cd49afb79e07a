/*
 * Builds the JSON views of an account from its fields and its entries, without changing the
 * account. The smaller builders each turn one or two kinds of entry into an object keyed by entry
 * id. publicRecord() holds what others may see, and profileObject() starts from it and adds the
 * private fields, so a field added to the public record appears in both.
 */
#include "server/ProfileJson.h"

#include "protocol/GF.h"

namespace devserver {

namespace K = GF::Key;

Json::Value creatureObject(const Account& a) {
    // Starting from objectValue makes an account without entries give {} and not null; the other
    // builders do the same.
    Json::Value creature(Json::objectValue);
    Json::Value items(Json::objectValue), order(Json::objectValue);
    for (const auto& [id, e] : a.entries(EntryKind::creature)) items[id][K::lev] = Json::Int64(e.ival);
    // An order entry carries its creature as text in sval, while the creature's level above is the
    // number in ival.
    for (const auto& [slot, e] : a.entries(EntryKind::order)) order[slot] = e.sval;
    creature[K::items] = items;
    creature[K::order] = order;
    return creature;
}

Json::Value charListObject(const Account& a) {
    Json::Value list(Json::objectValue);
    // Being listed is what counts: the 1 is fixed, and the entry's own value is not read.
    for (const auto& entry : a.entries(EntryKind::character)) list[entry.first] = 1;
    return list;
}

Json::Value gameItemsObject(const Account& a) {
    Json::Value items(Json::objectValue);
    for (const auto& [id, e] : a.entries(EntryKind::item)) items[id][K::cnt] = Json::Int64(e.ival);
    return items;
}

Json::Value inviteObject(const Account& a) {
    Json::Value invite(Json::objectValue);
    Json::Value items(Json::objectValue), present(Json::objectValue);
    for (const auto& [id, e] : a.entries(EntryKind::invite)) items[id][K::timestamp] = Json::Int64(e.ival);
    // The stored number becomes a boolean here: 0 reads as false, anything else as true.
    for (const auto& [tier, e] : a.entries(EntryKind::present)) present[tier][K::recv] = e.ival != 0;
    invite[K::items] = items;
    invite[K::present] = present;
    return invite;
}

Json::Value sendCookieObject(const Account& a) {
    Json::Value sent(Json::objectValue);
    for (const auto& [id, e] : a.entries(EntryKind::sentCookie)) sent[id][K::timestamp] = Json::Int64(e.ival);
    return sent;
}

Json::Value inGameEventObject(const Account& a) {
    Json::Value events(Json::objectValue);
    for (const auto& [id, e] : a.entries(EntryKind::event)) events[id][K::cnt] = Json::Int64(e.ival);
    return events;
}

// Adds to an object that may already hold other fields. The two values belong together, since
// regeneration is counted from cookieLastUsedAt.
void putCookies(const Account& a, Json::Value* out) {
    (*out)[K::cookie] = Json::Int64(a.cookie);
    (*out)[K::cookieLastUsedAt] = Json::Int64(a.cookieLastUsedAt);
}

Json::Value publicRecord(const Account& a, int64_t week) {
    Json::Value r(Json::objectValue);
    r[K::exp] = Json::Int64(a.exp);
    r[K::gameMsg] = a.gameMsg;
    // Scores of an earlier week stay in the account until the next game result replaces them, so
    // they are shown as 0 here.
    const bool current = a.scoreWeek == week;
    r[K::leaderBoard][K::topScore] = Json::Int64(current ? a.topScore : 0);
    r[K::leaderBoard][K::topFloor] = Json::Int64(current ? a.topFloor : 0);
    r[K::selectedChar] = a.selectedChar;
    r[K::creature] = creatureObject(a);
    return r;
}

Json::Value profileObject(const Account& a, int64_t week) {
    Json::Value p = publicRecord(a, week);
    p[K::diamond] = Json::Int64(a.diamond);
    p[K::gold] = Json::Int64(a.gold);
    p[K::soul] = Json::Int64(a.soul);
    p[K::fruitLevel] = Json::Int64(a.fruitLevel);
    p[K::missionClearDate] = a.missionClearDate;
    p[K::todayRewardDate] = a.todayRewardDate;
    p[K::latestGachaCreature] = a.latestGachaCreature;
    p[K::gameTutorialFinished] = Json::Int64(a.tutorialStep);
    p[K::migrated] = Json::Int64(a.migrated);
    putCookies(a, &p);
    p[K::inviteFriend] = inviteObject(a);
    p[K::sendCookie] = sendCookieObject(a);
    p[K::gameItems] = gameItemsObject(a);
    p[K::charList] = charListObject(a);
    p[K::inGameEvent] = inGameEventObject(a);
    return p;
}

}  // namespace devserver

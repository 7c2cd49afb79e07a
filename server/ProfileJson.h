// The response shapes the client merges into its profile: the private profile of "myInfo", the public
// game record of a leaderboard entry, and the smaller objects several responses share.
#pragma once

#include <json/value.h>

#include <cstdint>

#include "server/Account.h"

namespace devserver {

/// {"items": {creature: {"lev"}}, "order": {slot: creature}}
Json::Value creatureObject(const Account& a);
/// {character: 1} for every owned character.
Json::Value charListObject(const Account& a);
/// {item: {"cnt"}}, zero counts included so a used-up item reads 0.
Json::Value gameItemsObject(const Account& a);
/// {"items": {user: {"timestamp"}}, "present": {tier: {"recv"}}}
Json::Value inviteObject(const Account& a);
/// {friend: {"timestamp"}}
Json::Value sendCookieObject(const Account& a);
/// {event: {"cnt"}}
Json::Value inGameEventObject(const Account& a);
/// "cookie" and "cookieLastUsedAt" into `out`.
void putCookies(const Account& a, Json::Value* out);
/// The public record: "exp", "gameMsg", "leaderBoard" (of `week` only), "selectedChar", "creature".
Json::Value publicRecord(const Account& a, int64_t week);
/// The whole private profile of "myInfo".
Json::Value profileObject(const Account& a, int64_t week);

}  // namespace devserver

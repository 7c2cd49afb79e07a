/*
 * Keeps a per-event game counter in the platform store and decides whether the game just finished
 * pays. The caller counts a game first and, if the reward can't be shown, puts the counter back so
 * that the next one pays.
 */
#include "Classes/lobby/InGameEventPlayCount.h"

#include "Classes/data/CatalogueRecords.h"
#include "bridge/KwGameProperty.h"

namespace in_game_event_play_count {

std::string playCountKey(const std::string& uid) {
    return uid + "_PlayCount";
}

std::string lastPlayGameDayKey(const std::string& uid) {
    return uid + "_LastPlayGameDay";
}

bool countGame(const InGameEventInfo& event, int useCount, const std::string& today, const std::string& now) {
    const int limit = event.conditionlimit;
    // A count modulo zero (or a negative limit) has no meaning: such an event counts nothing.
    if (limit < 1 || today.size() < 8 || now.size() < 12) return false;
    KwGameProperty* store = KwGameProperty::sharedInstance();
    const std::string lastDay = lastPaidDay(event);
    // Days are yyyymmdd, so comparing the strings compares the dates. On the day of a payout, or
    // with a clock set back before it, the game isn't even counted.
    if (!lastDay.empty() && !(lastDay < today)) return false;

    // A store that cannot be reached answers -1: count from 0 then.
    const int stored = store->getInt(playCountKey(event.uid), 0);
    const int plays = (stored > 0 ? stored : 0) + 1;
    // With a limit of 3 the stored count runs 1, 2, 0 and the third game is the one that can pay.
    // The count moves on even when the window or use limit denies the reward, so that round is
    // lost.
    store->setInt(playCountKey(event.uid), plays % limit);

    const bool inWindow = event.starttime <= now && now <= event.endtime;
    const bool pays = inWindow && useCount < event.getlimit && plays % limit == 0 && event.sellprice == kFree;
    if (pays && event.condition == kDailyPlayGame) store->setString(lastPlayGameDayKey(event.uid), today);
    return pays;
}

// Read this before counting a game if the payout may have to be undone, since a daily payout
// overwrites the stored day with today.
std::string lastPaidDay(const InGameEventInfo& event) {
    return KwGameProperty::sharedInstance()->getString(lastPlayGameDayKey(event.uid), "");
}

void keepRewardForNextGame(const InGameEventInfo& event, const std::string& previousDay) {
    const int limit = event.conditionlimit;
    if (limit < 1) return;
    KwGameProperty* store = KwGameProperty::sharedInstance();
    // With a limit of 3 this stores 2, so the next counted game makes 3 and reaches the payout
    // again. With a limit of 1 it stores 0, and every counted game reaches it.
    store->setInt(playCountKey(event.uid), limit - 1);
    if (event.condition == kDailyPlayGame) store->setString(lastPlayGameDayKey(event.uid), previousDay);
}

}  // namespace in_game_event_play_count

/*
 * Picks the timed event the lobby pops up next, as a free or discount offer or as a
 * daily-connection reward. Both searches refuse an unreadable clock, walk the events in key order,
 * drop unsuitable ones without a trace, write the day's marker, and only then look at how often
 * the player has used the event. The marker moves a repeated call on to the next event, so a
 * caller may loop until it gets an empty uid.
 */
#include "Classes/lobby/LobbyEventOffers.h"

#include <algorithm>
#include <cctype>

#include "Classes/lobby/InGameEventPlayCount.h"
#include "bridge/KwGameProperty.h"

namespace lobby_event_offers {

using in_game_event_play_count::kDailyConnection;
using in_game_event_play_count::kFree;

namespace {

bool isDigits(const std::string& text, size_t length) {
    // The lambda takes unsigned char because std::isdigit is undefined for negative char values.
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

int useCountOf(const std::map<std::string, EncodeInt>& useCounts, const std::string& uid) {
    const auto found = useCounts.find(uid);
    // An event without an entry counts as used 0 times.
    return found == useCounts.end() ? 0 : static_cast<int>(found->second);
}

// A stored day is "before today" when it is empty or sorts before it.
bool storedDayBefore(const std::string& key, const std::string& today) {
    const std::string day = KwGameProperty::sharedInstance()->getString(key, "");
    return day.empty() || day < today;
}

// Stores `today` under `key`; false when the store does not keep it.
bool markDay(const std::string& key, const std::string& today) {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    store->setString(key, today);
    // Reads the value back: an event whose mark was dropped must be skipped, or a looping caller
    // would be given it again and again.
    return store->getString(key, "") == today;
}

bool clockReadable(const std::string& today, const std::string& now) {
    // `now` may carry seconds after the minute; only its first 12 characters have to be digits.
    return isDigits(today, 8) && now.size() >= 12 && isDigits(now.substr(0, 12), 12);
}

}  // namespace

std::string dailyCheckKey(const std::string& uid) {
    return uid + "_DailyCheck";
}

std::string blockingDateKey(const std::string& uid) {
    return uid + "_BlockingDate";
}

std::string lastConnectDayKey(const std::string& uid) {
    return uid + "_LastConnectDay";
}

bool hasWellFormedWindow(const InGameEventInfo& event) {
    return isDigits(event.starttime, 12) && isDigits(event.endtime, 12);
}

bool isOpen(const InGameEventInfo& event, const std::string& now) {
    // Cutting the seconds off makes the closing minute count in full: an end at 1830 still admits
    // 18:30:59.
    const std::string minute = now.substr(0, 12);
    return hasWellFormedWindow(event) && event.starttime <= minute && minute <= event.endtime;
}

Offer nextOffer(const std::map<std::string, InGameEventInfo>& events,
                const std::map<std::string, EncodeInt>& useCounts, const std::string& today,
                const std::string& now, const std::function<bool(const std::string&)>& knownStoreUid) {
    if (!clockReadable(today, now)) return {};
    for (const auto& entry : events) {
        const InGameEventInfo& event = entry.second;
        if (event.uid.empty() || !hasWellFormedWindow(event)) continue;
        const bool free = event.sellprice == kFree;
        if (!free && !(knownStoreUid && knownStoreUid(event.storeuid))) continue;
        if (!storedDayBefore(dailyCheckKey(event.uid), today)) continue;
        // A blocking day later than today hides the event until that day has passed; this marker
        // is read here, not written.
        if (!storedDayBefore(blockingDateKey(event.uid), today)) continue;
        if (!isOpen(event, now)) continue;
        // Considered today from here on, whether or not it is shown.
        if (!markDay(dailyCheckKey(event.uid), today)) continue;
        // With a limit of 1, a count of 0 passes and a count of 1 stops the event for the rest of
        // the day, since it is marked already.
        if (useCountOf(useCounts, event.uid) >= event.getlimit) continue;
        return {event.uid, free ? kFreeOfferFile : kDiscountOfferFile, false};
    }
    return {};
}

Offer nextDailyConnectionReward(const std::map<std::string, InGameEventInfo>& events,
                                const std::map<std::string, EncodeInt>& useCounts, const std::string& today,
                                const std::string& now) {
    if (!clockReadable(today, now)) return {};
    for (const auto& entry : events) {
        const InGameEventInfo& event = entry.second;
        if (event.uid.empty() || event.condition != kDailyConnection || !hasWellFormedWindow(event)) continue;
        // This marker is separate from the one nextOffer writes, so an event already considered
        // there today can still give its reward.
        if (!storedDayBefore(lastConnectDayKey(event.uid), today)) continue;
        if (!isOpen(event, now)) continue;
        if (!markDay(lastConnectDayKey(event.uid), today)) continue;
        if (useCountOf(useCounts, event.uid) >= event.getlimit || event.sellprice != kFree) continue;
        return {event.uid, kRewardFile, true};
    }
    return {};
}

}  // namespace lobby_event_offers

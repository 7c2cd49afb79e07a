// Which timed event the lobby offers on entry, and which daily-connection reward it hands out. Both are
// gated per day by markers in the platform store, formed from the event's uid: "<uid>_DailyCheck" (the
// offer was considered that day), "<uid>_BlockingDate" (the player hid the offer up to that day) and
// "<uid>_LastConnectDay" (the connection reward was considered that day). Days are yyyymmdd and minutes
// yyyymmddhhmm of the local clock, compared as text.
//
// An event whose times are not 12 digits, or a discount whose "storeuid" names no jewel product, is never
// offered and writes no marker. An event is marked for the day only once its window is open, so one that
// opens later in the day is still offered that day. Without a store that keeps the marker nothing is offered,
// so a popup never comes back on every pass of the lobby's notices.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/data/EncodeInt.h"

namespace lobby_event_offers {

constexpr const char* kFreeOfferFile = "ui/lobby/popup_event.ccbi";
constexpr const char* kDiscountOfferFile = "ui/lobby/popup_discount.ccbi";
constexpr const char* kRewardFile = "ui/lobby/popup_event_02.ccbi";

std::string dailyCheckKey(const std::string& uid);
std::string blockingDateKey(const std::string& uid);
std::string lastConnectDayKey(const std::string& uid);

/// What the lobby shows: the event and its popup; an empty uid when nothing is due.
struct Offer {
    std::string uid;
    std::string file;
    bool rewardMode = false;
};

/// True when the event's start and end are 12-digit minutes.
bool hasWellFormedWindow(const InGameEventInfo& event);
/// True when `now` lies in the event's window, ends included.
bool isOpen(const InGameEventInfo& event, const std::string& now);

/// The first event in key order to offer today (free offer or discount), marking it considered.
/// `knownStoreUid` says whether a discount's "storeuid" names a jewel product.
Offer nextOffer(const std::map<std::string, InGameEventInfo>& events,
                const std::map<std::string, EncodeInt>& useCounts, const std::string& today,
                const std::string& now, const std::function<bool(const std::string&)>& knownStoreUid);

/// The first "daily_connection" event whose free reward is due today, marking it considered.
Offer nextDailyConnectionReward(const std::map<std::string, InGameEventInfo>& events,
                                const std::map<std::string, EncodeInt>& useCounts, const std::string& today,
                                const std::string& now);

}  // namespace lobby_event_offers

// Texts that peers hand back in their reports, read defensively: they come from outside the library, so
// anything that is not the expected form reads as the empty value, never as an error or a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bridge {

/// The product ids of a restore report: a JSON array of strings, in array order. Not an array (or not
/// JSON, or null): an empty list. Elements that are not strings are skipped.
std::vector<std::string> parseRestoredProductIds(const char* text);

/// The price, currency and country of a successful purchase, read from the store's extra data.
struct PurchaseDetails {
    bool valid = false;  // the text is a JSON object
    std::string price;
    std::string currencyCode;
    std::string countryCode;
};

/// Reads purchase extra data: a JSON object whose "price", "currencyCode" and "countryCode" are
/// strings. Not an object (empty, not JSON): not valid. A member that is absent or not a string reads "".
PurchaseDetails parsePurchaseDetails(const std::string& text);

/// The heart information of the messenger service; every member is 0 until a report fills it.
struct HeartInfoValues {
    int32_t maxHeart = 0;
    int32_t rechargeableHeart = 0;
    int32_t currHeart = 0;
    double serverTime = 0;
    double clientTime = 0;
    double heartRegenStartTime = 0;
    int32_t heartRegenDuration = 0;
    int32_t heartRegenLeftTime = 0;
};

/// Reads a heart-information text: a JSON object whose members are numbers. A text that is not an
/// object leaves every member 0; a member that is absent, not a number or out of range reads as 0.
HeartInfoValues parseHeartInfo(const char* text);

/// The local file a content download reported, when it can be trusted: an absolute path without empty,
/// "." or ".." components, NUL or backslash, and not a folder name. Anything else answers "".
std::string checkedDownloadedFilePath(const std::string& reported);

}  // namespace bridge

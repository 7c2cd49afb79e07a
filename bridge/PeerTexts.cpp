/*
 * Turns texts reported by peers into plain values. The three JSON readers parse first and check
 * the outer type before reading members, so a bad text leaves the default result; members then
 * pass through type checks that replace a wrong type with an empty value. The path check uses no
 * JSON: it walks the path component by component and returns it unchanged or "".
 */
#include "bridge/PeerTexts.h"

#include <cmath>
#include <limits>

#include <json/value.h>

#include "engine/base/Json.h"

namespace bridge {
namespace {

// The object must be a JSON object or null; an absent key then gives a null value, which falls
// through to 0.
int32_t intMember(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    if (v.isInt()) return v.asInt();
    if (v.isDouble()) {  // a real number written for an integer: truncated when it fits
        // 3.7 reads as 3 and -2.9 as -2, while 3e9 reads as 0. The range test comes before the
        // cast because casting an out-of-range double is undefined.
        double d = v.asDouble();
        if (std::isfinite(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
    }
    return 0;
}

double doubleMember(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    if (!v.isNumeric()) return 0;
    double d = v.asDouble();
    return std::isfinite(d) ? d : 0;
}

}  // namespace

std::vector<std::string> parseRestoredProductIds(const char* text) {
    std::vector<std::string> ids;
    Json::Value json;
    if (!text || !eng::parseJson(text, json) || !json.isArray()) return ids;
    for (const Json::Value& item : json) {
        // The type is tested first because asString() would also turn a number into text: ["a", 5,
        // "b"] gives "a" and "b".
        if (item.isString()) ids.push_back(item.asString());
    }
    return ids;
}

PurchaseDetails parsePurchaseDetails(const std::string& text) {
    PurchaseDetails details;
    Json::Value json;
    if (text.empty() || !eng::parseJson(text, json) || !json.isObject()) return details;
    auto str = [&json](const char* key) {
        const Json::Value& v = json[key];
        return v.isString() ? v.asString() : std::string();
    };
    // Being an object is enough: {} is valid with three empty texts.
    details.valid = true;
    details.price = str("price");
    details.currencyCode = str("currencyCode");
    details.countryCode = str("countryCode");
    return details;
}

HeartInfoValues parseHeartInfo(const char* text) {
    HeartInfoValues info;
    Json::Value json;
    if (!text || !eng::parseJson(text, json) || !json.isObject()) return info;
    info.maxHeart = intMember(json, "maxHeart");
    info.rechargeableHeart = intMember(json, "rechargeableHeart");
    info.currHeart = intMember(json, "currHeart");
    info.serverTime = doubleMember(json, "serverTime");
    info.clientTime = doubleMember(json, "clientTime");
    info.heartRegenStartTime = doubleMember(json, "heartRegenStartTime");
    info.heartRegenDuration = intMember(json, "heartRegenDuration");
    info.heartRegenLeftTime = intMember(json, "heartRegenLeftTime");
    return info;
}

std::string checkedDownloadedFilePath(const std::string& reported) {
    // The size test comes first, since front() and back() need a non-empty string; it also refuses
    // "/" alone.
    if (reported.size() < 2 || reported.front() != '/' || reported.back() == '/') return "";
    if (reported.find('\0') != std::string::npos || reported.find('\\') != std::string::npos) return "";
    size_t start = 1;
    while (start <= reported.size()) {
        size_t end = reported.find('/', start);
        if (end == std::string::npos) end = reported.size();
        std::string part = reported.substr(start, end - start);
        // Whole components are compared, so "/a/..b" passes while "/a/../b" and "/a//b" do not.
        if (part.empty() || part == "." || part == "..") return "";
        start = end + 1;
    }
    return reported;
}

}  // namespace bridge

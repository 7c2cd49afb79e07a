/*
 * Reads loosely typed JSON by switching on the stored type before calling a jsoncpp accessor, so a
 * value of an unexpected kind falls through to a default. Key lookups go through member, and toInt
 * narrows what toInt64 yields, which keeps the integer rules in one place.
 */
#include "Classes/data/JsonAccess.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace json_access {

// The object check comes first because jsoncpp's find throws on other non-null types. The returned
// pointer refers into v, so it is good only while v lives unchanged.
const Json::Value* member(const Json::Value& v, const std::string& key) {
    if (!v.isObject()) return nullptr;
    return v.find(key.data(), key.data() + key.size());
}

bool has(const Json::Value& v, const std::string& key) {
    return member(v, key) != nullptr;
}

int64_t toInt64(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
            return v.asInt64();
        case Json::uintValue: {
            uint64_t u = v.asUInt64();
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? std::numeric_limits<int64_t>::max()
                       : static_cast<int64_t>(u);
        }
        case Json::realValue: {
            double d = v.asDouble();
            if (std::isnan(d)) return 0;
            // These limits sit just inside the int64 range of about 9.223e18, since casting a
            // double beyond that range is undefined. NaN would pass both comparisons, hence the
            // earlier test.
            if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
            if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d);
        }
        case Json::booleanValue:
            return v.asBool() ? 1 : 0;
        case Json::stringValue: {
            const char* s = v.asCString();
            // strtoll does not reset errno on success, so a stale ERANGE would zero a good number.
            // "12abc" gives 12, "abc" gives 0, and an out-of-range number gives 0 rather than a
            // clamped limit.
            errno = 0;
            long long n = std::strtoll(s, nullptr, 10);
            return errno == ERANGE ? 0 : static_cast<int64_t>(n);
        }
        default:
            return 0;
    }
}

int toInt(const Json::Value& v) {
    int64_t n = toInt64(v);
    // Clamps instead of wrapping: 3000000000 becomes 2147483647.
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

double toDouble(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            return v.asDouble();
        case Json::booleanValue:
            return v.asBool() ? 1.0 : 0.0;
        case Json::stringValue:
            return std::strtod(v.asCString(), nullptr);
        default:
            return 0.0;
    }
}

std::string toString(const Json::Value& v) {
    switch (v.type()) {
        case Json::stringValue:
            return v.asString();
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::booleanValue:
            return v.asString();
        default:
            return std::string();
    }
}

bool toBool(const Json::Value& v) {
    switch (v.type()) {
        case Json::booleanValue:
            return v.asBool();
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            return v.asDouble() != 0.0;
        case Json::stringValue: {
            std::string s = v.asString();
            // The match is exact, so "False" and "0.0" both count as true.
            return !s.empty() && s != "0" && s != "false";
        }
        default:
            return false;
    }
}

const Json::Value& getObject(const Json::Value& v, const std::string& key) {
    // Static, so the reference returned for a missing or non-object member stays valid after the
    // call.
    static const Json::Value kNull;
    const Json::Value* m = member(v, key);
    return (m && m->isObject()) ? *m : kNull;
}

}  // namespace json_access

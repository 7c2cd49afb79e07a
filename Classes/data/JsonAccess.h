// Non-throwing reads of jsoncpp values from outside (server responses, peer texts). jsoncpp's own
// accessors throw on a wrong type; these answer 0, "" or false instead.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

namespace json_access {

/// The member `key` of an object, or null when `v` is not an object or lacks it.
const Json::Value* member(const Json::Value& v, const std::string& key);
bool has(const Json::Value& v, const std::string& key);

/// Numbers by their integer view (doubles truncated toward zero and clamped), booleans as 0/1,
/// strings by their leading decimal number; anything else 0.
int64_t toInt64(const Json::Value& v);
int toInt(const Json::Value& v);
double toDouble(const Json::Value& v);
/// Strings as they are, numbers and booleans as their text, anything else "".
std::string toString(const Json::Value& v);
bool toBool(const Json::Value& v);

inline int getInt(const Json::Value& v, const std::string& key) {
    const Json::Value* m = member(v, key);
    return m ? toInt(*m) : 0;
}
inline int64_t getInt64(const Json::Value& v, const std::string& key) {
    const Json::Value* m = member(v, key);
    return m ? toInt64(*m) : 0;
}
inline std::string getString(const Json::Value& v, const std::string& key) {
    const Json::Value* m = member(v, key);
    return m ? toString(*m) : std::string();
}
inline bool getBool(const Json::Value& v, const std::string& key) {
    const Json::Value* m = member(v, key);
    return m ? toBool(*m) : false;
}
/// The member when it is an object, else a shared null value.
const Json::Value& getObject(const Json::Value& v, const std::string& key);

}  // namespace json_access

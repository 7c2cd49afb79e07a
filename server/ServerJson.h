// JSON helpers of the dev server: safe reads of outside data (a missing member or a wrong type is
// reported, never thrown) and a parser and compact writer per thread, since requests run in parallel.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace devserver {

/// Strict parse of a whole text (no comments, nothing after the root, bounded nesting). False on any fault.
bool parseJsonText(const char* text, size_t size, Json::Value* out);
/// Compact text of `value`, members in ascending key order; valid until the next call on this thread.
const std::string& writeCompact(const Json::Value& value);

/// The member `key` of an object, or null when `object` is not an object or lacks it.
const Json::Value* member(const Json::Value& object, const char* key);
/// A string member; false when absent or not a string.
bool readString(const Json::Value& object, const char* key, std::string* out);
/// A 32-bit integer member; false when absent or not an integer that fits.
bool readInt(const Json::Value& object, const char* key, int64_t* out);

/// Lenient reads of trusted documents (the game data): 0 or "" when absent or of another type.
int64_t intOr(const Json::Value& object, const char* key, int64_t fallback = 0);
std::string stringOr(const Json::Value& object, const char* key, const std::string& fallback = "");

}  // namespace devserver

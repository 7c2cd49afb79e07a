// Conversion between JSON text, jsoncpp values and the engine's Value tree. Never throws.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/Value.h"

namespace eng {

/// Parses JSON text. On failure returns false, leaves `out` null and describes the fault in `error`.
bool parseJson(const std::string& text, Value& out, std::string* error = nullptr);
/// Parses JSON text into a jsoncpp value, with the same guarantees.
bool parseJson(const std::string& text, Json::Value& out, std::string* error = nullptr);

/// Whole-tree conversions. Integers stay integral both ways; an unsigned beyond int64 becomes a double.
Value fromJson(const Json::Value& json);
Json::Value toJson(const Value& value);

/// Compact writer (no spaces, members in ascending key order) or indented when `pretty`.
std::string writeJson(const Json::Value& json, bool pretty = false);
std::string writeJson(const Value& value, bool pretty = false);

}  // namespace eng

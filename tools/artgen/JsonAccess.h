// Small safe readers for JSON members: a missing member or a wrong type answers the fallback, never throws.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace artgen {

/// Parses `text`; on failure answers false and fills `error`.
bool parseJson(const std::string& text, Json::Value& out, std::string& error);
/// Reads and parses a file; on failure answers false and fills `error` (mentions the path).
bool readJsonFile(const std::string& path, Json::Value& out, std::string& error);
/// Writes `value` compactly with a trailing newline; answers false when the file cannot be written.
bool writeJsonFile(const std::string& path, const Json::Value& value);

std::string jsonString(const Json::Value& obj, const char* key, const std::string& fallback = "");
double jsonNumber(const Json::Value& obj, const char* key, double fallback = 0.0);
int jsonInt(const Json::Value& obj, const char* key, int fallback = 0);
bool jsonBool(const Json::Value& obj, const char* key, bool fallback = false);
/// Reads an array of exactly `count` numbers; answers false (leaving `out` empty) otherwise.
bool jsonNumbers(const Json::Value& value, size_t count, std::vector<double>& out);

}  // namespace artgen

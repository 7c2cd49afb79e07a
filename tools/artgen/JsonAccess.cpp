/*
 * Moves JSON between text, files and JsonCpp values, and reads single members with a type check.
 * The file reader goes through parseJson and puts the path in front of its message. The member
 * readers test the container first and the member second, so a missing key and a wrong type both
 * end in the fallback.
 */
#include "tools/artgen/JsonAccess.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace artgen {

bool parseJson(const std::string& text, Json::Value& out, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errs;
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &errs)) {
        error = errs.empty() ? "malformed JSON" : errs;
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, Json::Value& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string parseError;
    if (!parseJson(buffer.str(), out, parseError)) {
        error = path + ": " + parseError;
        return false;
    }
    return true;
}

bool writeJsonFile(const std::string& path, const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Json::writeString(builder, value) << "\n";
    return static_cast<bool>(out);
}

std::string jsonString(const Json::Value& obj, const char* key, const std::string& fallback) {
    // JsonCpp refuses a key lookup on a number, string or array, so the type is tested first. A
    // missing key then yields a null value, which fails the string test.
    if (!obj.isObject()) return fallback;
    const Json::Value& v = obj[key];
    return v.isString() ? v.asString() : fallback;
}

double jsonNumber(const Json::Value& obj, const char* key, double fallback) {
    if (!obj.isObject()) return fallback;
    const Json::Value& v = obj[key];
    // Booleans are excluded explicitly so that true is not read as 1.
    return v.isNumeric() && !v.isBool() ? v.asDouble() : fallback;
}

int jsonInt(const Json::Value& obj, const char* key, int fallback) {
    double d = jsonNumber(obj, key, fallback);
    // Checked before the cast, since converting a double outside the int range is undefined: 3e9
    // answers the fallback. Fractions are cut toward zero, so 2.9 gives 2.
    if (d > 1e9 || d < -1e9) return fallback;
    return static_cast<int>(d);
}

bool jsonBool(const Json::Value& obj, const char* key, bool fallback) {
    if (!obj.isObject()) return fallback;
    const Json::Value& v = obj[key];
    return v.isBool() ? v.asBool() : fallback;
}

bool jsonNumbers(const Json::Value& value, size_t count, std::vector<double>& out) {
    out.clear();
    if (!value.isArray() || value.size() != count) return false;
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        if (!value[i].isNumeric() || value[i].isBool()) {
            // Drops the numbers already collected, so a caller never sees a partial array.
            out.clear();
            return false;
        }
        out.push_back(value[i].asDouble());
    }
    return true;
}

}  // namespace artgen

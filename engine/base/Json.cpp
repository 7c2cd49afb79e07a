/*
 * Converts JSON text to value trees and back, with jsoncpp doing the reading and printing. Text is
 * parsed into a Json::Value first, which fromJson() rebuilds as an engine Value; writing runs the
 * other way, through toJson() and then the stream writer. Both conversions recurse once per
 * nesting level and build new containers, so a result shares nothing with its source.
 */
#include "engine/base/Json.h"

#include <exception>
#include <memory>
#include <sstream>

#include <json/reader.h>
#include <json/writer.h>

namespace eng {

bool parseJson(const std::string& text, Json::Value& out, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text left over after the first complete value is an error: `{} x` fails instead of reading
    // as an empty object.
    builder["failIfExtra"] = true;
    // A repeated key is accepted and the last one wins: `{"a":1,"a":2}` yields a = 2.
    builder["rejectDupKeys"] = false;
    // Nesting beyond this limit ends in the catch below. It also bounds how deep fromJson()
    // recurses over a parsed tree.
    builder["stackLimit"] = 256;
    std::string errs;
    bool ok = false;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errs);
    } catch (const std::exception& e) {
        // jsoncpp reports a too-deep document by throwing; it must not leave this function.
        errs = e.what();
        ok = false;
    }
    if (!ok) {
        // The reader may have filled part of the tree before it failed, so the partial result is
        // dropped.
        out = Json::Value();
        if (error) *error = errs.empty() ? "malformed JSON" : errs;
    }
    return ok;
}

bool parseJson(const std::string& text, Value& out, std::string* error) {
    Json::Value json;
    if (!parseJson(text, json, error)) {
        out = Value();
        return false;
    }
    out = fromJson(json);
    return true;
}

Value fromJson(const Json::Value& json) {
    switch (json.type()) {
        case Json::nullValue: return Value();
        case Json::booleanValue: return Value(json.asBool());
        case Json::intValue: return Value(static_cast<int64_t>(json.asInt64()));
        case Json::uintValue:
            // A value up to 9223372036854775807 still fits and stays integral; 9223372036854775808
            // takes the double branch.
            if (json.isInt64()) return Value(static_cast<int64_t>(json.asInt64()));
            return Value(json.asDouble());
        case Json::realValue: return Value(json.asDouble());
        case Json::stringValue: return Value(json.asString());
        case Json::arrayValue: {
            Value::ArrayType items;
            items.reserve(json.size());
            for (const Json::Value& item : json) items.push_back(fromJson(item));
            return Value(std::move(items));
        }
        case Json::objectValue: {
            Value::DictionaryType members;
            for (auto it = json.begin(); it != json.end(); ++it) members[it.name()] = fromJson(*it);
            return Value(std::move(members));
        }
    }
    return Value();
}

Json::Value toJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null: return Json::Value();
        case Value::Type::Bool: return Json::Value(value.asBool());
        case Value::Type::Number:
            // The integral flag picks the JSON type, so 3 is written as an integer while a double
            // 3.0 stays a real number.
            if (value.isIntegral()) return Json::Value(static_cast<Json::Int64>(value.asInt64()));
            return Json::Value(value.asDouble());
        case Value::Type::String: return Json::Value(value.stringRef());
        case Value::Type::Array: {
            Json::Value out(Json::arrayValue);
            for (const Value& item : value.arrayItems()) out.append(toJson(item));
            return out;
        }
        case Value::Type::Dictionary: {
            Json::Value out(Json::objectValue);
            for (const auto& [key, item] : value.dictionaryItems()) out[key] = toJson(item);
            return out;
        }
    }
    return Json::Value();
}

std::string writeJson(const Json::Value& json, bool pretty) {
    Json::StreamWriterBuilder builder;
    // An empty indentation string makes jsoncpp leave out line breaks and the spaces around
    // colons.
    builder["indentation"] = pretty ? "  " : "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, json);
}

std::string writeJson(const Value& value, bool pretty) { return writeJson(toJson(value), pretty); }

}  // namespace eng

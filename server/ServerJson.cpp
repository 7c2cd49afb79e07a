/*
 * Wraps JsonCpp for the dev server: a bounded parse, a compact writer that each thread reuses, and
 * typed member reads. The typed reads all go through one lookup that accepts any value, so callers
 * can pass null or a non-object and get false or the fallback.
 */
#include "server/ServerJson.h"

#include <json/writer.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "protocol/Envelope.h"

namespace devserver {

namespace {
// Requests are shallow; a tighter limit than the client's keeps hostile nesting cheap.
constexpr int kRequestNestingLimit = 64;
}  // namespace

bool parseJsonText(const char* text, size_t size, Json::Value* out) {
    return protocol::parseJson(text, size, out, kRequestNestingLimit);
}

// Building a writer is the costly part, so each thread makes one and keeps it.
const std::string& writeCompact(const Json::Value& value) {
    struct Writer {
        std::unique_ptr<Json::StreamWriter> writer;
        std::ostringstream stream;
        std::string text;
        Writer() {
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            builder["emitUTF8"] = true;
            builder["commentStyle"] = "None";
            writer.reset(builder.newStreamWriter());
        }
    };
    thread_local Writer w;
    // Both resets are needed: str empties the text, clear resets the stream's error flags.
    w.stream.str(std::string());
    w.stream.clear();
    w.writer->write(value, &w.stream);
    // Copied into the thread's own string, so the returned reference stays valid after this call.
    // The next call overwrites it.
    w.text = w.stream.str();
    return w.text;
}

// Uses find and not the index operator, which on a mutable value would add the missing member.
const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::strlen(key));
}

bool readString(const Json::Value& object, const char* key, std::string* out) {
    const Json::Value* v = member(object, key);
    if (!v || !v->isString()) return false;
    *out = v->asString();
    return true;
}

// `out` is written only on success, so a default set by the caller survives a false.
bool readInt(const Json::Value& object, const char* key, int64_t* out) {
    const Json::Value* v = member(object, key);
    if (!v || !v->isInt()) return false;
    *out = v->asInt();
    return true;
}

// Fractions are cut towards zero: 2.7 reads as 2.
int64_t intOr(const Json::Value& object, const char* key, int64_t fallback) {
    const Json::Value* v = member(object, key);
    if (!v || !v->isNumeric()) return fallback;
    if (v->isInt64()) return v->asInt64();
    if (v->isDouble()) return static_cast<int64_t>(v->asDouble());
    return fallback;
}

std::string stringOr(const Json::Value& object, const char* key, const std::string& fallback) {
    const Json::Value* v = member(object, key);
    return v && v->isString() ? v->asString() : fallback;
}

}  // namespace devserver

/*
 * Turns protocol messages into JSON text and back with jsoncpp. The make functions build plain
 * objects that CompactJsonWriter can render; both message parsers go through parseJson for the
 * syntax and then check the member types themselves. They fill a local result and move it out as
 * the last step, which is what keeps a rejected text from touching the caller's object. A response
 * with missing members falls back to defaults, while a request is refused unless the missing
 * member is its data.
 */
#include "protocol/Envelope.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <sstream>

#include "protocol/GF.h"

namespace protocol {
namespace {

// Null when the key is absent, so a caller can tell a missing member from one that is present but
// null.
const Json::Value* findMember(const Json::Value& object, const char* key) {
    return object.find(key, key + std::strlen(key));
}

}  // namespace

struct CompactJsonWriter::Impl {
    std::unique_ptr<Json::StreamWriter> writer;
    std::ostringstream stream;
    std::string text;
};

CompactJsonWriter::CompactJsonWriter() : impl_(std::make_unique<Impl>()) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    builder["commentStyle"] = "None";
    impl_->writer.reset(builder.newStreamWriter());
}

CompactJsonWriter::~CompactJsonWriter() = default;

const std::string& CompactJsonWriter::write(const Json::Value& value) {
    // Both calls are needed: str() empties the buffer but keeps the error flags, and clear()
    // resets only the flags.
    impl_->stream.str(std::string());
    impl_->stream.clear();
    impl_->writer->write(value, &impl_->stream);
    impl_->text = impl_->stream.str();
    // Everything from the last newline on goes (writers of some versions end with one).
    size_t nl = impl_->text.rfind('\n');
    // The cut cannot hit content: a newline inside a JSON string is written as an escape, and the
    // empty indentation adds none between members.
    if (nl != std::string::npos) impl_->text.erase(nl);
    return impl_->text;
}

Json::Value makeRequestEnvelope(const std::string& pt, const Json::Value& data, const std::string& appVer,
                                unsigned uuid) {
    Json::Value envelope(Json::objectValue);
    envelope[GF::Key::pt] = pt;
    envelope[GF::Key::data] = data;
    envelope[GF::Key::ptVer] = GF::kProtocolVersion;
    envelope[GF::Key::appVer] = appVer;
    envelope[GF::Key::uuid] = uuid;
    return envelope;
}

bool parseJson(const char* text, size_t size, Json::Value* out, int nestingLimit) {
    // A jsoncpp reader keeps parse state: one per thread (the dev server parses on many) and limit.
    thread_local std::map<int, std::unique_ptr<Json::CharReader>> readers;
    std::unique_ptr<Json::CharReader>& reader = readers[nestingLimit];
    if (!reader) {
        Json::CharReaderBuilder builder;
        // strictMode overwrites the settings, its own stack limit included, so the caller's limit
        // has to be set after it.
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["stackLimit"] = nestingLimit;
        reader.reset(builder.newCharReader());
    }
    if (!text || size == 0) return false;
    Json::Value value;
    std::string errors;
    // jsoncpp throws when the nesting limit is passed; nothing may escape from here.
    try {
        if (!reader->parse(text, text + size, &value, &errors)) return false;
    } catch (const std::exception&) {
        return false;
    }
    *out = std::move(value);
    return true;
}

bool parseResponseFrame(const char* text, size_t size, ResponseFrame* out) {
    Json::Value root;
    if (!parseJson(text, size, &root) || !root.isObject()) return false;
    ResponseFrame frame;
    // An absent member keeps the default of ResponseFrame; one present as null fails the type
    // check and rejects the frame.
    if (const Json::Value* v = findMember(root, GF::Key::succ)) {
        if (!v->isBool()) return false;
        frame.succ = v->asBool();
    }
    if (const Json::Value* v = findMember(root, GF::Key::errCode)) {
        if (!v->isInt()) return false;
        frame.errCode = v->asInt();
    }
    if (const Json::Value* v = findMember(root, GF::Key::pt)) {
        if (!v->isString()) return false;
        frame.pt = v->asString();
    }
    if (const Json::Value* v = findMember(root, GF::Key::data)) frame.data = *v;
    *out = std::move(frame);
    return true;
}

Json::Value makeResponseFrame(const std::string& pt, bool succ, int errCode, const Json::Value& data) {
    Json::Value frame(Json::objectValue);
    frame[GF::Key::succ] = succ;
    frame[GF::Key::errCode] = errCode;
    frame[GF::Key::pt] = pt;
    frame[GF::Key::data] = data;
    return frame;
}

bool parseRequestEnvelope(const char* text, size_t size, RequestEnvelope* out) {
    Json::Value root;
    if (!parseJson(text, size, &root) || !root.isObject()) return false;
    RequestEnvelope envelope;
    // On this non-const root, operator[] inserts a null for a missing key, so an absent member
    // fails the type checks below. The references stay valid through later insertions because the
    // members live in map nodes.
    const Json::Value& appVer = root[GF::Key::appVer];
    const Json::Value& pt = root[GF::Key::pt];
    const Json::Value& ptVer = root[GF::Key::ptVer];
    const Json::Value& uuid = root[GF::Key::uuid];
    const Json::Value& data = root[GF::Key::data];
    // isUInt also turns down negative ids and those above 4294967295.
    if (!appVer.isString() || !pt.isString() || !ptVer.isInt() || !uuid.isUInt()) return false;
    if (!data.isObject() && !data.isNull()) return false;
    envelope.appVer = appVer.asString();
    envelope.pt = pt.asString();
    envelope.ptVer = ptVer.asInt();
    envelope.uuid = uuid.asUInt();
    envelope.data = data;
    *out = std::move(envelope);
    return true;
}

}  // namespace protocol

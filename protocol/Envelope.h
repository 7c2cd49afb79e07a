// The envelope of a request, the frame of a response, and their compact JSON text.
//
// Request:  {"appVer": string, "data": object|null, "pt": string, "ptVer": 1, "uuid": integer}
// Response: {"succ": bool, "errCode": integer, "pt": string, "data": any}
// Object members are written in ascending byte order of their keys, with no whitespace and no trailing
// newline; strings stay UTF-8.
//
// Every function here is pure and safe on any thread (the dev server parses on many); a CompactJsonWriter
// belongs to one thread at a time. Nothing throws: parsers answer false on any fault and then leave
// their output as it was.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <memory>
#include <string>

namespace protocol {

/// One reusable compact writer: write() overwrites the text of the previous call.
class CompactJsonWriter {
  public:
    CompactJsonWriter();
    ~CompactJsonWriter();
    CompactJsonWriter(const CompactJsonWriter&) = delete;
    CompactJsonWriter& operator=(const CompactJsonWriter&) = delete;

    /// The compact text of `value`, valid until the next call.
    const std::string& write(const Json::Value& value);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The request envelope around `data` (which should be an object or null), with ptVer set to
/// GF::kProtocolVersion.
Json::Value makeRequestEnvelope(const std::string& pt, const Json::Value& data, const std::string& appVer,
                                unsigned uuid);

/// Strict parse of a whole text: no comments, nothing after the root, nesting at most `nestingLimit` deep.
/// False on any fault. Safe on any thread.
bool parseJson(const char* text, size_t size, Json::Value* out, int nestingLimit = 200);

/// A response frame read from its JSON text.
struct ResponseFrame {
    bool succ = false;
    int errCode = 0;
    std::string pt;
    Json::Value data;
};

/// Reads the frame of an inflated response. False when the text is not JSON, the root is not an object,
/// or a frame member has the wrong type ("succ" not a bool, "errCode" not an int, "pt" not a string).
/// A missing member reads as false, 0, "" and null.
bool parseResponseFrame(const char* text, size_t size, ResponseFrame* out);

/// The JSON value of a response frame (what the server sends, before compression).
Json::Value makeResponseFrame(const std::string& pt, bool succ, int errCode, const Json::Value& data);

/// A request envelope read from its JSON text (the server side of makeRequestEnvelope).
struct RequestEnvelope {
    std::string appVer;
    Json::Value data;
    std::string pt;
    int ptVer = 0;
    unsigned uuid = 0;
};
/// False when the text is not a JSON object, or a member is missing or has the wrong type ("appVer" and
/// "pt" strings, "ptVer" an int, "uuid" unsigned; "data" an object, or null or absent).
bool parseRequestEnvelope(const char* text, size_t size, RequestEnvelope* out);

}  // namespace protocol

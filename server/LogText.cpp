#include "server/LogText.h"

namespace devserver {
namespace {

// The escaped form of `text`'s first `maxBytes`; `quoted` keeps spaces and escapes double quotes.
std::string escaped(const std::string& text, size_t maxBytes, bool quoted) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    const size_t count = text.size() < maxBytes ? text.size() : maxBytes;
    out.reserve(count + 8);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (quoted && c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f || (c == ' ' && !quoted)) {
            // A bare space would let a field pose as the next one ("user=a result=ok").
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (count < text.size()) out += "...";
    return out;
}

}  // namespace

std::string logField(const std::string& text, size_t maxBytes) {
    return text.empty() ? "-" : escaped(text, maxBytes, false);
}

std::string logQuoted(const std::string& text, size_t maxBytes) {
    return "\"" + escaped(text, maxBytes, true) + "\"";
}

}  // namespace devserver

/*
 * Turns JSON text into a Value tree by recursive descent, with some leniency for hand-written
 * files: comments, trailing commas and a leading byte-order mark are accepted. The parse function
 * runs a Parser over the text; parseValue looks at one character and picks the routine for that
 * kind of value, and objects and arrays call back into parseValue for their contents. The routines
 * share one read position and return false on failure, which callers pass straight up. The first
 * failure is remembered and later becomes a message with line and column.
 */
#include "engine/layout/LayoutJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace eng {
namespace layout_json {
namespace {

// Limits the recursion, and so the stack used by hostile or broken nesting: 256 nested arrays or
// objects are accepted, the 257th fails.
constexpr int kMaxDepth = 256;

// Works on a borrowed byte range that must outlive the parser. One instance serves one document,
// since neither the position nor the recorded error is ever reset. parseValue and the routines
// below it expect whitespace to be skipped already, and leave the position just past what they
// read.
class Parser {
  public:
    Parser(const char* begin, const char* end) : p_(begin), begin_(begin), end_(end) {}

    bool parseDocument(Value& out) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // editors' byte-order mark
        // A document may be any single value, not just an object or array; empty text fails in
        // parseValue.
        if (!skipSpace() || !parseValue(out, 0) || !skipSpace()) return false;
        if (p_ != end_) return fail("extra text after the document");
        return true;
    }

    // Call only after a failed parse, because message_ is null until then. Line and column start
    // at 1, and columns count bytes, so a two-byte UTF-8 character advances the column by two.
    std::string error() const {
        int line = 1, column = 1;
        for (const char* c = begin_; c < errorAt_ && c < end_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message_;
    }

  private:
    bool fail(const char* message) {
        // Only the first failure is kept. It is the innermost one, recorded where the trouble was
        // found, and a later call can't replace it with a vaguer message.
        if (!message_) {
            message_ = message;
            errorAt_ = p_;
        }
        return false;
    }

    /// Whitespace and comments; false on an unterminated comment.
    bool skipSpace() {
        while (p_ < end_) {
            char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
                while (p_ < end_ && *p_ != '\n') ++p_;
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
                const char* close = nullptr;
                for (const char* q = p_ + 2; q + 1 < end_; ++q)
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                if (!close) return fail("unterminated comment");
                p_ = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Compares a prefix only. In "nullx" the word null is accepted, and the leftover x is then
    // refused by the caller, which expects a separator, a closing bracket or the end.
    bool literal(const char* word, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0)
            return fail("unknown literal");
        p_ += n;
        return true;
    }

    // The depth passed in counts the containers already open. Only objects and arrays raise it, so
    // a top-level array is at depth 1 and a number inside it adds nothing.
    bool parseValue(Value& out, int depth) {
        if (p_ >= end_) return fail("a value was expected");
        switch (*p_) {
            case '{':
                return parseObject(out, depth + 1);
            case '[':
                return parseArray(out, depth + 1);
            case '"': {
                std::string s;
                if (!parseString(s)) return false;
                out = Value(std::move(s));
                return true;
            }
            case 't':
                if (!literal("true", 4)) return false;
                out = Value(true);
                return true;
            case 'f':
                if (!literal("false", 5)) return false;
                out = Value(false);
                return true;
            case 'n':
                if (!literal("null", 4)) return false;
                out = Value();
                return true;
            default:
                return parseNumber(out);
        }
    }

    bool parseObject(Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nested too deep");
        ++p_;  // '{'
        Value::DictionaryType members;
        if (!skipSpace()) return false;
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            out = Value(std::move(members));
            return true;
        }
        // Each pass starts at a member name and reads one name, colon and value. The result is
        // built in a local dictionary and moved to out only at the closing brace.
        for (;;) {
            if (p_ >= end_ || *p_ != '"') return fail("a member name in quotes was expected");
            std::string key;
            if (!parseString(key) || !skipSpace()) return false;
            if (p_ >= end_ || *p_ != ':') return fail("':' was expected after a member name");
            ++p_;
            Value item;
            if (!skipSpace() || !parseValue(item, depth) || !skipSpace()) return false;
            members[std::move(key)] = std::move(item);  // a repeated name keeps the last value
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                if (p_ < end_ && *p_ == '}') {  // a trailing comma, as hand-written files have
                    ++p_;
                    out = Value(std::move(members));
                    return true;
                }
                continue;
            }
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                out = Value(std::move(members));
                return true;
            }
            return fail("',' or '}' was expected");
        }
    }

    bool parseArray(Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nested too deep");
        ++p_;  // '['
        Value::ArrayType items;
        if (!skipSpace()) return false;
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            out = Value(std::move(items));
            return true;
        }
        for (;;) {
            // The element is added first and parsed in place. The reference stays valid because
            // nested arrays fill their own local list, not this one. The trailing-comma check
            // below keeps "[1,]" from adding a second, empty element.
            items.emplace_back();
            if (!parseValue(items.back(), depth) || !skipSpace()) return false;
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                if (p_ < end_ && *p_ == ']') {
                    ++p_;
                    out = Value(std::move(items));
                    return true;
                }
                continue;
            }
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                out = Value(std::move(items));
                return true;
            }
            return fail("',' or ']' was expected");
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Moves past the digits only when all four are valid, so an error points at the start of the
    // group.
    bool readHex4(unsigned& out) {
        if (end_ - p_ < 4) return fail("four hex digits were expected after \\u");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(p_[i]);
            if (d < 0) return fail("four hex digits were expected after \\u");
            out = out * 16 + static_cast<unsigned>(d);
        }
        p_ += 4;
        return true;
    }

    // Writes a code point as one to four UTF-8 bytes, with six bits in each byte after the first.
    // For example, 0x20AC falls in the three-byte range and becomes E2 82 AC.
    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects the position on the opening quote and appends the decoded text to out. Bytes other
    // than quotes and backslashes are copied unchanged, so UTF-8 text and raw line breaks pass
    // through.
    bool parseString(std::string& out) {
        ++p_;  // opening quote
        for (;;) {
            // Copy the plain run in one go.
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\') ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ >= end_) return fail("unterminated string");
            char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            ++p_;  // the backslash
            if (p_ >= end_) return fail("unterminated string");
            char e = *p_++;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp;
                    if (!readHex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                            return fail("a surrogate pair needs its second half");
                        p_ += 2;
                        if (!readHex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return fail("a surrogate pair needs its second half");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("a lone second half of a surrogate pair");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    // Steps back so the error points at the unknown letter and not after it.
                    --p_;
                    return fail("unknown escape in a string");
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Checks the JSON number grammar by hand first, then converts exactly the range from start to
    // p_. This keeps out forms such as ".5", "+1" or "inf". It is also where parseValue sends any
    // unexpected character, hence the general message when no digit is found.
    bool parseNumber(Value& out) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ >= end_ || !isDigit(*p_)) {
            p_ = start;
            return fail("a value was expected");
        }
        // A leading zero stands alone: in "012" the number ends after 0, and the caller then fails
        // on the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ >= end_ || !isDigit(*p_)) return fail("digits were expected after '.'");
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ >= end_ || !isDigit(*p_)) return fail("digits were expected in the exponent");
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        // Numbers without a fraction or exponent stay 64-bit integers, which keeps large values
        // exact. 9223372036854775807 still fits; one more overflows and falls through to the
        // double conversion. "1e2" is a double even though its value is whole.
        if (integral) {
            int64_t i = 0;
            auto r = std::from_chars(start, p_, i);
            if (r.ec == std::errc() && r.ptr == p_) {
                out = Value(i);
                return true;
            }
        }
        double d = 0;
        auto r = std::from_chars(start, p_, d);
        // The conversion must consume the whole checked range.
        if (r.ptr != p_ || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
            p_ = start;
            return fail("a number that cannot be read");
        }
        if (r.ec == std::errc::result_out_of_range) {
            // Out of range: a huge magnitude (or an underflow to zero), as strtod would answer.
            bool negative = *start == '-';
            bool tiny = false;
            for (const char* c = start; c < p_; ++c)
                if (*c == 'e' || *c == 'E') {
                    tiny = c + 1 < p_ && c[1] == '-';
                    break;
                }
            d = tiny ? 0.0 : HUGE_VAL;
            if (negative) d = -d;
        }
        out = Value(d);
        return true;
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    const char* message_ = nullptr;
    const char* errorAt_ = nullptr;
};

}  // namespace

// On failure out is set to a null Value, so a partly read tree never reaches the caller. error may
// be null, and it is left untouched on success.
bool parse(const std::string& text, Value& out, std::string* error) {
    Parser parser(text.data(), text.data() + text.size());
    Value result;
    if (!parser.parseDocument(result)) {
        out = Value();
        if (error) *error = parser.error();
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace layout_json
}  // namespace eng

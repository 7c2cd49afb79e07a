/*
 * Turns the bytes of one connection into one request at a time, whatever pieces they arrive in.
 * feed() is a state machine: phase_ says what the next byte belongs to, line_ gathers unfinished
 * text and remaining_ counts the body bytes still due. parseHead() checks the head and picks the
 * body phase, and finishBody() ends the request. Bytes past the request stay unconsumed, so the
 * caller passes them again after reset().
 */
#include "server/HttpRequestReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace devserver {
namespace {

constexpr size_t kMaxChunkLine = 256;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

bool isToken(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
    return true;
}

// `token` must be lower case, since only the header value is lowered. "Keep-Alive, Upgrade" is
// compared as "keep-alive" and "upgrade", whole items only, so "closed" does not match "close".
bool hasListToken(const std::string& value, const char* token) {
    size_t start = 0;
    const std::string text = lower(value);
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (trim(text.substr(start, comma - start)) == token) return true;
        start = comma + 1;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

HttpRequestReader::HttpRequestReader(size_t maxBody, size_t maxHead) : maxBody_(maxBody), maxHead_(maxHead) {}

void HttpRequestReader::reset() {
    phase_ = Phase::head;
    line_.clear();
    remaining_ = 0;
    started_ = false;
    continueReported_ = false;
    status_ = 0;
    request_ = HttpRequest();
}

// Keep-alive goes off because the reader stops in the middle of a request, and where the next one
// would start is unknown.
HttpRequestReader::State HttpRequestReader::fail(int status) {
    status_ = status;
    request_.keepAlive = false;
    return State::failed;
}

HttpRequestReader::State HttpRequestReader::feed(const char* data, size_t size, size_t* consumed) {
    size_t used = 0;
    State state = State::needMore;
    while (used < size && state == State::needMore) {
        const char* at = data + used;
        const size_t left = size - used;
        switch (phase_) {
            case Phase::head: {
                // Blank lines before a request line are allowed and skipped.
                if (line_.empty() && (*at == '\r' || *at == '\n')) {
                    ++used;
                    break;
                }
                started_ = true;
                // The closing blank line may be split between two calls, so the search steps back
                // three bytes: with 10 bytes held it starts at 7. Earlier bytes cannot begin a new
                // match.
                const size_t searchFrom = line_.size() < 3 ? 0 : line_.size() - 3;
                // One byte above the limit is let in, so that a size past maxHead_ shows a head
                // that is too long.
                const size_t take = std::min(left, maxHead_ + 1 - line_.size());
                line_.append(at, take);
                // With 10 bytes held and 20 taken, a match at 18 ends the head at 22; the 8 bytes
                // after it are given back, so 12 count as used.
                const size_t end = line_.find("\r\n\r\n", searchFrom);
                if (end == std::string::npos) {
                    used += take;
                    if (line_.size() > maxHead_) state = fail(431);
                    break;
                }
                // Give back what belongs to the body or to the next request.
                used += take - (line_.size() - (end + 4));
                // Keeps the CRLF of the last header line and drops the blank line, so parseHead()
                // finds a CRLF after every line.
                line_.resize(end + 2);
                state = parseHead();
                break;
            }
            case Phase::lengthBody: {
                const size_t take = std::min(left, remaining_);
                request_.body.append(at, take);
                used += take;
                remaining_ -= take;
                if (remaining_ == 0) state = finishBody();
                break;
            }
            case Phase::chunkSize:
            case Phase::chunkDataEnd:
            case Phase::trailers: {
                // These phases go byte by byte, so line_ never takes in bytes of the chunk or
                // request that follows.
                line_.push_back(*at);
                ++used;
                const bool lineEnded = line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\r\n") == 0;
                if (phase_ == Phase::chunkDataEnd) {
                    if (line_.size() == 2) {
                        // This return skips the end of feed(), so it has to set *consumed itself.
                        if (!lineEnded) return *consumed = used, fail(400);
                        line_.clear();
                        phase_ = Phase::chunkSize;
                    }
                    break;
                }
                if (phase_ == Phase::trailers) {
                    // An empty trailer block is a lone CRLF; otherwise a blank line ends it. The
                    // trailer fields are dropped, but their total size is still held to maxHead_.
                    if (line_ == "\r\n" || (lineEnded && line_.size() >= 4 &&
                                            line_.compare(line_.size() - 4, 4, "\r\n\r\n") == 0)) {
                        line_.clear();
                        state = finishBody();
                    } else if (line_.size() > maxHead_) {
                        state = fail(431);
                    }
                    break;
                }
                if (!lineEnded) {
                    if (line_.size() > kMaxChunkLine) state = fail(400);
                    break;
                }
                size_t chunk = 0;
                size_t digits = 0;
                for (; digits < line_.size() && hexDigit(line_[digits]) >= 0; ++digits) {
                    // The size is built from the left: "1a" gives 1, then 26. Testing after each
                    // digit stops a long run of digits at the body limit. The body never exceeds
                    // maxBody_, so the room left cannot wrap below zero.
                    chunk = chunk * 16 + static_cast<size_t>(hexDigit(line_[digits]));
                    // The cap is crossed by the announced size: no byte of it is read.
                    if (chunk > maxBody_ - request_.body.size()) return *consumed = used, fail(413);
                }
                // The line ends in CRLF, which is no hex digit, so this index stays inside it. An
                // extension after ';' is ignored.
                const char after = line_[digits];
                if (digits == 0 || (after != '\r' && after != ';' && after != ' ' && after != '\t')) {
                    state = fail(400);
                    break;
                }
                line_.clear();
                if (chunk == 0) {
                    phase_ = Phase::trailers;
                } else {
                    remaining_ = chunk;
                    phase_ = Phase::chunkData;
                }
                break;
            }
            case Phase::chunkData: {
                const size_t take = std::min(left, remaining_);
                request_.body.append(at, take);
                used += take;
                remaining_ -= take;
                if (remaining_ == 0) phase_ = Phase::chunkDataEnd;
                break;
            }
            case Phase::done:
                state = State::complete;
                break;
        }
    }
    if (state == State::needMore && phase_ == Phase::done) state = State::complete;
    *consumed = used;
    return state;
}

HttpRequestReader::State HttpRequestReader::parseHead() {
    // line_ holds the request line and the header lines, each ending in CRLF.
    size_t pos = line_.find("\r\n");
    const std::string requestLine = line_.substr(0, pos);
    pos += 2;
    const size_t sp1 = requestLine.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string::npos || requestLine.find(' ', sp2 + 1) != std::string::npos) return fail(400);
    request_.method = requestLine.substr(0, sp1);
    std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string version = requestLine.substr(sp2 + 1);
    if (!isToken(request_.method) || target.empty() || target[0] != '/') return fail(400);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return fail(400);
    request_.path = target.substr(0, target.find('?'));
    // The version sets the default, which a Connection header below may change.
    request_.keepAlive = version == "HTTP/1.1";

    bool haveLength = false, chunked = false;
    size_t length = 0;
    while (pos < line_.size()) {
        const size_t end = line_.find("\r\n", pos);
        const std::string headerLine = line_.substr(pos, end - pos);
        pos = end + 2;
        const size_t colon = headerLine.find(':');
        if (colon == std::string::npos) return fail(400);
        const std::string name = headerLine.substr(0, colon);
        if (!isToken(name)) return fail(400);  // also refuses folded lines and a space before the colon
        const std::string value = trim(headerLine.substr(colon + 1));
        // A lone CR or LF does not end a header line here, so it would stay in the value; it is
        // refused with the other control bytes.
        for (unsigned char c : value)
            if (c < ' ' && c != '\t') return fail(400);
        const std::string key = lower(name);
        if (key == "content-length") {
            if (value.empty() || value.size() > 18 ||
                value.find_first_not_of("0123456789") != std::string::npos)
                return fail(400);
            // At most 18 digits get this far, so stoull() cannot overflow and throw. A repeated
            // header is accepted if it gives the same number.
            const size_t parsed = std::stoull(value);
            if (haveLength && parsed != length) return fail(400);
            haveLength = true;
            length = parsed;
        } else if (key == "transfer-encoding") {
            // "gzip, chunked" or a second such header is answered 501, as a single chunked coding
            // is all that feed() decodes.
            if (chunked || lower(value) != "chunked") return fail(501);
            chunked = true;
        } else if (key == "connection") {
            if (hasListToken(value, "close"))
                request_.keepAlive = false;
            else if (hasListToken(value, "keep-alive"))
                request_.keepAlive = true;
        } else if (key == "expect") {
            if (lower(value) != "100-continue") return fail(417);
            request_.expectContinue = true;
        }
        request_.headers.emplace_back(name, value);
    }
    // Checked after the loop because the two headers may come in either order.
    if (haveLength && chunked) return fail(400);
    line_.clear();
    if (chunked) {
        phase_ = Phase::chunkSize;
    } else if (length > maxBody_) {
        return fail(413);
    } else if (length > 0) {
        remaining_ = length;
        request_.body.reserve(length);
        phase_ = Phase::lengthBody;
    } else {
        return finishBody();
    }
    // Only a request with a body still to come gets here. phase_ is already set, so the next
    // feed() goes on with the body once the caller has answered.
    if (request_.expectContinue && !continueReported_) {
        continueReported_ = true;
        return State::headComplete;
    }
    return State::needMore;
}

// The request stays readable until reset(); until then feed() takes no bytes and answers complete
// again.
HttpRequestReader::State HttpRequestReader::finishBody() {
    phase_ = Phase::done;
    return State::complete;
}

}  // namespace devserver

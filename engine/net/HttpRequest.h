// The value types of one HTTP exchange: what the game hands to HttpClient and what comes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

/// Names one sent request; 0 is never a valid id.
using HttpRequestId = uint64_t;

/// What a completion receives.
struct HttpResponse {
    /// The id send() returned for the request this answers.
    HttpRequestId requestId = 0;
    /// The HTTP status, or 0 when no HTTP answer came (refused, timed out, TLS failure ...).
    int status = 0;
    /// Body bytes as received. Empty when the transfer failed part-way.
    std::string body;
    /// Empty when a 2xx answer arrived; curl's text for a transfer error; "HTTP <status>" for an error
    /// status.
    std::string error;

    /// True only for a 2xx status with no transfer error.
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

/// What send() takes; moved into the client.
struct HttpRequest {
    using Completion = std::function<void(const HttpResponse&)>;

    /// http:// or https:// only; other schemes fail with a transfer error.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    /// Sent as the POST body, byte for byte (may hold zero bytes). Ignored for GET.
    std::string body;
    /// Extra request headers, each "Name: value".
    std::vector<std::string> headers;
    /// Runs on the main thread, once, unless the request is cancelled first.
    Completion onComplete;
    /// Groups requests for HttpClient::cancelAll(owner); never dereferenced.
    const void* owner = nullptr;
    /// The most body bytes this request takes (0: no cap). A longer answer is cut off as soon as it
    /// passes the cap (or announces a longer length) and fails with a transfer error; nothing past the
    /// cap is kept.
    size_t maxResponseBytes = 0;
};

}  // namespace eng

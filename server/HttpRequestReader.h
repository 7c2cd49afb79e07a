// Reads HTTP/1.1 requests from a connection's bytes as they arrive, one request at a time. Nothing is
// buffered past the limits: the head is capped, and the body is capped for every framing (a length, or
// chunks) the moment the cap is crossed, so a caller can answer 413 without reading the rest. A request
// framed two ways at once (a length and chunks) is refused, so no proxy can read it differently.
// Not thread-safe: one reader per connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct HttpRequest {
    std::string method;
    std::string path;  ///< without the query
    std::string body;
    bool keepAlive = true;
    bool expectContinue = false;  ///< the client waits for "100 Continue" before it sends the body
    std::vector<std::pair<std::string, std::string>> headers;
    uint64_t connectionId = 0;  ///< set by the front: which connection brought the request (0: none)
    /// Set by the front: the handler runs on the event thread that read the request, where it may not
    /// wait long (HttpAnswer::runOnWorker sends the request to a worker).
    bool onEventThread = false;
    std::string peer;           ///< set by the front: the client's address (a balancer's client, named by it)
};

class HttpRequestReader {
  public:
    enum class State { needMore, headComplete, complete, failed };

    explicit HttpRequestReader(size_t maxBody, size_t maxHead = 16 * 1024);

    /// Consumes bytes from `data` (up to `size`) and answers how many it took and where it stands. At
    /// `headComplete` (once per request, when the client asked for "100 Continue") the caller may answer
    /// and call again; at `complete` the request is in request(); at `failed` status() is the answer.
    State feed(const char* data, size_t size, size_t* consumed);
    /// True when some bytes of a request (or its whole head) have arrived.
    bool started() const { return started_; }
    const HttpRequest& request() const { return request_; }
    /// The complete request, moved out (request() is empty after it until the next one).
    HttpRequest takeRequest() { return std::move(request_); }
    /// The HTTP status for a failed request: 400, 413, 431 or 501.
    int status() const { return status_; }
    /// Starts over for the next request on the same connection.
    void reset();

  private:
    enum class Phase { head, lengthBody, chunkSize, chunkData, chunkDataEnd, trailers, done };
    State fail(int status);
    State parseHead();
    State finishBody();

    size_t maxBody_, maxHead_;
    Phase phase_ = Phase::head;
    std::string line_;  // the head, a chunk size line or the trailers, as far as they have arrived
    size_t remaining_ = 0;
    bool started_ = false;
    bool continueReported_ = false;
    int status_ = 0;
    HttpRequest request_;
};

}  // namespace devserver

// The dev server's HTTP/1.1 front: one listening socket (exclusive: a taken port is an error, never
// shared), a few event threads that do the reads, writes and TLS steps on non-blocking sockets (each
// connection stays on one of them; the first accepts and deals new connections out in turn), and a
// fixed pool of workers that only ever run complete requests. A worker writes its answer itself as far
// as the socket takes it at once (the rest goes back to the connection's event thread), so an answer
// needs no second trip through an event thread. An idle or slow connection costs a socket and a buffer,
// never a worker, so it cannot starve the requests that are ready; spreading the sockets over several
// event threads keeps the TLS and socket work of many busy connections off one core.
//
// Limits: a deadline for each whole request (head and body, from its first byte), an idle time between
// keep-alive requests, a cap on requests per connection, a cap on connections per peer address and in
// all (a full table closes its longest-idle connection for a new one, so idle sockets cannot keep honest
// clients out), and the body cap for every framing (413 as soon as it is crossed). The handler runs on a
// worker thread and must be thread-safe; nothing here throws.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpRequestReader.h"

namespace devserver {

struct HttpLimits {
    size_t maxBody = 256 * 1024;
    std::chrono::milliseconds requestDeadline{10000};  ///< head and body of one request, and its answer
    std::chrono::milliseconds idleTimeout{5000};       ///< between requests on a kept-alive connection
    int maxRequestsPerConnection = 1000;
    int maxConnectionsPerPeer = 64;
    int maxConnections = 8192;
    int workers = 16;
    int eventThreads = 8;  ///< threads doing the sockets' reads, writes and TLS (at least one)
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
};

class HttpFront {
  public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;
    /// A line for the log (refused connections); called on the event thread.
    using Log = std::function<void(const std::string&)>;

    HttpFront();
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// TLS with this certificate and key (PEM files); plain HTTP when never called. False with `error`.
    bool useTls(const std::string& certFile, const std::string& keyFile, std::string* error);
    /// Binds and listens on host:port (0: any free port); answers the port, or -1 with `error`
    /// ("address in use" when another socket listens there).
    int bind(const std::string& host, int port, std::string* error);
    /// Serves until stop(); blocks. Call once after bind().
    void run(const HttpLimits& limits, Handler handler, Log log);
    /// Makes run() return, which closes the listening socket and every connection; safe from any thread.
    void stop();

  private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace devserver

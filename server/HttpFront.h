// The dev server's HTTP/1.1 front: one listening socket (exclusive: a taken port is an error, never
// shared), event threads that do the reads, writes and TLS steps on non-blocking sockets (each
// connection stays on one of them; the first accepts and deals new connections out in turn), and a
// fixed pool of workers. A complete request runs on the event thread that read it (answerOnEventThread),
// with no hand-off to another thread and back; a request whose handler says it may wait long (its answer
// asks runOnWorker) runs again on a worker, which writes its answer itself as far as the socket takes it
// at once (the rest goes back to the connection's event thread). A request that runs on an event thread
// holds that thread's other connections meanwhile, so the handler must send anything slow to a worker.
// An idle or slow connection costs a socket and a buffer, never a thread, so it cannot starve the
// requests that are ready; spreading the sockets over several event threads keeps the TLS and socket
// work of many busy connections off one core.
//
// Limits: a deadline for each whole request (head and body, from its first byte), an idle time between
// keep-alive requests, a cap on requests per connection, a cap on connections per peer address and in
// all (a full table closes its longest-idle connection for a new one, so idle sockets cannot keep honest
// clients out), and the body cap for every framing (413 as soon as it is crossed). Nothing here throws.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/HttpRequestReader.h"

namespace devserver {

struct HttpLimits {
    size_t maxBody = 256 * 1024;
    std::chrono::milliseconds requestDeadline{10000};  ///< head and body of one request, and its answer
    std::chrono::milliseconds idleTimeout{5000};       ///< between requests on a kept-alive connection
    int maxRequestsPerConnection = 1000;
    int maxConnectionsPerPeer = 64;
    int maxConnections = 8192;
    int workers = 16;      ///< threads for the requests that may wait long
    int eventThreads = 8;  ///< threads doing the sockets' reads, writes and TLS (at least one)
    bool answerOnEventThread = true;  ///< false: every request runs on a worker
    /// Trusted load balancers (numeric addresses): their connections open with a PROXY protocol header,
    /// and the client it names is the connection's peer (for the per-peer cap and the log).
    std::vector<std::string> proxyProtocolFrom;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
    /// From a handler on an event thread: the request may wait long (for a lock, a verification), so it runs
    /// again on a worker; nothing else of this answer is used.
    bool runOnWorker = false;
};

class HttpFront {
  public:
    /// Runs on an event thread (request.onEventThread) or on a worker; must be thread-safe.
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
    /// Connections open now (for the metrics); safe from any thread.
    int openConnections() const;

  private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace devserver

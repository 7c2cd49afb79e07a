// HTTP(S) client: transfers run on one worker thread (libcurl), completions are handed to the
// MainThreadQueue and so run on the main thread when the frame drains it. TLS verification is always on.
//
// send, cancel, cancelAll, setSettings and shutdown are called from the main thread.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpRequest.h"

namespace eng {

class HttpClient {
  public:
    /// Transfer settings; each request uses those in force when it was sent.
    struct Settings {
        /// PEM file of the CA certificates to trust instead of the system's; empty = system default.
        std::string caBundlePath;
        /// Limit for connecting, in milliseconds; the total limit below is also in milliseconds.
        long connectTimeoutMs = 10000;
        /// Limit for the whole transfer, connect included.
        long totalTimeoutMs = 30000;
    };

    /// The game's client, alive until the end of the process.
    static HttpClient& instance();

    /// A client with default settings, or with `settings`; its worker thread starts with the first send.
    HttpClient();
    explicit HttpClient(Settings settings);
    /// Same as shutdown().
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Applies to requests sent from now on.
    void setSettings(const Settings& settings);
    /// The settings in force.
    Settings settings() const;

    /// Queues the request and returns its id (never 0). After shutdown() nothing is sent: answers 0 and
    /// the completion never runs.
    HttpRequestId send(HttpRequest request);
    /// The completion of `id` never runs, even if the answer is already waiting in the queue. In-flight
    /// transfers are aborted. Unknown or finished ids are ignored.
    void cancel(HttpRequestId id);
    /// cancel() for every open request sent with this owner. A null owner matches nothing.
    void cancelAll(const void* owner);
    /// Aborts every transfer, stops the worker and drops every completion not yet run. Idempotent.
    void shutdown();
    /// Requests sent whose completion has not run yet (nor been cancelled).
    size_t openRequestCount() const;

  private:
    struct Shared;  // outlives the client while completions it posted wait in the queue
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace eng

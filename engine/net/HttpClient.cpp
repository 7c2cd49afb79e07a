/*
 * Sends HTTP requests from one worker thread and hands the answers to the main thread. send()
 * registers the completion under an id, queues a job and wakes the worker, which drives its
 * transfers through a single curl multi handle. A finished transfer becomes a response posted to
 * the main-thread queue, where deliver() takes the completion out and calls it. The table of open
 * ids decides everything: cancelling removes the id, and the worker and deliver() both drop work
 * whose id is missing. One mutex guards the shared state, and shutdown is final.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sched/MainThreadQueue.h"

namespace eng {
namespace {

const char* const kTag = "HttpClient";

// curl's global setup has to run before other curl calls, and call_once keeps several clients from
// racing to do it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* methodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

// The URL as it may appear in a log line: user info, query and fragment can carry credentials.
std::string loggableUrl(const std::string& url) {
    // For user:pw@host/p?k=1 the cut leaves user:pw@host/p. The host part ends at index 12 and the
    // last @ before it is at 7, so 8 characters go and host/p remains. An @ in the path is left
    // alone.
    std::string out = url.substr(0, url.find_first_of("?#"));
    size_t scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t hostEnd = std::min(out.find('/', hostStart), out.size());
    size_t at = out.rfind('@', hostEnd);
    if (at != std::string::npos && at >= hostStart && at < hostEnd) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

// What the worker needs of a request. Completions stay with the main thread, so the worker never
// copies, calls or destroys game callbacks.
struct Job {
    HttpRequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    // A copy taken at send time, so later setSettings calls do not affect this request.
    HttpClient::Settings settings;
    // 0 means no limit.
    size_t maxResponseBytes = 0;
};

// Owns all that curl points into during one transfer. It cannot be copied, and the worker keeps it
// on the heap, so its address stays fixed.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string received;
    bool tooLarge = false;  // the body passed job.maxResponseBytes and was cut off
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes first because it still refers to the header list and the error buffer.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

// Called by curl for each piece of the body. Any result other than `bytes` ends the transfer. This
// also catches bodies that grow past the cap without having announced a length.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    size_t bytes = size * count;
    Transfer& t = *static_cast<Transfer*>(user);
    // `received` never exceeds the cap, so the subtraction cannot wrap, while adding the sizes
    // could. With a cap of 100 and 90 received, 10 more bytes fit and 11 are refused.
    if (t.job.maxResponseBytes > 0 && bytes > t.job.maxResponseBytes - t.received.size()) {
        t.tooLarge = true;
        return 0;  // curl aborts the transfer with a write error
    }
    // An exception must not pass through curl's C code, so running out of memory becomes a failed
    // transfer.
    try {
        t.received.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0;  // curl aborts the transfer with a write error
    }
    return bytes;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// Prepares the easy handle from t.job. On false, whatever was built so far stays in `t` and is
// freed by its destructor.
bool configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    const Job& job = t.job;
    bool ok = true;
    // One refused option fails the whole setup, so a transfer never runs with part of its limits
    // or certificate checks missing.
    auto check = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };

    check(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText));
    check(curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()));
    check(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    // A redirect is answered to the caller as its 3xx status; nothing is followed behind its back.
    check(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    // Keeps curl from using signals for timeouts, which would not suit a process with several
    // threads.
    check(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!job.settings.caBundlePath.empty())
        check(curl_easy_setopt(e, CURLOPT_CAINFO, job.settings.caBundlePath.c_str()));
    check(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.settings.connectTimeoutMs));
    check(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.settings.totalTimeoutMs));
    check(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody));
    check(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    // An announced length past the cap is refused before any of the body is read.
    if (job.maxResponseBytes > 0)
        check(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxResponseBytes)));

    if (job.method == HttpMethod::Post) {
        check(curl_easy_setopt(e, CURLOPT_POST, 1L));
        // The explicit size lets the body contain zero bytes. curl does not copy the body, so
        // job.body must stay unchanged until the transfer ends.
        check(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size())));
        check(curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.body.data()));
    } else {
        check(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    }

    bool hasExpect = false;
    for (const std::string& header : job.headers) {
        // A caller's own Expect header, in any letter case, is kept and turns off the override
        // below.
        hasExpect = hasExpect || startsWithNoCase(header, "expect:");
        // A failed append returns null and leaves the old list intact, so t.headerList is
        // overwritten only on success and can still be freed.
        curl_slist* grown = curl_slist_append(t.headerList, header.c_str());
        if (!grown) return false;
        t.headerList = grown;
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (!hasExpect) {
        // A header name with nothing after the colon tells curl to leave that header out.
        curl_slist* grown = curl_slist_append(t.headerList, "Expect:");
        if (!grown) return false;
        t.headerList = grown;
    }
    check(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));
    return ok;
}

}  // namespace

// Held through shared_ptr by the client, the worker and each posted response, so a response still
// queued after the client is gone finds valid state.
struct HttpClient::Shared {
    struct Entry {
        // Only compared, never dereferenced.
        const void* owner = nullptr;
        HttpRequest::Completion onComplete;
    };

    std::mutex mutex;
    Settings settings;
    // Starts at 1 because send() returns 0 for a refused request.
    HttpRequestId nextId = 1;
    bool stopped = false;
    // Created with the worker and freed after it has stopped; between the two, other threads only
    // call curl_multi_wakeup on it, under `mutex`.
    CURLM* multi = nullptr;
    std::deque<Job> incoming;
    // Requests sent and neither delivered nor cancelled. The worker only looks ids up here.
    std::unordered_map<HttpRequestId, Entry> open;

    // The caller must hold `mutex`: shutdown() clears `multi` under it before freeing the handle,
    // so a wakeup cannot reach a freed one.
    void wakeWorkerLocked() {
        if (multi) curl_multi_wakeup(multi);
    }

    // The answer can be outdated as soon as the lock is released; deliver() checks again on the
    // main thread.
    bool isOpen(HttpRequestId id) {
        std::lock_guard<std::mutex> lock(mutex);
        return open.count(id) != 0;
    }

    static void post(const std::shared_ptr<Shared>& self, HttpResponse response) {
        MainThreadQueue::instance().post(
            [self, response = std::move(response)]() { self->deliver(response); });
    }

    // Main thread: runs the completion unless the request was cancelled or the client shut down.
    void deliver(const HttpResponse& response) {
        HttpRequest::Completion done;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = open.find(response.requestId);
            // Cancelled or shut down after the response was posted.
            if (it == open.end()) return;
            done = std::move(it->second.onComplete);
            open.erase(it);
        }
        // Runs without the lock and with the entry already gone, so the completion may itself call
        // send() or cancel().
        if (done) done(response);
    }

    // Turns a curl result into a response. An answer outside 200 to 299 keeps its body and also
    // gets an error, so a 404 arrives with its page and "HTTP 404". The status stays 0 when no
    // answer came.
    static void finish(const std::shared_ptr<Shared>& self, Transfer& t, CURLcode result) {
        const Job& job = t.job;
        std::string url = loggableUrl(job.url);
        if (!self->isOpen(job.id)) {
            ENG_LOGD(kTag, "%s %s cancelled", methodName(job.method), url.c_str());
            return;
        }
        HttpResponse response;
        response.requestId = job.id;
        long status = 0;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // Tested first, because a body cut off by appendBody otherwise shows up as a plain write
        // error.
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "response larger than " + std::to_string(job.maxResponseBytes) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer usually says more than the generic text, and it also carries the worker's
            // own setup message.
            response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            while (!response.error.empty() &&
                   (response.error.back() == '\n' || response.error.back() == '\r'))
                response.error.pop_back();
        } else {
            response.body = std::move(t.received);
            if (status < 200 || status >= 300) response.error = "HTTP " + std::to_string(status);
        }
        ENG_LOGD(kTag, "%s %s -> %d, %zu bytes", methodName(job.method), url.c_str(), response.status,
                 response.body.size());
        if (!response.error.empty())
            ENG_LOGW(kTag, "%s %s failed: %s", methodName(job.method), url.c_str(), response.error.c_str());
        post(self, std::move(response));
    }

    // The worker: every transfer shares one multi handle, so a slow request does not hold up the others,
    // and a wakeup from send/cancel/shutdown interrupts the wait at once.
    static void run(const std::shared_ptr<Shared>& self, CURLM* multi) {
        // Owns the running transfers, keyed by easy handle because that is how curl names a
        // finished one.
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<Job> fresh;
            std::vector<std::unique_ptr<Transfer>> dropped;
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                // Leaves the loop without reporting: shutdown() has already taken the completions.
                if (self->stopped) break;
                fresh.swap(self->incoming);
                // A running transfer whose id is no longer open was cancelled. It leaves the multi
                // handle here but is logged and destroyed after the lock is released, so other
                // threads wait less.
                for (auto it = active.begin(); it != active.end();) {
                    if (self->open.count(it->second->job.id)) {
                        ++it;
                        continue;
                    }
                    curl_multi_remove_handle(multi, it->first);
                    dropped.push_back(std::move(it->second));
                    it = active.erase(it);
                }
            }
            for (const auto& t : dropped)
                ENG_LOGD(kTag, "%s %s cancelled", methodName(t->job.method), loggableUrl(t->job.url).c_str());
            dropped.clear();

            for (Job& job : fresh) {
                auto t = std::make_unique<Transfer>();
                // Moved into place before configure(), which gives curl pointers into the job.
                t->job = std::move(job);
                if (!configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    // The transfer never joined `active`, so it is reported here and destroyed at
                    // the end of this round.
                    std::snprintf(t->errorText, sizeof t->errorText, "could not set up the transfer");
                    finish(self, *t, CURLE_FAILED_INIT);
                    continue;
                }
                CURL* easy = t->easy;
                active.emplace(easy, std::move(t));
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                CURLcode result = msg->data.result;
                curl_multi_remove_handle(multi, easy);  // invalidates msg
                auto it = active.find(easy);
                if (it == active.end()) continue;
                // Comes before the erase, since finish() still reads the status from the
                // transfer's handle.
                finish(self, *it->second, result);
                active.erase(it);
            }
            // Sleeps until there is socket activity, a wakeup or one second has passed. curl
            // remembers a wakeup sent before the wait begins, so a job queued during this round is
            // not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must leave the multi handle before `active` destroys them; shutdown() frees the
        // multi handle itself after the join.
        for (auto& entry : active) curl_multi_remove_handle(multi, entry.first);
    }
};

HttpClient& HttpClient::instance() {
    // The queue is constructed first so that it is destroyed after this client has stopped its worker.
    MainThreadQueue::instance();
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : HttpClient(Settings()) {}

// No thread starts here; the first send() creates it.
HttpClient::HttpClient(Settings settings) : shared_(std::make_shared<Shared>()) {
    shared_->settings = std::move(settings);
}

// Destroying a std::thread that is still joinable ends the program, so the worker has to be joined
// first.
HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->settings = settings;
}

HttpClient::Settings HttpClient::settings() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->settings;
}

size_t HttpClient::openRequestCount() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->open.size();
}

// Returns the id to cancel with, or 0 after shutdown, in which case the completion is never
// called.
HttpRequestId HttpClient::send(HttpRequest request) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (shared_->stopped) {
        lock.unlock();
        ENG_LOGW(kTag, "%s %s not sent: the client is shut down", methodName(request.method),
                 loggableUrl(request.url).c_str());
        return 0;
    }
    HttpRequestId id = shared_->nextId++;

    // If either the multi handle or the thread cannot be created, both stay unset and the next
    // send() tries again.
    if (!worker_.joinable() && !shared_->multi) {
        initCurlOnce();
        shared_->multi = curl_multi_init();
        if (shared_->multi) {
            try {
                worker_ = std::thread([self = shared_, multi = shared_->multi] { Shared::run(self, multi); });
            } catch (const std::system_error&) {
                curl_multi_cleanup(shared_->multi);
                shared_->multi = nullptr;
            }
        }
    }
    // Registered under the same lock as the queued job; a job the worker saw without its entry
    // would be taken for cancelled.
    shared_->open.emplace(id, Shared::Entry{request.owner, std::move(request.onComplete)});
    if (!worker_.joinable()) {
        lock.unlock();
        ENG_LOGE(kTag, "%s %s failed: could not start the HTTP worker", methodName(request.method),
                 loggableUrl(request.url).c_str());
        // The failure goes through the main-thread queue like any other response, so the caller's
        // completion still hears of it.
        HttpResponse response;
        response.requestId = id;
        response.error = "could not start the HTTP worker";
        Shared::post(shared_, std::move(response));
        return id;
    }

    Job job;
    job.id = id;
    job.method = request.method;
    job.url = std::move(request.url);
    job.body = std::move(request.body);
    job.headers = std::move(request.headers);
    job.maxResponseBytes = request.maxResponseBytes;
    job.settings = shared_->settings;
    shared_->incoming.push_back(std::move(job));
    shared_->wakeWorkerLocked();
    return id;
}

// Works at each stage: a waiting job leaves the queue, a running transfer is dropped by the
// worker, and a posted response finds no entry. An unknown or delivered id does nothing.
void HttpClient::cancel(HttpRequestId id) {
    // Destroying a completion can run destructors of what it captured; if one of those called this
    // client under the lock, it would deadlock.
    HttpRequest::Completion dropped;  // destroyed after the lock is released
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto it = shared_->open.find(id);
    if (it == shared_->open.end()) return;
    dropped = std::move(it->second.onComplete);
    shared_->open.erase(it);
    auto& queue = shared_->incoming;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [id](const Job& job) { return job.id == id; }),
                queue.end());
    shared_->wakeWorkerLocked();
}

void HttpClient::cancelAll(const void* owner) {
    // Null marks a request without an owner, so it must not match all of those at once.
    if (!owner) return;
    std::vector<HttpRequest::Completion> dropped;  // destroyed after the lock is released
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<HttpRequestId> ids;
    for (auto it = shared_->open.begin(); it != shared_->open.end();) {
        if (it->second.owner != owner) {
            ++it;
            continue;
        }
        // The ids are collected because queued jobs carry no owner and can only be matched by id.
        ids.push_back(it->first);
        dropped.push_back(std::move(it->second.onComplete));
        it = shared_->open.erase(it);
    }
    if (ids.empty()) return;
    auto& queue = shared_->incoming;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&ids](const Job& job) {
                                   return std::find(ids.begin(), ids.end(), job.id) != ids.end();
                               }),
                queue.end());
    shared_->wakeWorkerLocked();
}

// Drops all open requests without calling their completions. A second call finds no thread to join
// and no handle to free.
void HttpClient::shutdown() {
    std::unordered_map<HttpRequestId, Shared::Entry> dropped;  // destroyed after the lock is released
    CURLM* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopped = true;
        shared_->incoming.clear();
        dropped.swap(shared_->open);
        shared_->wakeWorkerLocked();
        multi = shared_->multi;
    }
    // Joined without the lock, because the worker needs it to see `stopped`; holding it here would
    // deadlock.
    if (worker_.joinable()) worker_.join();
    if (multi) {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            // Cleared under the lock before the cleanup, so a late cancel() finds null and does
            // not wake a freed handle.
            shared_->multi = nullptr;
        }
        curl_multi_cleanup(multi);
    }
}

}  // namespace eng

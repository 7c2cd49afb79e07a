#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

// Event ids 0 and 1 are taken by the listener and the wake descriptor, so connection ids start at
// 2 (see nextId_).
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
constexpr auto kLinger = std::chrono::milliseconds(1000);
constexpr auto kSweepEvery = std::chrono::milliseconds(50);
constexpr size_t kReadChunk = 16 * 1024;

// Supplies the status line and also the body of the plain-text answers to failed requests; a
// status not listed here still gets a valid line, with "Error".
const char* reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 417:
            return "Expectation Failed";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// Content-Length is what lets a keep-alive client find the end of the body. With the body "Request
// Timeout\n" it is 16, the newline included.
std::string responseBytes(const HttpAnswer& answer, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += answer.body;
    return out;
}

// The text leaves out the port, so all connections from one address share one count in perPeer_. A
// family other than IPv4 or IPv6 yields "?", and such peers are counted together.
std::string peerAddress(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

// Result of one read or write attempt, the same for plain and TLS sockets. The byte count is
// filled in on done alone; closed covers both an orderly end and an error.
enum class Io { done, wouldBlock, closed };

// One non-blocking write on a socket, through TLS when `ssl` is set.
Io writeBytes(int fd, SSL* ssl, const char* data, size_t size, size_t* put) {
    if (ssl) {
        ERR_clear_error();
        const int n = SSL_write(ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (n > 0) {
            *put = static_cast<size_t>(n);
            return Io::done;
        }
        const int error = SSL_get_error(ssl, n);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) return Io::wouldBlock;
        return Io::closed;
    }
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n >= 0) {
        *put = static_cast<size_t>(n);
        return Io::done;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Io::wouldBlock;
    return Io::closed;
}

class EventLoop;

// What every event loop and worker share: the limits, the handler, the TLS context, the listening
// socket, the connection counts behind the caps, and the job queue of the workers.
struct FrontShared {
    HttpLimits limits;
    HttpFront::Handler handler;
    HttpFront::Log log;
    SSL_CTX* tls = nullptr;
    int listenFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> nextId{2};  // ids only grow, across every loop (0 and 1 are the loop's own)

    std::mutex countsMutex;  // connections are accepted on one loop and closed on any
    std::unordered_map<std::string, int> perPeer;
    int connections = 0;

    // While its job runs, the connection's socket and TLS state belong to the worker: the loop does no
    // read, write or TLS step on it and frees nothing until the job's answer is back.
    struct Job {
        EventLoop* loop;
        uint64_t id;
        int fd;
        SSL* ssl;
        bool mayKeepAlive;  // false for the last request the connection may make
        HttpRequest request;
    };
    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    bool workersStop = false;
};

// One event thread: its own epoll set and connections, and every read, write and TLS step of those.
// The first loop also accepts, and hands each new connection to the loops in turn.
class EventLoop {
  public:
    explicit EventLoop(FrontShared& shared)
        : s_(shared),
          epollFd_(::epoll_create1(EPOLL_CLOEXEC)),
          wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        watch(wakeFd_, kWakeId, EPOLLIN);
    }
    ~EventLoop() {
        for (auto& entry : connections_) dropSocket(entry.second);
        if (epollFd_ >= 0) ::close(epollFd_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    /// Makes this loop the one that accepts; `all` are the loops new connections go to, in turn.
    void acceptFor(const std::vector<EventLoop*>& all) {
        acceptTo_ = all;
        watch(s_.listenFd, kListenId, EPOLLIN);
    }

    void run() {
        std::vector<epoll_event> events(256);
        auto nextSweep = Clock::now() + kSweepEvery;
        while (!s_.stopping) {
            const int ready = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), 50);
            for (int i = 0; i < ready && !s_.stopping; ++i) {
                const uint64_t id = events[i].data.u64;
                if (id == kListenId) {
                    acceptAll();
                } else if (id == kWakeId) {
                    uint64_t count;  // one read takes the whole count and clears it
                    ssize_t got = ::read(wakeFd_, &count, sizeof count);
                    (void)got;
                    adoptArrivals();
                    deliverAnswers();
                } else {
                    auto it = connections_.find(id);
                    if (it != connections_.end()) onEvent(it->second, events[i].events);
                }
            }
            const auto now = Clock::now();
            if (now >= nextSweep) {
                sweep(now);
                nextSweep = now + kSweepEvery;
            }
        }
    }

    /// Closes every connection of this loop (after the workers stopped).
    void closeAll() {
        adoptArrivals();
        while (!connections_.empty()) close(connections_.begin()->second);
    }

    void wake() {
        const uint64_t one = 1;
        ssize_t written = ::write(wakeFd_, &one, sizeof one);
        (void)written;
    }

    /// A worker's answer for connection `id` of this loop: the response bytes, how many of them the
    /// worker wrote already, and whether the socket failed on the way. Safe from any thread.
    void post(uint64_t id, std::string out, size_t written, bool keepAlive, bool broken) {
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            done_.push_back(Done{id, std::move(out), written, keepAlive, broken});
        }
        wake();
    }

  private:
    // The usual path is reading, working, writing and back to reading; TLS puts handshake in
    // front. An answer that ends the connection goes from writing to lingering, and after that the
    // socket is closed.
    enum class Stage { handshake, reading, working, writing, lingering };

    struct Connection {
        uint64_t id = 0;
        int fd = -1;
        SSL* ssl = nullptr;
        std::string peer;
        Stage stage = Stage::reading;
        HttpRequestReader reader{0};
        std::string pending;  // bytes of the next request that arrived with this one
        std::string out;
        size_t outPos = 0;
        bool closeAfterWrite = false;
        // The client left while a worker held the socket; closed once the worker is done with it.
        bool gone = false;
        bool requestTimed = false;  // the deadline is the request's, not the idle time's
        int served = 0;
        size_t drained = 0;  // bytes thrown away while lingering
        // The event mask epoll currently holds for fd, which lets setInterest() skip the system
        // call when nothing changes. It must change together with the epoll registration.
        uint32_t interest = 0;
        // What it limits depends on the stage: the handshake, the idle wait, one request, the
        // writing of an answer or the linger. It is ignored while a worker has the request.
        Clock::time_point deadline;
    };

    struct Arrival {
        int fd;
        std::string peer;
    };
    struct Done {
        uint64_t id;
        std::string out;
        size_t written;
        bool keepAlive;
        bool broken;
    };

    // Registration is level-triggered: epoll reports a descriptor again for as long as it stays
    // ready, so a handler may leave work for the next round.
    void watch(int fd, uint64_t id, uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = id;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    }

    void setInterest(Connection& c, uint32_t events) {
        if (c.interest == events) return;
        epoll_event event{};
        event.events = events;
        event.data.u64 = c.id;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &event);
        c.interest = events;
    }

    void acceptAll() {
        for (;;) {
            sockaddr_storage address{};
            socklen_t size = sizeof address;
            const int fd = ::accept4(s_.listenFd, reinterpret_cast<sockaddr*>(&address), &size,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            std::string peer = peerAddress(address);
            bool refused = false;
            // A full table gives up its longest-idle connection of this loop for the new one, once.
            for (bool shed = false;;) {
                bool full = false;
                {
                    std::lock_guard<std::mutex> lock(s_.countsMutex);
                    int& fromPeer = s_.perPeer[peer];
                    full = s_.connections >= s_.limits.maxConnections;
                    if (fromPeer >= s_.limits.maxConnectionsPerPeer || (full && shed)) {
                        if (fromPeer == 0) s_.perPeer.erase(peer);
                        refused = true;
                    } else if (!full) {
                        ++fromPeer;
                        ++s_.connections;
                    }
                }
                if (refused || !full) break;
                shed = true;
                if (!closeLongestIdle()) refused = true;
                if (refused) {
                    std::lock_guard<std::mutex> lock(s_.countsMutex);
                    auto it = s_.perPeer.find(peer);
                    if (it != s_.perPeer.end() && it->second == 0) s_.perPeer.erase(it);
                    break;
                }
            }
            if (refused) {
                ::close(fd);
                noteRefusal(peer);
                continue;
            }
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small answers go out at once
            EventLoop* to = acceptTo_[nextLoop_++ % acceptTo_.size()];
            if (to == this) {
                adopt(fd, std::move(peer));
            } else {
                {
                    std::lock_guard<std::mutex> lock(to->arrivalsMutex_);
                    to->arrivals_.push_back(Arrival{fd, std::move(peer)});
                }
                to->wake();
            }
        }
    }

    // Closes the connection of this loop that has waited longest without a request under way (a TLS
    // handshake not done, or a kept-alive connection between requests); false when there is none.
    bool closeLongestIdle() {
        Connection* oldest = nullptr;
        for (auto& entry : connections_) {
            Connection& c = entry.second;
            const bool idle =
                c.stage == Stage::handshake ||
                (c.stage == Stage::reading && !c.reader.started() && c.out.empty() && c.pending.empty());
            if (idle && (!oldest || c.deadline < oldest->deadline)) oldest = &c;
        }
        if (!oldest) return false;
        close(*oldest);
        return true;
    }

    void adoptArrivals() {
        std::vector<Arrival> arrived;
        {
            std::lock_guard<std::mutex> lock(arrivalsMutex_);
            arrived.swap(arrivals_);
        }
        for (Arrival& a : arrived) adopt(a.fd, std::move(a.peer));
    }

    // A counted connection joins this loop.
    void adopt(int fd, std::string peer) {
        const uint64_t id = s_.nextId++;
        Connection& c = connections_[id];
        c.id = id;
        c.fd = fd;
        c.peer = std::move(peer);
        c.reader = HttpRequestReader(s_.limits.maxBody);
        c.interest = EPOLLIN;
        watch(fd, id, EPOLLIN);
        if (s_.tls) {
            c.ssl = SSL_new(s_.tls);
            SSL_set_fd(c.ssl, fd);
            SSL_set_accept_state(c.ssl);
            c.stage = Stage::handshake;
            c.requestTimed = true;
            c.deadline = Clock::now() + std::min(s_.limits.requestDeadline, s_.limits.idleTimeout);
        } else {
            c.stage = Stage::reading;
            c.deadline = Clock::now() + s_.limits.idleTimeout;
        }
    }

    void noteRefusal(const std::string& peer) {
        // One line per peer and second at most: a flood of refusals must not flood the log.
        const auto now = Clock::now();
        auto& last = lastRefusalLog_[peer];
        if (s_.log && now - last > std::chrono::seconds(1)) {
            s_.log("bubbleclimb-server: refused a connection from " + peer + " (connection limit)");
            last = now;
        }
        if (lastRefusalLog_.size() > 4096) lastRefusalLog_.clear();
    }

    void onEvent(Connection& c, uint32_t events) {
        if (c.stage == Stage::working) {
            // The client left while its request runs: its answer has nowhere to go. The worker still
            // holds the socket, so it is only unwatched now and closed when the answer comes back.
            if (events & (EPOLLHUP | EPOLLERR)) {
                ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
                c.gone = true;
                return;
            }
            // Bytes ahead of the answer wait in the socket until it is out. The interest is dropped only
            // now, when such bytes come, so a client that waits for its answer costs no epoll change.
            setInterest(c, 0);
            return;
        }
        if (c.stage == Stage::lingering) {
            char sink[kReadChunk];
            for (;;) {
                const ssize_t n = ::recv(c.fd, sink, sizeof sink, 0);
                c.drained += n > 0 ? static_cast<size_t>(n) : 0;
                if (n > 0 && c.drained <= s_.limits.maxBody) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
                close(c);
                return;
            }
        }
        if (c.stage == Stage::handshake) {
            handshake(c);
            return;
        }
        if (c.stage == Stage::writing || !c.out.empty()) {
            if (!flush(c)) return;
            if (c.stage != Stage::reading) return;
        }
        if (c.stage == Stage::reading) readRequest(c);
    }

    void handshake(Connection& c) {
        ERR_clear_error();
        const int result = SSL_do_handshake(c.ssl);
        if (result == 1) {
            c.stage = Stage::reading;
            c.requestTimed = false;
            c.deadline = Clock::now() + s_.limits.idleTimeout;
            setInterest(c, EPOLLIN);
            readRequest(c);  // the first request may have come with the last handshake bytes
            return;
        }
        const int error = SSL_get_error(c.ssl, result);
        if (error == SSL_ERROR_WANT_READ)
            setInterest(c, EPOLLIN);
        else if (error == SSL_ERROR_WANT_WRITE)
            setInterest(c, EPOLLIN | EPOLLOUT);
        else
            close(c);
    }

    Io readSome(Connection& c, char* buffer, size_t size, size_t* got) {
        if (c.ssl) {
            ERR_clear_error();
            const int n = SSL_read(c.ssl, buffer, static_cast<int>(size));
            if (n > 0) {
                *got = static_cast<size_t>(n);
                return Io::done;
            }
            const int error = SSL_get_error(c.ssl, n);
            if (error == SSL_ERROR_WANT_READ) return Io::wouldBlock;
            // TLS may have to send protocol data before it can read on, so the connection also
            // waits until it is writable.
            if (error == SSL_ERROR_WANT_WRITE) {
                setInterest(c, EPOLLIN | EPOLLOUT);
                return Io::wouldBlock;
            }
            return Io::closed;
        }
        const ssize_t n = ::recv(c.fd, buffer, size, 0);
        if (n > 0) {
            *got = static_cast<size_t>(n);
            return Io::done;
        }
        // An interrupted call counts as wouldBlock: the data is still there and level-triggered
        // epoll reports it again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Io::wouldBlock;
        return Io::closed;
    }

    Io writeSome(Connection& c, const char* data, size_t size, size_t* put) {
        return writeBytes(c.fd, c.ssl, data, size, put);
    }

    void readRequest(Connection& c) {
        // With output still queued, the interest in writability must stay, or the rest would never
        // be sent.
        if (c.out.empty()) setInterest(c, EPOLLIN);
        // Bytes that came with the previous request go first.
        if (!c.pending.empty()) {
            // Moved to a local string because feed() appends the bytes after a complete request to
            // c.pending, which must not be the buffer it is reading from.
            std::string pending;
            pending.swap(c.pending);
            if (!feed(c, pending.data(), pending.size()) || c.stage != Stage::reading) return;
        }
        char buffer[kReadChunk];
        // Reads until the socket would block or a request is complete. Stopping early under TLS
        // could strand decrypted bytes that epoll knows nothing about.
        while (c.stage == Stage::reading) {
            size_t got = 0;
            const Io io = readSome(c, buffer, sizeof buffer, &got);
            if (io == Io::wouldBlock) return;
            if (io == Io::closed) {
                close(c);
                return;
            }
            if (!feed(c, buffer, got)) return;
        }
    }

    /// Feeds bytes to the request reader; false when the connection is gone.
    bool feed(Connection& c, const char* data, size_t size) {
        while (size > 0 && c.stage == Stage::reading) {
            size_t used = 0;
            const bool wasStarted = c.reader.started();
            const HttpRequestReader::State state = c.reader.feed(data, size, &used);
            data += used;
            size -= used;
            if (!wasStarted && c.reader.started()) {
                c.requestTimed = true;
                c.deadline = Clock::now() + s_.limits.requestDeadline;
            }
            switch (state) {
                case HttpRequestReader::State::needMore:
                    break;
                case HttpRequestReader::State::headComplete:
                    c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                    if (!flush(c)) return false;
                    break;
                case HttpRequestReader::State::complete:
                    c.pending.append(data, size);
                    dispatch(c);
                    return true;
                case HttpRequestReader::State::failed: {
                    HttpAnswer answer;
                    answer.status = c.reader.status();
                    answer.contentType = "text/plain";
                    answer.body = std::string(reason(answer.status)) + "\n";
                    const uint64_t id = c.id;
                    answerAndClose(c, answer);
                    return connections_.count(id) != 0;
                }
            }
        }
        return true;
    }

    void dispatch(Connection& c) {
        c.stage = Stage::working;
        HttpRequest request = c.reader.takeRequest();
        request.connectionId = c.id + 1;  // 0 stays "no connection"
        {
            std::lock_guard<std::mutex> lock(s_.jobsMutex);
            const bool mayKeepAlive = c.served + 1 < s_.limits.maxRequestsPerConnection;
            s_.jobs.push_back(FrontShared::Job{this, c.id, c.fd, c.ssl, mayKeepAlive, std::move(request)});
        }
        s_.jobsReady.notify_one();
    }

    void answerAndClose(Connection& c, const HttpAnswer& answer) {
        c.out = responseBytes(answer, false);
        c.outPos = 0;
        c.closeAfterWrite = true;
        c.stage = Stage::writing;
        c.requestTimed = true;
        c.deadline = Clock::now() + s_.limits.requestDeadline;
        flush(c);
    }

    void deliverAnswers() {
        std::deque<Done> ready;
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            ready.swap(done_);
        }
        for (Done& done : ready) {
            auto it = connections_.find(done.id);
            if (it == connections_.end()) continue;
            Connection& c = it->second;
            ++c.served;
            if (c.gone || done.broken) {
                close(c);
                continue;
            }
            c.out = std::move(done.out);
            c.outPos = done.written;  // the rest, if any, goes out when the socket takes it
            c.closeAfterWrite = !done.keepAlive;
            c.stage = Stage::writing;
            c.requestTimed = true;
            c.deadline = Clock::now() + s_.limits.requestDeadline;
            // The next request is read at once only when its bytes are here already; bytes still in
            // the socket wake this loop through epoll.
            if (flush(c) && c.stage == Stage::reading &&
                (!c.pending.empty() || (c.ssl && SSL_pending(c.ssl) > 0)))
                readRequest(c);
        }
    }

    /// Writes what is queued; false when the connection is gone. A finished answer moves the connection
    /// on: to the next request, or to a lingering close.
    bool flush(Connection& c) {
        while (c.outPos < c.out.size()) {
            size_t put = 0;
            const Io io = writeSome(c, c.out.data() + c.outPos, c.out.size() - c.outPos, &put);
            if (io == Io::closed) {
                close(c);
                return false;
            }
            if (io == Io::wouldBlock) {
                setInterest(c, EPOLLIN | EPOLLOUT);
                return true;
            }
            c.outPos += put;
        }
        c.out.clear();
        c.outPos = 0;
        if (c.stage != Stage::writing) {
            setInterest(c, EPOLLIN);
            return true;
        }
        if (c.closeAfterWrite) {
            linger(c);
            return true;
        }
        c.reader.reset();
        c.stage = Stage::reading;
        c.requestTimed = false;
        c.deadline = Clock::now() + s_.limits.idleTimeout;
        setInterest(c, EPOLLIN);
        return true;
    }

    // The answer is out; what the client still sends is thrown away for a moment (a second, one body's
    // worth at most), so the client sees the answer instead of a reset, then the socket closes.
    void linger(Connection& c) {
        if (c.ssl) {
            ERR_clear_error();
            // Sends the TLS close notice, which has to go out before the write side is shut down.
            // The client's own notice is not waited for.
            SSL_shutdown(c.ssl);
        }
        ::shutdown(c.fd, SHUT_WR);
        c.stage = Stage::lingering;
        c.deadline = Clock::now() + kLinger;
        setInterest(c, EPOLLIN);
    }

    void sweep(Clock::time_point now) {
        // Ids are collected first because close() erases from connections_, which would invalidate
        // the running iterator.
        std::vector<uint64_t> expired;
        for (auto& entry : connections_) {
            const Connection& c = entry.second;
            if (c.stage != Stage::working && now >= c.deadline) expired.push_back(entry.first);
        }
        for (uint64_t id : expired) {
            auto it = connections_.find(id);
            if (it == connections_.end()) continue;
            Connection& c = it->second;
            // A 408 goes only to a client that sent part of a request and has no output waiting.
            // Idle connections, stalled handshakes, slow readers and ended lingers are closed
            // without a word.
            if (c.stage == Stage::reading && c.reader.started() && c.out.empty()) {
                HttpAnswer answer;
                answer.status = 408;
                answer.contentType = "text/plain";
                answer.body = "Request Timeout\n";
                answerAndClose(c, answer);
                // One try only: a client too slow to take the answer is closed at the next deadline.
                auto again = connections_.find(id);
                if (again != connections_.end() && again->second.stage == Stage::writing)
                    again->second.deadline = now + kLinger;
            } else {
                close(c);
            }
        }
    }

    void dropSocket(Connection& c) {
        if (c.ssl) SSL_free(c.ssl);
        c.ssl = nullptr;
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
    }

    void close(Connection& c) {
        {
            std::lock_guard<std::mutex> lock(s_.countsMutex);
            auto peer = s_.perPeer.find(c.peer);
            if (peer != s_.perPeer.end() && --peer->second <= 0) s_.perPeer.erase(peer);
            --s_.connections;
        }
        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
        dropSocket(c);
        connections_.erase(c.id);
    }

    FrontShared& s_;
    int epollFd_ = -1, wakeFd_ = -1;
    std::unordered_map<uint64_t, Connection> connections_;
    std::vector<EventLoop*> acceptTo_;  // set on the accepting loop only
    size_t nextLoop_ = 0;
    std::unordered_map<std::string, Clock::time_point> lastRefusalLog_;

    std::mutex arrivalsMutex_;
    std::vector<Arrival> arrivals_;
    std::mutex doneMutex_;
    std::deque<Done> done_;
};

}  // namespace

class HttpFront::Loop {
  public:
    ~Loop() {
        if (s_.listenFd >= 0) ::close(s_.listenFd);
        if (s_.tls) SSL_CTX_free(s_.tls);
    }

    bool useTls(const std::string& certFile, const std::string& keyFile, std::string* error) {
        s_.tls = SSL_CTX_new(TLS_server_method());
        if (!s_.tls || SSL_CTX_set_min_proto_version(s_.tls, TLS1_2_VERSION) != 1 ||
            SSL_CTX_use_certificate_chain_file(s_.tls, certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(s_.tls, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(s_.tls) != 1) {
            *error = "the TLS certificate or key could not be loaded";
            return false;
        }
        SSL_CTX_set_mode(s_.tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        return true;
    }

    int bind(const std::string& host, int port, std::string* error) {
        const std::string where = host + ":" + std::to_string(port);
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
            *error = "cannot listen on " + where + ": unknown address";
            return -1;
        }
        int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; it never shares a port that
        // another socket listens on. SO_REUSEPORT would, so it stays off.
        const int on = 1;
        if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (fd < 0 || ::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
            const int code = errno;
            *error = "cannot listen on " + where + ": " +
                     (code == EADDRINUSE
                          ? std::string("address in use by another program; choose a free port with --port")
                          : std::string(std::strerror(code)));
            if (fd >= 0) ::close(fd);
            ::freeaddrinfo(found);
            return -1;
        }
        ::freeaddrinfo(found);
        sockaddr_storage bound{};
        socklen_t size = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
        s_.listenFd = fd;
        return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                           : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    }

    void run(const HttpLimits& limits, Handler handler, Log log) {
        s_.limits = limits;
        s_.handler = std::move(handler);
        s_.log = std::move(log);
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
            s_.limits.maxConnections = std::min<int>(
                s_.limits.maxConnections, std::max<int>(16, static_cast<int>(files.rlim_cur) - 64));
        ::signal(SIGPIPE, SIG_IGN);  // a peer that left makes a write fail, not the process stop
        {
            std::lock_guard<std::mutex> lock(loopsMutex_);
            for (int i = 0; i < std::max(1, s_.limits.eventThreads); ++i)
                loops_.push_back(std::make_unique<EventLoop>(s_));
        }
        std::vector<EventLoop*> all;
        for (auto& loop : loops_) all.push_back(loop.get());
        loops_.front()->acceptFor(all);

        std::vector<std::thread> workers;
        for (int i = 0; i < std::max(1, s_.limits.workers); ++i) workers.emplace_back([this] { work(); });
        std::vector<std::thread> others;
        for (size_t i = 1; i < loops_.size(); ++i)
            others.emplace_back([loop = loops_[i].get()] { loop->run(); });
        loops_.front()->run();
        for (std::thread& t : others) t.join();

        {
            std::lock_guard<std::mutex> lock(s_.jobsMutex);
            s_.workersStop = true;
        }
        s_.jobsReady.notify_all();
        for (std::thread& t : workers) t.join();
        // Stopped: nothing listens or stays connected any more.
        for (auto& loop : loops_) loop->closeAll();
        ::close(s_.listenFd);
        s_.listenFd = -1;
    }

    void stop() {
        s_.stopping = true;
        std::lock_guard<std::mutex> lock(loopsMutex_);
        for (auto& loop : loops_) loop->wake();
    }

  private:
    void work() {
        for (;;) {
            FrontShared::Job job;
            {
                std::unique_lock<std::mutex> lock(s_.jobsMutex);
                s_.jobsReady.wait(lock, [this] { return s_.workersStop || !s_.jobs.empty(); });
                if (s_.jobs.empty()) return;
                job = std::move(s_.jobs.front());
                s_.jobs.pop_front();
            }
            // The worker writes the answer itself, as far as the socket takes it without waiting, so the
            // client has it without another trip through the event thread.
            const bool keepAlive = job.request.keepAlive && job.mayKeepAlive;
            std::string out = responseBytes(s_.handler(job.request), keepAlive);
            size_t written = 0;
            Io io = Io::done;
            while (written < out.size() && io == Io::done) {
                size_t put = 0;
                io = writeBytes(job.fd, job.ssl, out.data() + written, out.size() - written, &put);
                written += put;
            }
            job.loop->post(job.id, std::move(out), written, keepAlive, io == Io::closed);
        }
    }

    FrontShared s_;
    std::mutex loopsMutex_;
    std::vector<std::unique_ptr<EventLoop>> loops_;
};

HttpFront::HttpFront() : loop_(std::make_unique<Loop>()) {}
// Defined here because the unique_ptr needs the complete Loop type to delete it, and the header
// only declares that class.
HttpFront::~HttpFront() = default;

bool HttpFront::useTls(const std::string& certFile, const std::string& keyFile, std::string* error) {
    return loop_->useTls(certFile, keyFile, error);
}

int HttpFront::bind(const std::string& host, int port, std::string* error) {
    return loop_->bind(host, port, error);
}

void HttpFront::run(const HttpLimits& limits, Handler handler, Log log) {
    loop_->run(limits, std::move(handler), std::move(log));
}

void HttpFront::stop() {
    loop_->stop();
}

}  // namespace devserver

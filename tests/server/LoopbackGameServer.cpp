/*
 * Runs an HTTPS server on a background thread of the test process and plays the server's side of
 * the exchange. The constructor makes a certificate, start() binds a port and starts the thread,
 * and each POST then reaches handle(), which decodes the body, records it and picks an answer. The
 * answer table and the record of requests are shared between the server's threads and the test, so
 * both are touched under one mutex. Call start() before baseUrl(), since the port is known only
 * after binding.
 */
#include "tests/server/LoopbackGameServer.h"

#include <zlib.h>

#include <chrono>

#include "protocol/GF.h"

namespace server_test {

// dir_ is declared before cert_, so it is already constructed when it is passed to generate().
// Without a usable certificate server_ stays null and start() returns false.
LoopbackGameServer::LoopbackGameServer() : cert_(testing_support::SelfSignedCert::generate(dir_)) {
    if (cert_.ok())
        server_ = std::make_unique<httplib::SSLServer>(cert_.certFile.c_str(), cert_.keyFile.c_str());
}

LoopbackGameServer::~LoopbackGameServer() {
    stop();
}

bool LoopbackGameServer::start() {
    if (!server_ || !server_->is_valid()) return false;
    server_->set_keep_alive_timeout(1);
    server_->Post("/req/", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The listening flag is set on the other thread, so this polls for it, at most 500 x 10 ms = 5
    // s.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server_->is_running();
}

void LoopbackGameServer::stop() {
    // Makes a call before start(), or a second call from the destructor, do nothing.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string LoopbackGameServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

void LoopbackGameServer::setAnswer(const std::string& pt, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[pt] = std::move(answer);
}

void LoopbackGameServer::answerFrame(const std::string& pt, bool succ, int errCode, const Json::Value& data) {
    protocol::CompactJsonWriter writer;
    Answer answer;
    answer.body = deflate(writer.write(protocol::makeResponseFrame(pt, succ, errCode, data)));
    setAnswer(pt, answer);
}

std::vector<LoopbackGameServer::Received> LoopbackGameServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void LoopbackGameServer::handle(const httplib::Request& req, httplib::Response& res) {
    Received got;
    got.contentType = req.get_header_value("Content-Type");
    bool inflated = false;
    got.inflatedText = inflate(req.body, &inflated);
    got.envelopeOk = inflated && protocol::parseRequestEnvelope(got.inflatedText.data(),
                                                                got.inflatedText.size(), &got.envelope);
    Answer answer;
    bool canned = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer is chosen and even when the envelope did not parse, so tests
        // can inspect bad requests too.
        received_.push_back(got);
        auto it = answers_.find(got.envelope.pt);
        if (it != answers_.end()) answer = it->second, canned = true;
    }
    if (!canned) {
        protocol::CompactJsonWriter writer;
        answer.body =
            deflate(writer.write(protocol::makeResponseFrame(got.envelope.pt, true, 1, Json::objectValue)));
    }
    // The answer was copied under the lock, which is released by now, so a slow answer does not
    // hold up other requests or the test's own calls.
    if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
    res.status = answer.status;
    res.set_content(answer.body, "application/octet-stream");
}

std::string LoopbackGameServer::deflate(const std::string& text) {
    // compressBound gives the worst case; compress2 then overwrites size with the real length, to
    // which the buffer is cut.
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(text.data()),
              text.size(), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

std::string LoopbackGameServer::inflate(const std::string& bytes, bool* ok) {
    z_stream zs{};
    *ok = false;
    if (inflateInit(&zs) != Z_OK) return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        // The leading :: picks zlib's function; the plain name would find this class's own
        // inflate.
        rc = ::inflate(&zs, Z_NO_FLUSH);
        // avail_out is what zlib left unused, so the difference is what this round produced.
        // Rounds stop once the output reaches 64 MiB, and ok is true only if the stream's end was
        // seen.
        out.append(chunk, sizeof chunk - zs.avail_out);
    } while (rc == Z_OK && out.size() < (64u << 20));
    inflateEnd(&zs);
    *ok = rc == Z_STREAM_END;
    return out;
}

}  // namespace server_test

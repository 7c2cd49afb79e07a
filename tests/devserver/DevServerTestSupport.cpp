#include "tests/devserver/DevServerTestSupport.h"

#include <ctime>
#include <random>

#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "protocol/KitSecrets.h"
#include "protocol/KitSignature.h"
#include "protocol/ZlibBuffer.h"
#include "server/ServerJson.h"

namespace devserver_test {

ServerUnderTest::ServerUnderTest() = default;
// The clock and log callbacks use offset_, logMutex_ and log_, which are declared after server_
// and so destroyed before it. The server has to stop while they still exist.
ServerUnderTest::~ServerUnderTest() {
    server_.stop();
}

int64_t ServerUnderTest::now() const {
    return static_cast<int64_t>(std::time(nullptr)) + offset_.load();
}

bool ServerUnderTest::start(bool quiet, const Adjust& adjust) {
    devserver::ServerOptions options;
    options.dataDir = dir_.path() + "/server";
    if (database_.empty()) database_ = freshTestDatabase();  // a restart keeps its database
    options.database = database_;
    options.port = 0;
    options.threads = 48;
    options.clock = [this] { return now(); };
    options.log = [this, quiet](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
        if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
    };
    if (adjust) adjust(options);
    std::string error;
    if (!server_.start(options, &error)) {
        std::fprintf(stderr, "dev server: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> ServerUnderTest::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

std::string ServerUnderTest::facebookToken(const std::string& userId, int64_t lifetime, int64_t issuedAfter) const {
    protocol::KitSecrets secrets;
    std::string error;
    if (!protocol::readKitSecrets(dir_.path() + "/server/" + protocol::kKitSecretsFile, &secrets, &error))
        return error;
    return protocol::issueAccessToken(secrets.tokenSecret, userId, now() + issuedAfter, lifetime);
}

Json::Value ServerUnderTest::storeReceipt(const std::string& orderId, const std::string& productId) const {
    return signedStoreReceipt(dir_.path() + "/server/" + protocol::kKitSecretsFile, orderId, productId);
}

Json::Value signedStoreReceipt(const std::string& secretsFile, const std::string& orderId,
                               const std::string& productId) {
    protocol::KitSecrets secrets;
    std::string error;
    protocol::readKitSecrets(secretsFile, &secrets, &error);
    Json::Value text(Json::objectValue);
    text["orderId"] = orderId;
    text["productId"] = productId;
    text["purchaseTime"] = 1.0;
    protocol::CompactJsonWriter writer;
    Json::Value receipt(Json::objectValue);
    receipt["receipt"] = writer.write(text);
    receipt["signature"] = protocol::signReceipt(secrets.storeKey, receipt["receipt"].asString());
    return receipt;
}

std::string guestSecretOf(const std::string& userId) {
    return "device-secret-of-" + protocol::base64UrlEncode(protocol::hmacSha256("tests", userId));
}

Json::Value guestLogin(const std::string& userId, const std::string& secret) {
    Json::Value data(Json::objectValue);
    data["userId"] = userId;
    data["accToken"] = "lonepilot-markvalue";
    data["fbUserName"] = "fb_singleuser";
    data["migrateFrom"] = "";
    data["guestSecret"] = secret;
    return data;
}

std::string deflateText(const std::string& text) {
    // Short or dense text can grow when compressed, hence the extra room. size goes in as the
    // capacity and comes back as the length used.
    std::vector<unsigned char> out(text.size() + 1024);
    size_t size = out.size();
    protocol::ezcompress(out.data(), &size, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::string envelopeText(const std::string& pt, const Json::Value& data, unsigned uuid) {
    protocol::CompactJsonWriter writer;
    return writer.write(protocol::makeRequestEnvelope(pt, data, "1.0.0", uuid));
}

RawClient::RawClient(int port, const std::string& caFile)
    : client_((caFile.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port)) {
    if (!caFile.empty()) {
        client_.set_ca_cert_path(caFile.c_str());
        client_.enable_server_certificate_verification(true);
    }
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    client_.set_read_timeout(20, 0);
    std::random_device device;
    // Starts between 1 and 2000000000, never at 0, which send() takes as a request for a fresh id.
    // The random start keeps two clients of one account from reusing each other's ids, which would
    // make a purchase look like a replay.
    nextUuid_ = (device() % 2000000000u) + 1;
}

Frame RawClient::postBody(const std::string& body) {
    Frame frame;
    auto res = client_.Post("/req/", body, "application/octet-stream");
    // A kept-alive connection the server has closed meanwhile fails before the request is read: once more.
    if (!res) res = client_.Post("/req/", body, "application/octet-stream");
    if (!res || res->status != 200) return frame;
    std::vector<unsigned char> inflated(protocol::kBufferSize);
    size_t size = inflated.size();
    if (protocol::ezuncompress(inflated.data(), &size,
                               reinterpret_cast<const unsigned char*>(res->body.data()),
                               res->body.size()) != 0)
        return frame;
    // The protocol's own frame reader shares one parser; test threads each use the server's per-thread one.
    Json::Value root;
    if (!devserver::parseJsonText(reinterpret_cast<const char*>(inflated.data()), size, &root) ||
        !root.isObject())
        return frame;
    // The types are checked before the values are read, so an incomplete answer becomes a failed
    // frame and not a conversion error.
    frame.transportOk = root["succ"].isBool() && root["errCode"].isInt() && root["pt"].isString();
    frame.succ = frame.transportOk && root["succ"].asBool();
    frame.errCode = frame.transportOk ? root["errCode"].asInt() : 0;
    frame.pt = frame.transportOk ? root["pt"].asString() : "";
    frame.data = root["data"];
    return frame;
}

Frame RawClient::send(const std::string& pt, const Json::Value& data, unsigned uuid) {
    return postBody(deflateText(envelopeText(pt, data, uuid ? uuid : nextUuid_++)));
}

bool RawClient::registerGuest(const std::string& userId) {
    Frame f = send(GF::PT::registerUser, guestLogin(userId, guestSecretOf(userId)));
    if (!f.succ) return false;
    privateKey = f.data["privateKey"].asString();
    publicKey = f.data["publicKey"].asString();
    return true;
}

Frame RawClient::registerFacebook(const std::string& userId, const std::string& token,
                                  const Json::Value& extra) {
    Json::Value data = extra;
    data["userId"] = userId;
    data["accToken"] = token;
    data["fbUserName"] = "fb." + userId;
    if (!data.isMember("migrateFrom")) data["migrateFrom"] = "";
    Frame f = send(GF::PT::registerUser, data);
    if (f.succ) {
        privateKey = f.data["privateKey"].asString();
        publicKey = f.data["publicKey"].asString();
    }
    return f;
}

// Works on a copy and overwrites keys already in it, so one client's request can be reused by
// another.
Json::Value RawClient::keyed(Json::Value data) const {
    data["privateKey"] = privateKey;
    data["publicKey"] = publicKey;
    return data;
}

Json::Value RawClient::myInfo() {
    return send(GF::PT::myInfo, keyed()).data;
}

}  // namespace devserver_test

/*
 * Carries a request from name and data to an HTTP post, and its completion back to the player
 * state and the handlers. sendRequest() copies the compressed bytes into the request body and
 * gives the completion its own copy of name and data, so one pair of buffers serves overlapping
 * requests. onHttpRequestCompleted() checks status, inflation and frame in turn. Good answers and
 * failures alike end in dispatchResponse(), so handlers are told and the wait screen is taken down
 * in either case.
 */
#include "Classes/server/ServerRequest.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/server/ServerSettings.h"
#include "bridge/KwGameUtils.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "protocol/GF.h"
#include "protocol/ZlibBuffer.h"

namespace {

constexpr const char* kTag = "ServerRequest";

}  // namespace

ServerRequest* ServerRequest::Inst() {
    static ServerRequest* instance = new ServerRequest();
    return instance;
}

// The buffers are allocated once and not resized here; their size is the limit for a compressed
// request and for an inflated answer.
ServerRequest::ServerRequest()
    : requestIds_(protocol::RequestIdGenerator::fromClock()),
      serverUrl_(ServerSettings::kDefaultServerUrl),
      requestBuffer_(protocol::kBufferSize),
      responseBuffer_(protocol::kBufferSize) {}

std::string ServerRequest::getRequestUrl() const {
    std::string url = serverUrl_;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + ServerSettings::kRequestPath;
}

const std::string& ServerRequest::writeJson(const Json::Value& value) {
    static protocol::CompactJsonWriter writer;
    return writer.write(value);
}

bool ServerRequest::isQuietRequest(const std::string& pt) {
    static const std::set<std::string> quiet = {
        GF::PT::updateCookieCntByAuto, GF::PT::friendPublicInfo, GF::PT::registerUser,
        GF::PT::settingData,           GF::PT::gameInfo,         GF::PT::myInfo};
    return quiet.count(pt) > 0;
}

bool ServerRequest::sendRequest(const std::string& pt, Json::Value& data) {
    // Recorded before anything can fail, as the fallback for a dispatch that is given no request
    // data.
    lastPt_ = pt;
    lastRequestData_ = data;

    const std::string appVersion = KwGameUtils::sharedInstance()->getAppVersion();
    // This refers to the shared writer's text, so it must be compressed before anything calls
    // writeJson() again.
    const std::string& text =
        writeJson(protocol::makeRequestEnvelope(pt, data, appVersion, requestIds_.next()));
    // Goes in as the buffer's capacity and comes back as the number of bytes written, which sets
    // the body length below.
    size_t compressedSize = requestBuffer_.size();
    int rc = protocol::ezcompress(requestBuffer_.data(), &compressedSize,
                                  reinterpret_cast<const unsigned char*>(text.data()), text.size());

    eng::HttpRequest request;
    request.url = getRequestUrl();
    request.method = eng::HttpMethod::Post;
    request.owner = this;
    // The answer must fit the response buffer: a longer one is cut off on arrival, not held in memory.
    request.maxResponseBytes = responseBuffer_.size();
    // Each completion keeps the name and data of the request it answers: requests overlap.
    SentRequest sent{pt, data};
    if (rc == 0) {
        request.body.assign(reinterpret_cast<const char*>(requestBuffer_.data()), compressedSize);
        request.onComplete = [this, sent](const eng::HttpResponse& response) {
            onHttpRequestCompleted(response, sent);
        };
    } else {
        // Nothing this large is ever sent; the request fails the way a lost transfer would.
        ENG_LOGW(kTag, "request %s does not fit the request buffer (zlib %d)", pt.c_str(), rc);
        request.url.clear();
        // The response is ignored, so the outcome is the same failure whatever the client reports
        // for the empty URL.
        request.onComplete = [this, sent](const eng::HttpResponse&) {
            failFromTransport(sent, "request too large");
        };
    }
    eng::HttpClient::instance().send(std::move(request));

    if (!isQuietRequest(pt)) WaitPanel::Inst()->showWaitScreen(true);
    return true;
}

void ServerRequest::onHttpRequestCompleted(const eng::HttpResponse& response, const SentRequest& sent) {
    const char* pt = sent.pt.c_str();
    // A status of 200 that comes with an error text also counts as failed.
    if (response.status != 200 || !response.error.empty()) {
        ENG_LOGW(kTag, "%s: no answer (status %d, %s)", pt, response.status, response.error.c_str());
        failFromTransport(sent, "transport");
        return;
    }
    // Capacity on the way in, inflated length on the way out. Only that many bytes are parsed:
    // after a 900-byte answer, a 300-byte one leaves 600 old bytes behind it in the buffer.
    size_t inflated = responseBuffer_.size();
    int rc = protocol::ezuncompress(responseBuffer_.data(), &inflated,
                                    reinterpret_cast<const unsigned char*>(response.body.data()),
                                    response.body.size());
    if (rc != 0) {
        ENG_LOGW(kTag, "%s: answer does not inflate (zlib %d, %zu bytes)", pt, rc, inflated);
        failFromTransport(sent, "inflate");
        return;
    }
    protocol::ResponseFrame frame;
    if (!protocol::parseResponseFrame(reinterpret_cast<const char*>(responseBuffer_.data()), inflated,
                                      &frame)) {
        ENG_LOGW(kTag, "%s: answer is not a response frame (%zu bytes)", pt, inflated);
        failFromTransport(sent, "parse");
        return;
    }
    ENG_LOGD(kTag, "%s: succ %d errCode %d", frame.pt.c_str(), frame.succ ? 1 : 0, frame.errCode);
    // The name comes from the answer's own frame, while the request data comes from the
    // completion.
    dispatchResponse(frame.pt, frame.succ, frame.errCode, frame.data, &sent.data);
}

void ServerRequest::failFromTransport(const SentRequest& sent, const char* why) {
    (void)why;
    // Without a frame the request's own name is used, so handlers can tell which call failed; the
    // data they get is JSON null.
    dispatchResponse(sent.pt, false, GF::ErrCode::fail, Json::Value(), &sent.data);
}

void ServerRequest::dispatchResponse(const std::string& pt, bool succ, int errCode, const Json::Value& data,
                                     const Json::Value* requestData) {
    // Runs before the handlers so that they read the updated profile.
    preDispatchResponse(pt, succ, errCode, data, requestData);
    if (!handlers_.empty()) {
        // A copy: a handler added during the dispatch hears only later ones. One removed during it is not
        // called any more: its owner may be gone (a screen rebuilding its rows frees their handlers).
        const std::vector<ServerRequestHandler*> current(handlers_.begin(), handlers_.end());
        // The set is ordered by pointer, so no handler may count on being called before another.
        // The check compares addresses only and does not touch a handler that may be freed.
        for (ServerRequestHandler* handler : current)
            if (handlers_.count(handler)) handler->onServerResponse(pt, succ, errCode, data);
    }
    WaitPanel::Inst()->showWaitScreen(false);
    // Failures with a positive code are left to the handlers: 12 opens nothing, while 0 and -3
    // open the dialog.
    if (!succ && errCode <= 0) openErrorDialog(errCode);
}

void ServerRequest::openErrorDialog(int errCode) {
    // The magnitude in 64 bits: -INT_MIN does not fit an int.
    long long magnitude = std::llabs(static_cast<long long>(errCode));
    // Room to spare: the lowest int gives "str_errcode_2147483648", 22 characters and the
    // terminator.
    char key[48];
    std::snprintf(key, sizeof key, "str_errcode_%lld", magnitude);
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String(key), DlgCommonMsgBox::kOkOnly);
}

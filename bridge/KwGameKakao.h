// The messenger-service (Kakao) connection: login state, requests by protocol number whose answers come
// back to the handler, heart data and tokens. The protocol numbers are the peer's.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// answers false or "" (other failure values below).
#pragma once

#include <cstdint>
#include <string>

#include "bridge/KwGameKakaoHandler.h"
#include "bridge/PeerTexts.h"

namespace KwGameKakaoProtocol {
/// A protocol number, passed through to the peer unchanged.
using PT = int32_t;
}  // namespace KwGameKakaoProtocol

/// The messenger service's heart information; all zero until a report fills it.
using KwGameKakaoHeartInfo = bridge::HeartInfoValues;

class KwGameKakao {
  public:
    /// The one instance, made on first use and never deleted.
    static KwGameKakao* sharedInstance();
    virtual ~KwGameKakao() = default;

    /// The one receiver of answers (not owned; null drops them).
    void setHandler(KwGameKakaoHandler* handler) { handler_ = handler; }
    KwGameKakaoHandler* getHandler() const { return handler_; }

    /// Connects to the service with the app's client id, secret and redirect address.
    void init(const std::string& clientId, const std::string& secret, const std::string& redirect);
    /// Signals the peer that initialisation is complete; the desktop peer does nothing with it.
    void initCompleted();
    /// Whether the messenger service can be used on this device, and whether the player is logged in to it.
    bool isAvailableKakao();
    bool isLoggedIn();
    /// Sends request `pt` with `body`; the answer comes to the handler.
    void request(KwGameKakaoProtocol::PT pt, const std::string& body);
    /// What the service holds for `pt` right now (a JSON text by the peer's convention).
    std::string getInfo(KwGameKakaoProtocol::PT pt);
    /// All zero when the peer cannot be reached or its text is not a JSON object.
    KwGameKakaoHeartInfo getHeartInfo();
    /// The service's clock in seconds; 0.0 when the peer cannot be reached.
    double getCurrTime();
    /// The service's access token and its kit's version text.
    std::string getAccToken();
    std::string getSdkVer();
    /// The address the game was started with; "" when none.
    std::string getExcuteUri();

    /// A report from the peer: forwarded to the handler, dropped without one.
    void onKwGameKakaoResponse(int protocol, bool ok, int code, const char* first, const char* second);

  private:
    KwGameKakao() = default;
    KwGameKakaoHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
void KwGKInit(const char* clientId, const char* secret, const char* redirect);
void KwGKInitCompleted();
bool KwGKIsAvailableKakao();
bool KwGKIsLoggedIn();
void KwGKRequest(int pt, const char* body);
char* KwGKGetInfo(int pt);
char* KwGKGetHeartInfo();
double KwGKGetCurrTime();
char* KwGKGetAccToken();
char* KwGKGetSdkVer();
char* KwGKGetExcuteUri();
}

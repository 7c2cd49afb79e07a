// The maker's account service: player registration through the messenger, Facebook or a realm,
// per-player metadata, counters, events and payment reports. Answers come to the handler. Metadata keys
// are qualified with the app id before they leave ("<app id>/<key>", or the app id alone for an empty key).
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// answers false or "" and sends nothing. Arguments named a, b, c ... are passed to the peer in order.
#pragma once

#include <string>

#include "bridge/KwGameIServiceAPIHandler.h"

class KwGameIServiceAPI {
  public:
    /// The one instance, made on first use and never deleted.
    static KwGameIServiceAPI* sharedInstance();
    virtual ~KwGameIServiceAPI() = default;

    /// The one receiver of answers (not owned; null drops them).
    void setHandler(KwGameIServiceAPIHandler* handler) { handler_ = handler; }
    KwGameIServiceAPIHandler* getHandler() const { return handler_; }
    /// The app id keys are qualified with (empty at start).
    void setAppId(const std::string& appId) { appId_ = appId; }
    const std::string& getAppId() const { return appId_; }
    /// Stored and reported only; no operation reads it.
    void setUseLocalMeta(bool use) { useLocalMeta_ = use; }
    bool isUseLocalMeta() const { return useLocalMeta_; }

    /// "<app id>/<key>" for a key that is not null or empty, the app id alone otherwise.
    std::string qualifiedKey(const char* key) const;

    /// Whether a player is registered now, and logging that player out.
    bool isLoggedIn();
    void playerLogout();
    /// Registers the player through the messenger, a realm or Facebook; answered by onPlayerRegisterTo*.
    void playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e);
    void playerRegisterToRealm(const char* realm);
    void playerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d);
    /// The value kept on the device for `key`; clearLocalMeta forgets every such value.
    std::string playerGetLocalMetaByKey(const char* key);
    void clearLocalMeta();
    /// The player's metadata on the service: get, set, set with extension and clear, each answered by the
    /// handler operation of the same name.
    void playerGetMetaByKey(const char* key);
    void playerSetMetaByKey(const char* key, const char* value);
    /// `d` is qualified too; a null `d` is replaced by the qualified key.
    void playerSetMetaExtensionByKey(const char* key, const char* b, const char* c, const char* d,
                                     const char* e);
    void playerClearMetaByKey(const char* key, const char* b);
    /// Another player's metadata by messenger or Facebook id (`key` qualified); answered by the handler.
    void playerGetMetaByKakaoId(const char* a, const char* b, const char* key, const char* d);
    void playerGetMetaByFacebookId(const char* a, const char* b, const char* key, const char* d);
    /// Reports a payment to the messenger service; answered by onSendPaymentToKakao.
    void sendPaymentToKakao(const char* a, const char* b, const char* c, const char* d, const char* e,
                            const char* f, const char* g);
    /// Counters and events of the service; answered by onCounter, onEventList and onEventApply.
    void counter(const char* name, bool flag);
    void eventList(bool flag);
    void eventApply(int eventId);

  private:
    KwGameIServiceAPI() = default;
    KwGameIServiceAPIHandler* handler_ = nullptr;  // not owned
    std::string appId_;
    bool useLocalMeta_ = true;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
bool KwGISIsLoggedIn();
void KwGISPlayerLogout();
void KwGISPlayerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e);
void KwGISPlayerRegisterToRealm(const char* realm);
void KwGISPlayerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d);
char* KwGISPlayerGetLocalMetaByKey(const char* qualifiedKey);
void KwGISClearLocalMeta();
void KwGISPlayerGetMetaByKey(const char* qualifiedKey);
void KwGISPlayerSetMetaByKey(const char* qualifiedKey, const char* value);
void KwGISPlayerSetMetaExtensionByKey(const char* qualifiedKey, const char* b, const char* c, const char* d,
                                      const char* e);
void KwGISPlayerClearMetaByKey(const char* qualifiedKey, const char* b);
void KwGISPlayerGetMetaByKakaoId(const char* a, const char* b, const char* qualifiedKey, const char* d);
void KwGISPlayerGetMetaByFacebookId(const char* a, const char* b, const char* qualifiedKey, const char* d);
void KwGISSendPaymentToKakao(const char* a, const char* b, const char* c, const char* d, const char* e,
                             const char* f, const char* g);
void KwGISCounter(const char* name, bool flag);
void KwGISEventList(bool flag);
void KwGISEventApply(int eventId);
}

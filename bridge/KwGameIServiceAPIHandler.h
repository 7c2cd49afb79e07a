// What the account-service bridge reports, one operation per kind of answer. Every operation has an
// empty body, so a handler overrides only what it waits for.
#pragma once

#include <string>

// Receives each answer through a virtual call whose default throws the arguments away; the casts
// to void only keep the compiler from warning about unused parameters. Texts arrive by value, so
// an override owns its copies and may keep them after the call. An override has to repeat the
// parameter list exactly: with a different one it declares a separate function, and the empty
// default goes on taking the answer. Marking it override turns such a mismatch into a compile
// error.
class KwGameIServiceAPIHandler {
  public:
    // Virtual, so that deleting a handler through a pointer to this base also runs the derived
    // destructor.
    virtual ~KwGameIServiceAPIHandler() = default;

    virtual void onPlayerRegisterToRealm(bool ok, bool firstTime) { (void)ok, (void)firstTime; }
    virtual void onPlayerGetMetaByKey(bool ok, std::string value) { (void)ok, (void)value; }
    virtual void onPlayerSetMetaByKey(bool ok) { (void)ok; }
    virtual void onPlayerSetMetaExtensionByKey(bool ok, std::string key, std::string value) {
        (void)ok, (void)key, (void)value;
    }
    virtual void onPlayerClearMetaByKey(bool ok, std::string key) { (void)ok, (void)key; }
    virtual void onCounter(bool ok, std::string name, int count) { (void)ok, (void)name, (void)count; }
    virtual void onEventList(bool ok, std::string events) { (void)ok, (void)events; }
    virtual void onEventApply(bool ok, int eventId, int result) { (void)ok, (void)eventId, (void)result; }
    virtual void onPlayerRegisterToKakao(bool ok, bool firstTime) { (void)ok, (void)firstTime; }
    virtual void onPlayerGetMetaByKakaoId(bool ok, std::string kakaoId, std::string value) {
        (void)ok, (void)kakaoId, (void)value;
    }
    virtual void onSendPaymentToKakao(bool ok) { (void)ok; }
    virtual void onPlayerRegisterToFacebook(bool ok, bool firstTime) { (void)ok, (void)firstTime; }
    virtual void onPlayerGetMetaByFacebookId(bool ok, std::string facebookId, std::string value) {
        (void)ok, (void)facebookId, (void)value;
    }
};

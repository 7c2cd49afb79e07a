/*
 * Forwards account, metadata, counter, event and payment requests to a Java peer and brings its
 * answers back to one handler. A method of KwGameIServiceAPI adds the app id to metadata keys and
 * calls a KwGIS function, which only makes the peer call and expects keys already qualified. The
 * login check and the local metadata lookup return their result directly; the other answers arrive
 * through the JNI functions, which look up the handler on the shared instance. The app id and the
 * handler should therefore be set before requests are made, as neither is applied afterwards to a
 * request or answer that has passed.
 */
#include "bridge/KwGameIServiceAPI.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameIServiceAPI";
// Used for outgoing calls and for the native method table alike, so both refer to one Java class.
const char* const kClass = "KwGameIServiceAPI";
// JNI descriptor of a Java string. The closing semicolon is part of it: without it, adjoining
// parameters would run together and the method would not be found.
constexpr const char* kS = "Ljava/lang/String;";

// Builds the JNI descriptor of a peer method that takes only strings. For example, signature(2)
// gives "(Ljava/lang/String;Ljava/lang/String;)V". The tail closes the parameter list and names
// the return type, so a replacement must start with ")". Methods with boolean or int parameters
// write their descriptor out instead.
std::string signature(int strings, const char* tail = ")V") {
    std::string s = "(";
    for (int i = 0; i < strings; ++i) s += kS;
    return s + tail;
}

}  // namespace

KwGameIServiceAPI* KwGameIServiceAPI::sharedInstance() {
    static KwGameIServiceAPI* instance = new KwGameIServiceAPI();
    return instance;
}

std::string KwGameIServiceAPI::qualifiedKey(const char* key) const {
    // Null and "" are treated alike. With app id "app1", the key "level" becomes "app1/level", and
    // a null or empty key becomes "app1". While the app id is still empty, "level" becomes
    // "/level".
    if (!key || !*key) return appId_;
    return appId_ + "/" + key;
}

bool KwGameIServiceAPI::isLoggedIn() {
    // Asks the peer on every call; no login state is cached on this side. False can also mean that
    // the peer could not be reached.
    return KwGISIsLoggedIn();
}

void KwGameIServiceAPI::playerLogout() {
    KwGISPlayerLogout();
}

void KwGameIServiceAPI::playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d,
                                              const char* e) {
    // Registration arguments go out unchanged; the app id is not added to any of them.
    KwGISPlayerRegisterToKakao(a, b, c, d, e);
}

void KwGameIServiceAPI::playerRegisterToRealm(const char* realm) {
    KwGISPlayerRegisterToRealm(realm);
}

void KwGameIServiceAPI::playerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d) {
    KwGISPlayerRegisterToFacebook(a, b, c, d);
}

std::string KwGameIServiceAPI::playerGetLocalMetaByKey(const char* key) {
    // The temporary key lives until the whole expression ends, so its pointer is valid throughout
    // the peer call. The returned text is a malloc'd copy owned by this caller, hence the
    // hand-over to adoptCString. An empty result can also mean that the peer could not be reached.
    return bridge::adoptCString(KwGISPlayerGetLocalMetaByKey(qualifiedKey(key).c_str()));
}

void KwGameIServiceAPI::clearLocalMeta() {
    // Takes no key, so the forgetting is not limited to the current app id on this side.
    KwGISClearLocalMeta();
}

void KwGameIServiceAPI::playerGetMetaByKey(const char* key) {
    // Returns before any value is known to the caller; the value comes through the handler's
    // onPlayerGetMetaByKey.
    KwGISPlayerGetMetaByKey(qualifiedKey(key).c_str());
}

void KwGameIServiceAPI::playerSetMetaByKey(const char* key, const char* value) {
    // Only the key is qualified; the value is passed exactly as given.
    KwGISPlayerSetMetaByKey(qualifiedKey(key).c_str(), value);
}

void KwGameIServiceAPI::playerSetMetaExtensionByKey(const char* key, const char* b, const char* c,
                                                    const char* d, const char* e) {
    // Both strings are kept in locals because their character pointers must stay valid until the
    // peer call returns.
    std::string qualified = qualifiedKey(key);
    // Only a null d falls back to the main key. With app id "app1" and key "a", a null d gives
    // "app1/a", "b" gives "app1/b", and an empty d gives "app1", since it goes through
    // qualifiedKey.
    std::string extension = d ? qualifiedKey(d) : qualified;
    KwGISPlayerSetMetaExtensionByKey(qualified.c_str(), b, c, extension.c_str(), e);
}

void KwGameIServiceAPI::playerClearMetaByKey(const char* key, const char* b) {
    // The second argument is passed on without the app id, unlike d in
    // playerSetMetaExtensionByKey.
    KwGISPlayerClearMetaByKey(qualifiedKey(key).c_str(), b);
}

void KwGameIServiceAPI::playerGetMetaByKakaoId(const char* a, const char* b, const char* key, const char* d) {
    // The key is the third argument here, not the first. Its position has to be kept, because all
    // four are strings and a swap would still compile and match the descriptor.
    KwGISPlayerGetMetaByKakaoId(a, b, qualifiedKey(key).c_str(), d);
}

void KwGameIServiceAPI::playerGetMetaByFacebookId(const char* a, const char* b, const char* key,
                                                  const char* d) {
    // Same argument order as the Kakao lookup: only the third is qualified.
    KwGISPlayerGetMetaByFacebookId(a, b, qualifiedKey(key).c_str(), d);
}

void KwGameIServiceAPI::sendPaymentToKakao(const char* a, const char* b, const char* c, const char* d,
                                           const char* e, const char* f, const char* g) {
    // None of the seven texts is qualified, and their order is the peer's parameter order.
    KwGISSendPaymentToKakao(a, b, c, d, e, f, g);
}

void KwGameIServiceAPI::counter(const char* name, bool flag) {
    // The counter name is sent as given; unlike a metadata key it gets no app id prefix.
    KwGISCounter(name, flag);
}

void KwGameIServiceAPI::eventList(bool flag) {
    KwGISEventList(flag);
}

void KwGameIServiceAPI::eventApply(int eventId) {
    KwGISEventApply(eventId);
}

// C-linkage operations ------------------------------------------------------------------------------------

bool KwGISIsLoggedIn() {
    // "()Z" means no parameters and a boolean result; the last argument is the answer used when
    // the peer cannot be reached.
    return bridge::callPeer(kTag, kClass, "isLoggedIn", "()Z", false);
}

void KwGISPlayerLogout() {
    bridge::callPeerVoid(kTag, kClass, "playerLogout", "()V");
}

void KwGISPlayerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e) {
    // The number given to signature must equal the number of strings after it. JNI picks the
    // method and reads its arguments by the descriptor, so a wrong count finds no method or
    // misreads the arguments. The temporary descriptor lives until the call has returned.
    bridge::callPeerVoid(kTag, kClass, "playerRegisterToKakao", signature(5).c_str(), a, b, c, d, e);
}

void KwGISPlayerRegisterToRealm(const char* realm) {
    bridge::callPeerVoid(kTag, kClass, "playerRegisterToRealm", signature(1).c_str(), realm);
}

void KwGISPlayerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d) {
    bridge::callPeerVoid(kTag, kClass, "playerRegisterToFacebook", signature(4).c_str(), a, b, c, d);
}

char* KwGISPlayerGetLocalMetaByKey(const char* qualifiedKey) {
    // The custom tail makes the descriptor "(Ljava/lang/String;)Ljava/lang/String;", one string in
    // and one out. The result is copied with newCString because the std::string holding it ends
    // with this statement; the caller must free the copy.
    return bridge::newCString(bridge::callPeer(kTag, kClass, "playerGetLocalMetaByKey",
                                               signature(1, ")Ljava/lang/String;").c_str(), std::string(),
                                               qualifiedKey));
}

void KwGISClearLocalMeta() {
    bridge::callPeerVoid(kTag, kClass, "clearLocalMeta", "()V");
}

void KwGISPlayerGetMetaByKey(const char* qualifiedKey) {
    // Uses the key as it comes. Code that calls this function directly has to qualify the key
    // itself, or the peer gets it without an app id.
    bridge::callPeerVoid(kTag, kClass, "playerGetMetaByKey", signature(1).c_str(), qualifiedKey);
}

void KwGISPlayerSetMetaByKey(const char* qualifiedKey, const char* value) {
    bridge::callPeerVoid(kTag, kClass, "playerSetMetaByKey", signature(2).c_str(), qualifiedKey, value);
}

void KwGISPlayerSetMetaExtensionByKey(const char* qualifiedKey, const char* b, const char* c, const char* d,
                                      const char* e) {
    // Sends b, c, d and e untouched; the fallback for a null d has been applied by the class
    // method, not here.
    bridge::callPeerVoid(kTag, kClass, "playerSetMetaExtensionByKey", signature(5).c_str(), qualifiedKey, b,
                         c, d, e);
}

void KwGISPlayerClearMetaByKey(const char* qualifiedKey, const char* b) {
    bridge::callPeerVoid(kTag, kClass, "playerClearMetaByKey", signature(2).c_str(), qualifiedKey, b);
}

void KwGISPlayerGetMetaByKakaoId(const char* a, const char* b, const char* qualifiedKey, const char* d) {
    // The qualified key stays in third place, matching the order in which the class method passes
    // it.
    bridge::callPeerVoid(kTag, kClass, "playerGetMetaByKakaoId", signature(4).c_str(), a, b, qualifiedKey, d);
}

void KwGISPlayerGetMetaByFacebookId(const char* a, const char* b, const char* qualifiedKey, const char* d) {
    bridge::callPeerVoid(kTag, kClass, "playerGetMetaByFacebookId", signature(4).c_str(), a, b, qualifiedKey,
                         d);
}

void KwGISSendPaymentToKakao(const char* a, const char* b, const char* c, const char* d, const char* e,
                             const char* f, const char* g) {
    bridge::callPeerVoid(kTag, kClass, "sendPaymentToKakao", signature(7).c_str(), a, b, c, d, e, f, g);
}

void KwGISCounter(const char* name, bool flag) {
    // Mixed parameter types, so the descriptor is written out: a string, then Z for the boolean.
    bridge::callPeerVoid(kTag, kClass, "counter", "(Ljava/lang/String;Z)V", name, flag);
}

void KwGISEventList(bool flag) {
    bridge::callPeerVoid(kTag, kClass, "eventList", "(Z)V", flag);
}

void KwGISEventApply(int eventId) {
    // The braces allow no narrowing, so the value is certain to fit the 32-bit Java int that "I"
    // stands for.
    bridge::callPeerVoid(kTag, kClass, "eventApply", "(I)V", int32_t{eventId});
}

// Native methods of the peer class: each hands its arguments (a null string as "") to the handler
// ------------

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToRealm)(JNIEnv*, jclass,
                                                                                           jboolean a0,
                                                                                           jboolean a1) {
    // The handler is fetched anew for each answer, so replacing it takes effect from the next one,
    // and an answer arriving while it is null is dropped, not queued. Comparing with JNI_TRUE
    // turns the JNI byte into a C++ bool.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerRegisterToRealm(a0 == JNI_TRUE, a1 == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerGetMetaByKey)(JNIEnv* env, jclass,
                                                                                        jboolean a0,
                                                                                        jstring a1) {
    // The Java string is converted only when a handler is there to receive it.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerGetMetaByKey(a0 == JNI_TRUE, bridge::toStdString(env, a1));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerSetMetaByKey)(JNIEnv*, jclass,
                                                                                        jboolean a0) {
    // The answer carries one flag and no key, so the handler cannot tell from it which of several
    // pending set requests it belongs to.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerSetMetaByKey(a0 == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI,
                                               onPlayerSetMetaExtensionByKey)(JNIEnv* env, jclass,
                                                                              jboolean a0, jstring a1,
                                                                              jstring a2) {
    // The two strings keep the order in which Java passes them; both have the same type, so a swap
    // would go unnoticed by the compiler.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerSetMetaExtensionByKey(a0 == JNI_TRUE, bridge::toStdString(env, a1),
                                               bridge::toStdString(env, a2));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerClearMetaByKey)(JNIEnv* env, jclass,
                                                                                          jboolean a0,
                                                                                          jstring a1) {
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerClearMetaByKey(a0 == JNI_TRUE, bridge::toStdString(env, a1));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onCounter)(JNIEnv* env, jclass, jboolean a0,
                                                                             jstring a1, jint a2) {
    // A Java int has 32 bits, so the cast to int loses nothing on Android.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onCounter(a0 == JNI_TRUE, bridge::toStdString(env, a1), static_cast<int>(a2));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onEventList)(JNIEnv* env, jclass,
                                                                               jboolean a0, jstring a1) {
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onEventList(a0 == JNI_TRUE, bridge::toStdString(env, a1));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onEventApply)(JNIEnv*, jclass, jboolean a0,
                                                                                jint a1, jint a2) {
    // Both numbers are handed over in Java's order, without checking them against the event id
    // that was requested.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onEventApply(a0 == JNI_TRUE, static_cast<int>(a1), static_cast<int>(a2));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToKakao)(JNIEnv*, jclass,
                                                                                           jboolean a0,
                                                                                           jboolean a1) {
    // Has the same two-flag form as the realm and Facebook registrations, but its own handler
    // operation, so the handler knows which route answered.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerRegisterToKakao(a0 == JNI_TRUE, a1 == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI,
                                               onPlayerGetMetaByKakaoId)(JNIEnv* env, jclass, jboolean a0,
                                                                         jstring a1, jstring a2) {
    // Kept apart from onPlayerGetMetaByKey, whose answer has one string where this has two.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerGetMetaByKakaoId(a0 == JNI_TRUE, bridge::toStdString(env, a1),
                                          bridge::toStdString(env, a2));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onSendPaymentToKakao)(JNIEnv*, jclass,
                                                                                        jboolean a0) {
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onSendPaymentToKakao(a0 == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToFacebook)(JNIEnv*, jclass,
                                                                                              jboolean a0,
                                                                                              jboolean a1) {
    // As with the other registrations, the first flag and the second are passed on separately and
    // not combined.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerRegisterToFacebook(a0 == JNI_TRUE, a1 == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIServiceAPI,
                                               onPlayerGetMetaByFacebookId)(JNIEnv* env, jclass, jboolean a0,
                                                                            jstring a1, jstring a2) {
    // Mirrors the Kakao lookup's answer: one flag and two strings, in the same order.
    if (KwGameIServiceAPIHandler* handler = KwGameIServiceAPI::sharedInstance()->getHandler())
        handler->onPlayerGetMetaByFacebookId(a0 == JNI_TRUE, bridge::toStdString(env, a1),
                                             bridge::toStdString(env, a2));
}

namespace bridge {

PeerNatives kwGameIServiceAPINatives() {
    // Static so that the array outlives this function, since the returned record refers to it.
    // Each row joins a Java method name, its descriptor and the C++ function. The function pointer
    // is cast to void*, so the compiler cannot check it against the descriptor: when a parameter
    // changes, the function, its row and the Java declaration must change together. For example,
    // "(ZII)V" requires a jboolean and two jint after the env and class arguments.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onPlayerRegisterToRealm"), const_cast<char*>("(ZZ)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToRealm))},
        {const_cast<char*>("onPlayerGetMetaByKey"), const_cast<char*>("(ZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerGetMetaByKey))},
        {const_cast<char*>("onPlayerSetMetaByKey"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerSetMetaByKey))},
        {const_cast<char*>("onPlayerSetMetaExtensionByKey"),
         const_cast<char*>("(ZLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerSetMetaExtensionByKey))},
        {const_cast<char*>("onPlayerClearMetaByKey"), const_cast<char*>("(ZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerClearMetaByKey))},
        {const_cast<char*>("onCounter"), const_cast<char*>("(ZLjava/lang/String;I)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onCounter))},
        {const_cast<char*>("onEventList"), const_cast<char*>("(ZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onEventList))},
        {const_cast<char*>("onEventApply"), const_cast<char*>("(ZII)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onEventApply))},
        {const_cast<char*>("onPlayerRegisterToKakao"), const_cast<char*>("(ZZ)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToKakao))},
        {const_cast<char*>("onPlayerGetMetaByKakaoId"),
         const_cast<char*>("(ZLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerGetMetaByKakaoId))},
        {const_cast<char*>("onSendPaymentToKakao"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onSendPaymentToKakao))},
        {const_cast<char*>("onPlayerRegisterToFacebook"), const_cast<char*>("(ZZ)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerRegisterToFacebook))},
        {const_cast<char*>("onPlayerGetMetaByFacebookId"),
         const_cast<char*>("(ZLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIServiceAPI, onPlayerGetMetaByFacebookId))},
    };
    // The count is derived from the array, so a new row is included without changing a number
    // here.
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge

/*
 * Links the game to the Java class that talks to the messenger service. Each method passes through
 * a C-linkage function, which makes one peer call by name and JNI signature. Queries return their
 * value at once, while the answer to a request comes later through the native method, the shared
 * instance and the handler. The handler must therefore be set before the first request whose
 * answer matters.
 */
#include "bridge/KwGameKakao.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameKakao";
const char* const kClass = "KwGameKakao";
constexpr const char* kNoneToString = "()Ljava/lang/String;";

// Serves the peer methods that take nothing and return a text. The empty std::string is the
// fallback, so a failed call still yields an allocated "" that the caller has to free.
char* stringResult(const char* method) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, method, kNoneToString, std::string()));
}

}  // namespace

KwGameKakao* KwGameKakao::sharedInstance() {
    static KwGameKakao* instance = new KwGameKakao();
    return instance;
}

void KwGameKakao::init(const std::string& clientId, const std::string& secret, const std::string& redirect) {
    KwGKInit(clientId.c_str(), secret.c_str(), redirect.c_str());
}

void KwGameKakao::initCompleted() {
    KwGKInitCompleted();
}

bool KwGameKakao::isAvailableKakao() {
    return KwGKIsAvailableKakao();
}

bool KwGameKakao::isLoggedIn() {
    return KwGKIsLoggedIn();
}

// The body travels as a C string and so ends at its first zero byte: "ab", a zero and "cd" would
// arrive as "ab".
void KwGameKakao::request(KwGameKakaoProtocol::PT pt, const std::string& body) {
    KwGKRequest(pt, body.c_str());
}

std::string KwGameKakao::getInfo(KwGameKakaoProtocol::PT pt) {
    return bridge::adoptCString(KwGKGetInfo(pt));
}

KwGameKakaoHeartInfo KwGameKakao::getHeartInfo() {
    // An unreachable peer leaves "" here, which is no JSON object and so parses to all zeros. The
    // named string keeps the characters alive while they are parsed.
    std::string text = bridge::adoptCString(KwGKGetHeartInfo());
    return bridge::parseHeartInfo(text.c_str());
}

double KwGameKakao::getCurrTime() {
    return KwGKGetCurrTime();
}

std::string KwGameKakao::getAccToken() {
    return bridge::adoptCString(KwGKGetAccToken());
}

std::string KwGameKakao::getSdkVer() {
    return bridge::adoptCString(KwGKGetSdkVer());
}

std::string KwGameKakao::getExcuteUri() {
    return bridge::adoptCString(KwGKGetExcuteUri());
}

void KwGameKakao::onKwGameKakaoResponse(int protocol, bool ok, int code, const char* first,
                                        const char* second) {
    // The handler is looked up when the answer arrives, not when the request was sent, so
    // replacing it in between sends the answer to the new one.
    if (handler_) handler_->onKwGameKakaoResponse(protocol, ok, code, first, second);
}

// C-linkage operations ------------------------------------------------------------------------------------

void KwGKInit(const char* clientId, const char* secret, const char* redirect) {
    bridge::callPeerVoid(kTag, kClass, "init", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         clientId, secret, redirect);
}

void KwGKInitCompleted() {
    bridge::callPeerVoid(kTag, kClass, "initCompleted", "()V");
}

bool KwGKIsAvailableKakao() {
    // The last argument is the fallback, and its type agrees with the return type in the
    // signature: bool for Z.
    return bridge::callPeer(kTag, kClass, "isAvailableKakao", "()Z", false);
}

bool KwGKIsLoggedIn() {
    return bridge::callPeer(kTag, kClass, "isLoggedIn", "()Z", false);
}

void KwGKRequest(int pt, const char* body) {
    bridge::callPeerVoid(kTag, kClass, "request", "(ILjava/lang/String;)V", int32_t{pt}, body);
}

char* KwGKGetInfo(int pt) {
    return bridge::newCString(
        bridge::callPeer(kTag, kClass, "getInfo", "(I)Ljava/lang/String;", std::string(), int32_t{pt}));
}

char* KwGKGetHeartInfo() {
    return stringResult("getHeartInfo");
}

double KwGKGetCurrTime() {
    // Written 0.0 and not 0, so that the fallback is a double like the D the peer returns.
    return bridge::callPeer(kTag, kClass, "getCurrTime", "()D", 0.0);
}

char* KwGKGetAccToken() {
    return stringResult("getAccToken");
}

char* KwGKGetSdkVer() {
    return stringResult("getSdkVer");
}

char* KwGKGetExcuteUri() {
    return stringResult("getExcuteUri");
}

// Native method of the peer class ---------------------------------------------------------------------------

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameKakao, onKwGameKakaoResponse)(JNIEnv* env, jclass,
                                                                                   jint protocol, jboolean ok,
                                                                                   jint code, jstring first,
                                                                                   jstring second) {
    bridge::JavaText a(env, first), b(env, second);
    // A jboolean is an unsigned byte, so it is compared with JNI_TRUE to get a real bool.
    KwGameKakao::sharedInstance()->onKwGameKakaoResponse(protocol, ok == JNI_TRUE, code, a.c_str(),
                                                         b.c_str());
}

namespace bridge {

PeerNatives kwGameKakaoNatives() {
    // JNI finds the Java declaration by name and signature. Here the signature reads int, boolean,
    // int, String, String, returning void, in the order of the parameters after jclass above. A
    // changed parameter must be changed in the function, in this text and in the Java class
    // together.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameKakaoResponse"),
         const_cast<char*>("(IZILjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameKakao, onKwGameKakaoResponse))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge

#include "bridge/KwGameUtils.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameUtils";
const char* const kClass = "KwGameUtils";

std::string callString(const char* method, const char* signature) {
    return bridge::callPeer(kTag, kClass, method, signature, std::string());
}

}  // namespace

KwGameUtils* KwGameUtils::sharedInstance() {
    static KwGameUtils* instance = new KwGameUtils();
    return instance;
}

std::string KwGameUtils::getLocalTimeWithDelta(int seconds) {
    return bridge::adoptCString(KwGUGetLocalTimeWithDelta(seconds));
}

std::string KwGameUtils::getTimeWithDelta(const std::string& time, int seconds) {
    return bridge::adoptCString(KwGUGetTimeWithDelta(time.c_str(), seconds));
}

std::string KwGameUtils::convertTimeFrom1970Time(double seconds) {
    return bridge::adoptCString(KwGUConvertTimeFrom1970Time(seconds));
}

int KwGameUtils::getElapsedTimeInSec(const std::string& from, const std::string& to) {
    return KwGUGetElapsedTimeInSec(from.c_str(), to.c_str());
}

double KwGameUtils::timeFrom1970() { return KwGUTimeFrom1970(); }

uint64_t KwGameUtils::getFreeSpace() { return KwGUGetFreeSpace(); }

bool KwGameUtils::checkFreeSpace(uint64_t bytes) { return KwGUCheckFreeSpace(bytes); }

int KwGameUtils::getNetworkState() { return KwGUGetNetworkState(); }

void KwGameUtils::terminateApp() { KwGUTerminateApp(); }

std::string KwGameUtils::getAppVersion() { return bridge::adoptCString(KwGUGetAppVersion()); }

bool KwGameUtils::sendCSEmail(const std::string& to, const std::string& subject, const std::string& body,
                              bool flag) {
    return KwGUSendCSEmail(to.c_str(), subject.c_str(), body.c_str(), flag);
}

std::string KwGameUtils::getDevice() { return bridge::adoptCString(KwGUGetDevice()); }

std::string KwGameUtils::getOSVersion() { return bridge::adoptCString(KwGUGetOSVersion()); }

void KwGameUtils::openWebPage(const std::string& url) { KwGUOpenWebPage(url.c_str()); }

// C-linkage operations ------------------------------------------------------------------------------------

char* KwGUGetLocalTimeWithDelta(int seconds) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getLocalTimeWithDelta", "(I)Ljava/lang/String;",
                                               std::string(), int32_t{seconds}));
}

char* KwGUGetTimeWithDelta(const char* time, int seconds) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getTimeWithDelta",
                                               "(Ljava/lang/String;I)Ljava/lang/String;", std::string(), time,
                                               int32_t{seconds}));
}

char* KwGUConvertTimeFrom1970Time(double seconds) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "convertTimeFrom1970Time", "(D)Ljava/lang/String;",
                                               std::string(), seconds));
}

int KwGUGetElapsedTimeInSec(const char* from, const char* to) {
    return bridge::callPeer(kTag, kClass, "getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I",
                            int32_t{0}, from, to);
}

double KwGUTimeFrom1970() { return bridge::callPeer(kTag, kClass, "timeFrom1970", "()D", 0.0); }

uint64_t KwGUGetFreeSpace() { return bridge::callPeer(kTag, kClass, "getFreeSpace", "()J", uint64_t{0}); }

bool KwGUCheckFreeSpace(uint64_t bytes) {
    return bridge::callPeer(kTag, kClass, "checkFreeSpace", "(J)Z", false, bytes);
}

int KwGUGetNetworkState() { return bridge::callPeer(kTag, kClass, "getNetworkState", "()I", int32_t{0}); }

void KwGUTerminateApp() { bridge::callPeerVoid(kTag, kClass, "terminateApp", "()V"); }

char* KwGUGetAppVersion() { return bridge::newCString(callString("getAppVersion", "()Ljava/lang/String;")); }

bool KwGUSendCSEmail(const char* to, const char* subject, const char* body, bool flag) {
    return bridge::callPeer(kTag, kClass, "sendCSEmail",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z", false, to, subject, body,
                            flag);
}

char* KwGUGetDevice() { return bridge::newCString(callString("getDevice", "()Ljava/lang/String;")); }

char* KwGUGetOSVersion() { return bridge::newCString(callString("getOSVersion", "()Ljava/lang/String;")); }

void KwGUOpenWebPage(const char* url) {
    bridge::callPeerVoid(kTag, kClass, "openWebPage", "(Ljava/lang/String;)V", url);
}

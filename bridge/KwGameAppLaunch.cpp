/*
 * Asks the Java peer about other applications and has it start or install them. Each method
 * unpacks the fields it needs from AppLaunchInfo and calls a KwGAL function, which makes one peer
 * call with a fallback answer. Nothing is cached, so every question reaches the peer again.
 */
#include "bridge/KwGameAppLaunch.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameAppLaunch";
const char* const kClass = "KwGameAppLaunch";
// JNI signature: two Java strings in, a boolean (Z) out. It must match the peer's methods exactly,
// or JNI does not find them.
constexpr const char* kTwoStringsToBool = "(Ljava/lang/String;Ljava/lang/String;)Z";

}  // namespace

KwGameAppLaunch* KwGameAppLaunch::sharedInstance() {
    static KwGameAppLaunch* instance = new KwGameAppLaunch();
    return instance;
}

bool KwGameAppLaunch::isInstalled(AppLaunchInfo& info) {
    return KwGALIsInstalled(info.pkgName.c_str(), info.urlScheme.c_str());
}

bool KwGameAppLaunch::runApp(AppLaunchInfo& info) { return KwGALRunApp(info.pkgName.c_str(), info.urlScheme.c_str()); }

bool KwGameAppLaunch::installApp(AppLaunchInfo& info) {
    return KwGALInstallApp(info.market.c_str(), info.appId.c_str());
}

std::string KwGameAppLaunch::getProperPkgName(AppLaunchInfo& info) {
    // Takes over the malloc'd copy made by KwGALGetProperPkgName, so the caller here has nothing
    // to free.
    return bridge::adoptCString(KwGALGetProperPkgName(info.pkgName.c_str(), info.urlScheme.c_str()));
}

bool KwGALIsInstalled(const char* pkgName, const char* urlScheme) {
    return bridge::callPeer(kTag, kClass, "isInstalled", kTwoStringsToBool, false, pkgName, urlScheme);
}

bool KwGALRunApp(const char* pkgName, const char* urlScheme) {
    return bridge::callPeer(kTag, kClass, "runApp", kTwoStringsToBool, false, pkgName, urlScheme);
}

bool KwGALInstallApp(const char* market, const char* appId) {
    return bridge::callPeer(kTag, kClass, "installApp", kTwoStringsToBool, false, market, appId);
}

char* KwGALGetProperPkgName(const char* pkgName, const char* urlScheme) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getProperPkgName",
                                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                               std::string(), pkgName, urlScheme));
}

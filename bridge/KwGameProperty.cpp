#include "bridge/KwGameProperty.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameProperty";
const char* const kClass = "KwGameProperty";

}  // namespace

KwGameProperty* KwGameProperty::sharedInstance() {
    static KwGameProperty* instance = new KwGameProperty();
    return instance;
}

void KwGameProperty::setBool(const std::string& key, bool value) { KwGPSetBool(key.c_str(), value); }

void KwGameProperty::setString(const std::string& key, const std::string& value) {
    KwGPSetString(key.c_str(), value.c_str());
}

void KwGameProperty::setInt(const std::string& key, int value) { KwGPSetInt(key.c_str(), value); }

void KwGameProperty::setDouble(const std::string& key, double value) { KwGPSetDouble(key.c_str(), value); }

bool KwGameProperty::getBool(const std::string& key, bool def) { return KwGPGetBool(key.c_str(), def); }

std::string KwGameProperty::getString(const std::string& key, const std::string& def) {
    return bridge::adoptCString(KwGPGetString(key.c_str(), def.c_str()));
}

int KwGameProperty::getInt(const std::string& key, int def) { return KwGPGetInt(key.c_str(), def); }

double KwGameProperty::getDouble(const std::string& key, double def) { return KwGPGetDouble(key.c_str(), def); }

// C-linkage operations ------------------------------------------------------------------------------------

void KwGPSetBool(const char* key, bool value) {
    bridge::callPeerVoid(kTag, kClass, "setBool", "(Ljava/lang/String;Z)V", key, value);
}

void KwGPSetString(const char* key, const char* value) {
    bridge::callPeerVoid(kTag, kClass, "setString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

void KwGPSetInt(const char* key, int value) {
    bridge::callPeerVoid(kTag, kClass, "setInt", "(Ljava/lang/String;I)V", key, int32_t{value});
}

void KwGPSetDouble(const char* key, double value) {
    bridge::callPeerVoid(kTag, kClass, "setDouble", "(Ljava/lang/String;D)V", key, value);
}

bool KwGPGetBool(const char* key, bool def) {
    return bridge::callPeer(kTag, kClass, "getBool", "(Ljava/lang/String;Z)Z", false, key, def);
}

char* KwGPGetString(const char* key, const char* def) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getString",
                                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                               std::string(), key, def));
}

int KwGPGetInt(const char* key, int def) {
    return bridge::callPeer(kTag, kClass, "getInt", "(Ljava/lang/String;I)I", int32_t{KwGameProperty::kIntFailure},
                            key, int32_t{def});
}

double KwGPGetDouble(const char* key, double def) {
    return bridge::callPeer(kTag, kClass, "getDouble", "(Ljava/lang/String;D)D", KwGameProperty::kDoubleFailure,
                            key, def);
}

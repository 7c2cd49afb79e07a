#include "bridge/KwGamePatcher.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"
#include "engine/io/FileUtils.h"

namespace {

const char* const kTag = "KwGamePatcher";
const char* const kClass = "KwGamePatcher";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";

}  // namespace

KwGamePatcher* KwGamePatcher::sharedInstance() {
    static KwGamePatcher* instance = new KwGamePatcher();
    return instance;
}

void KwGamePatcher::initPatcher(const std::string& cmsId, const std::string& appId, const std::string& mode) {
    initPatcherJNI(cmsId.c_str(), appId.c_str(), mode.c_str());
}

bool KwGamePatcher::isPatchFileExist(const std::string& file) { return isPatchFileExistJNI(file.c_str()); }

std::string KwGamePatcher::getPatchFilePath(const std::string& file) {
    return bridge::adoptCString(getPatchFilePathJNI(file.c_str()));
}

std::string KwGamePatcher::getListConfig() { return bridge::adoptCString(getListConfigJNI()); }

void KwGamePatcher::showEvents() { showEventsJNI(); }

std::string KwGamePatcher::getTextDataFromUrl(const std::string& url) {
    return bridge::adoptCString(getTextDataFromUrlJNI(url.c_str()));
}

std::string KwGamePatcher::calcMD5(const std::string& path) { return bridge::adoptCString(calcMD5JNI(path.c_str())); }

std::string KwGamePatcher::onKwPatcherCheckToBeUpdatedFile(const char* file) {
    return handler_ ? handler_->onKwPatcherCheckToBeUpdatedFile(file) : std::string();
}

void KwGamePatcher::onKwPatcherEventPopupClosed(bool shown) {
    if (handler_) handler_->onKwPatcherEventPopupClosed(shown);
}

void KwGamePatcher::onKwPatcherPatchComplete() {
    if (handler_) handler_->onKwPatcherPatchComplete();
}

void KwGamePatcher::onKwPatcherDownloadStatus(float percent) {
    if (handler_) handler_->onKwPatcherDownloadStatus(percent);
}

void KwGamePatcher::onKwPatcherFirstTimeAppInstall() {
    if (handler_) handler_->onKwPatcherFirstTimeAppInstall();
}

void KwGamePatcher::onKwPatcherCheckToBeUpdatedFileUnity(const char* file) {
    if (handler_) handler_->onKwPatcherCheckToBeUpdatedFileUnity(file);
}

float KwGamePatcher::downloadPercent(int done, int total) {
    if (total == 0) return 100.0f;
    return static_cast<float>(done) / static_cast<float>(total) * 100.0f;
}

// C-linkage operations ------------------------------------------------------------------------------------

void initPatcherJNI(const char* cmsId, const char* appId, const char* mode) {
    bridge::callPeerVoid(kTag, kClass, "initPatcher", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         cmsId, appId, mode);
}

bool isPatchFileExistJNI(const char* file) {
    return bridge::callPeer(kTag, kClass, "isPatchFileExist", "(Ljava/lang/String;)Z", false, file);
}

char* getPatchFilePathJNI(const char* file) {
    return bridge::newCString(
        bridge::callPeer(kTag, kClass, "getPatchFilePath", kStringToString, std::string(), file));
}

char* getListConfigJNI() {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getListConfig", "()Ljava/lang/String;", std::string()));
}

void showEventsJNI() { bridge::callPeerVoid(kTag, kClass, "showEvents", "()V"); }

char* getTextDataFromUrlJNI(const char* url) {
    return bridge::newCString(
        bridge::callPeer(kTag, kClass, "getTextDataFromUrl", kStringToString, std::string(), url));
}

char* calcMD5JNI(const char* path) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "calcMD5", kStringToString, std::string(), path));
}

// Native methods of the peer class --------------------------------------------------------------------------

BRIDGE_JNI_EXPORT jstring JNICALL BRIDGE_JNI_NAME(KwGamePatcher, onCheckToBeUpdatedFile)(JNIEnv* env, jclass,
                                                                                        jstring file) {
    bridge::JavaText name(env, file);
    return bridge::newJavaString(env, KwGamePatcher::sharedInstance()->onKwPatcherCheckToBeUpdatedFile(name.c_str()));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGamePatcher, onEventPopupClosed)(JNIEnv*, jclass, jboolean shown) {
    KwGamePatcher::sharedInstance()->onKwPatcherEventPopupClosed(shown == JNI_TRUE);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGamePatcher, onPatchComplete)(JNIEnv*, jclass) {
    // Patched files have just appeared in the first search root: forget earlier "not found" answers.
    eng::FileUtils::instance().purgeCachedEntries();
    KwGamePatcher::sharedInstance()->onKwPatcherPatchComplete();
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGamePatcher, onNotiDownloadStatus)(JNIEnv*, jclass, jint done,
                                                                                  jint total) {
    KwGamePatcher::sharedInstance()->onKwPatcherDownloadStatus(KwGamePatcher::downloadPercent(done, total));
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGamePatcher, onFirstTimeAppInstall)(JNIEnv*, jclass) {
    KwGamePatcher::sharedInstance()->onKwPatcherFirstTimeAppInstall();
}

namespace bridge {

PeerNatives kwGamePatcherNatives() {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onCheckToBeUpdatedFile"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGamePatcher, onCheckToBeUpdatedFile))},
        {const_cast<char*>("onEventPopupClosed"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGamePatcher, onEventPopupClosed))},
        {const_cast<char*>("onPatchComplete"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGamePatcher, onPatchComplete))},
        {const_cast<char*>("onNotiDownloadStatus"), const_cast<char*>("(II)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGamePatcher, onNotiDownloadStatus))},
        {const_cast<char*>("onFirstTimeAppInstall"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGamePatcher, onFirstTimeAppInstall))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge

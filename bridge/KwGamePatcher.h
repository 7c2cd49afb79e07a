// The content patcher that runs on the title screen before login. The peer checks for newer content,
// copies it into the patch search path and reports through the registered handler.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// answers false or "". Reports arrive on the main thread through the host's peer queue.
#pragma once

#include <string>

#include "bridge/KwGamePatcherHandler.h"

class KwGamePatcher {
public:
    /// The one instance, made on first use and never deleted.
    static KwGamePatcher* sharedInstance();
    virtual ~KwGamePatcher() = default;

    /// The last registration wins; nullptr stops the reports (later ones are dropped).
    void setHandlerImpl(KwGamePatcherHandler* handler) { handler_ = handler; }
    KwGamePatcherHandler* getHandler() const { return handler_; }

    /// Starts a patch pass: the content-management id, the application id and the mode ("fs").
    void initPatcher(const std::string& cmsId, const std::string& appId, const std::string& mode);
    /// Whether the patch folder holds `file`.
    bool isPatchFileExist(const std::string& file);
    /// The full path of a patched file; "" when there is none.
    std::string getPatchFilePath(const std::string& file);
    /// The peer's description of the patch pass, a JSON text.
    std::string getListConfig();
    /// Shows the maker's event pop-up, if any; its close is reported.
    void showEvents();
    /// The body of a GET of `url` as text ("" on failure). Blocks the calling thread until the transfer ends.
    std::string getTextDataFromUrl(const std::string& url);
    /// The MD5 of a file as 32 lower-case hex digits; "" when it cannot be read.
    std::string calcMD5(const std::string& path);

    // Reports from the peer: each forwards to the handler and does nothing without one.
    std::string onKwPatcherCheckToBeUpdatedFile(const char* file);
    void onKwPatcherEventPopupClosed(bool shown);
    void onKwPatcherPatchComplete();
    void onKwPatcherDownloadStatus(float percent);
    void onKwPatcherFirstTimeAppInstall();
    void onKwPatcherCheckToBeUpdatedFileUnity(const char* file);

    /// Bytes done of bytes total as a percentage; exactly 100 when total is 0. Not clamped.
    static float downloadPercent(int done, int total);

private:
    KwGamePatcher() = default;
    KwGamePatcherHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
void initPatcherJNI(const char* cmsId, const char* appId, const char* mode);
bool isPatchFileExistJNI(const char* file);
char* getPatchFilePathJNI(const char* file);
char* getListConfigJNI();
void showEventsJNI();
char* getTextDataFromUrlJNI(const char* url);
char* calcMD5JNI(const char* path);
}

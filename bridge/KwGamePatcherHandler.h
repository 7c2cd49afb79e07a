// What the content patcher reports to the game (the title screen and the login manager implement it).
#pragma once

#include <string>

class KwGamePatcherHandler {
public:
    virtual ~KwGamePatcherHandler() = default;

    /// The peer considers `file` (null when the peer gave none) for update; the answer goes back to it.
    virtual std::string onKwPatcherCheckToBeUpdatedFile(const char* file) = 0;
    virtual void onKwPatcherEventPopupClosed(bool shown) = 0;
    virtual void onKwPatcherPatchComplete() = 0;
    /// Progress of the downloads, 0 to 100 (not clamped).
    virtual void onKwPatcherDownloadStatus(float percent) = 0;
    virtual void onKwPatcherFirstTimeAppInstall() = 0;
    /// No peer report reaches this one.
    virtual void onKwPatcherCheckToBeUpdatedFileUnity(const char* file) { (void)file; }
};

// File download and caching through the platform. Reports go to every registered handler, in the order
// they were added.
// Reports arrive on the main thread: the peer's download worker posts them to the host's peer queue.
// Operations call the Java peer on the calling thread; when it cannot be reached they answer false, 0
// or "".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/KwGameContentProxyHandler.h"

class KwGameContentProxy {
public:
    static constexpr DownloadState kStateDownloading = 1;
    static constexpr DownloadState kStateDownloaded = 2;
    static constexpr DownloadState kStateCached = 3;
    /// Whether a reported state means the file is now available.
    static bool isAvailable(DownloadState state) { return state == kStateDownloaded || state == kStateCached; }

    /// The one instance, made on first use and never deleted.
    static KwGameContentProxy* sharedInstance();
    virtual ~KwGameContentProxy() = default;

    /// Fetches `url` into the platform's cache (under the file name `path` when not empty); the outcome
    /// is reported for that URL. `force` fetches again what is already cached.
    bool download(const std::string& url, const std::string& path, bool force);
    /// Stops the download of `url`, deletes its cached file, or stops every download; the peer answers
    /// whether it did.
    bool cancelDownload(const std::string& url);
    bool deleteFile(const std::string& url);
    bool cancelAllDownloads();
    /// The local file of a downloaded URL; "" when there is none.
    std::string getFilePathFromUrl(const std::string& url);
    /// Bytes of the whole file and bytes downloaded so far, as the peer knows them. (The peer's method for
    /// the second is spelled "getDonwloadedSize".)
    int getContentSize(const std::string& url);
    int getDownloadedSize(const std::string& url);

    /// Adds `handler` once (a second add changes nothing); the proxy does not own it.
    void addHandler(KwGameContentProxyHandler* handler);
    /// Removes `handler`; unknown handlers are ignored.
    void removeHandler(KwGameContentProxyHandler* handler);
    /// The handlers in the order they hear reports.
    const std::vector<KwGameContentProxyHandler*>& getHandlerList() const { return handlers_; }

    /// A report from the peer: every handler hears it. A handler removed meanwhile is skipped.
    void onKwGameContentProxyDownloadState(const char* url, uint64_t done, uint64_t total, DownloadState state);

private:
    KwGameContentProxy() = default;
    std::vector<KwGameContentProxyHandler*> handlers_;  // not owned
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
bool KwGCPDownloadJNI(const char* url, const char* path, bool force);
bool KwGCPCancelDownloadJNI(const char* url);
bool KwGCPDeleteFileJNI(const char* url);
bool KwGCPCancelAllDownloadsJNI();
char* KwGCPGetFilePathFromUrlJNI(const char* url);
int KwGCPGetContentSizeJNI(const char* url);
int KwGCPgetDownloadedSize(const char* url);
}

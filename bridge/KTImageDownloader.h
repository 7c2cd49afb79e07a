// Profile pictures, one download at a time, first come first served. Every sprite waiting for the same
// URL is served by one download.
#pragma once

#include <cstddef>
#include <vector>

#include "bridge/KTImageDownloadInfo.h"
#include "bridge/KwGameContentProxyHandler.h"

/// Main thread only.
class KTImageDownloader : public KwGameContentProxyHandler {
public:
    /// The one downloader; it hears the content proxy from the moment it is made.
    static KTImageDownloader* Inst();
    ~KTImageDownloader() override;

    /// Appends `info` and starts the next download when none runs.
    void enqueueDownloadInfo(const KTImageDownloadInfo& info);
    /// Drops every queued wait with the same URL and owner. A download already running goes on.
    void dequeueDownloadInfo(const KTImageDownloadInfo& info);
    /// When idle and something is queued: downloads the oldest URL (it stays queued until its report).
    void downloadNextItem();
    /// Empties the queue and stops every download.
    void cancelAllDownloads();

    /// The content proxy's report: a finished or failed download serves the waits for its URL and starts
    /// the next download. Any URL counts, also one this downloader did not start.
    void onKwGameContentProxyDownloadState(const char* url, uint64_t done, uint64_t total,
                                           DownloadState state) override;

    /// Waits queued (the running one included) and whether a download runs.
    size_t queuedCount() const { return queue_.size(); }
    bool isBusy() const { return busy_; }

private:
    KTImageDownloader();
    /// Serves and removes every queued wait for `url`, then moves on to the next download.
    void finish(const std::string& url, bool ok);

    std::vector<KTImageDownloadInfo> queue_;  // oldest first
    bool busy_ = false;
};

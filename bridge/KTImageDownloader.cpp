#include "bridge/KTImageDownloader.h"

#include <algorithm>
#include <string>

#include "bridge/KwGameContentProxy.h"

KTImageDownloader* KTImageDownloader::Inst() {
    static KTImageDownloader* instance = new KTImageDownloader();
    return instance;
}

KTImageDownloader::KTImageDownloader() { KwGameContentProxy::sharedInstance()->addHandler(this); }

KTImageDownloader::~KTImageDownloader() { KwGameContentProxy::sharedInstance()->removeHandler(this); }

void KTImageDownloader::enqueueDownloadInfo(const KTImageDownloadInfo& info) {
    queue_.push_back(info);
    downloadNextItem();
}

// Drops the sprite's waits for this URL but does not stop a running download; its end then finds
// no such wait and the queue moves on.
void KTImageDownloader::dequeueDownloadInfo(const KTImageDownloadInfo& info) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const KTImageDownloadInfo& q) { return q.url == info.url && q.owner == info.owner; }),
                 queue_.end());
}

void KTImageDownloader::downloadNextItem() {
    if (busy_ || queue_.empty()) return;
    busy_ = true;
    // A copy, because finish erases the front entry while still comparing against this URL.
    std::string url = queue_.front().url;
    // A download that cannot even start is a failed one: its sprites show the placeholder.
    if (!KwGameContentProxy::sharedInstance()->download(url, "", false)) finish(url, false);
}

void KTImageDownloader::cancelAllDownloads() {
    // Emptied first, so a state reported during the cancelling finds no sprite to call.
    queue_.clear();
    KwGameContentProxy::sharedInstance()->cancelAllDownloads();
    busy_ = false;
}

void KTImageDownloader::onKwGameContentProxyDownloadState(const char* url, uint64_t, uint64_t,
                                                          DownloadState state) {
    if (state == KwGameContentProxy::kStateDownloading) return;
    finish(url ? url : "", KwGameContentProxy::isAvailable(state));
}

// Searches from the start after each callback, since the callback may change the queue. With waits
// A, B, A, finishing A answers the first and third, then starts B.
void KTImageDownloader::finish(const std::string& url, bool ok) {
    for (;;) {
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const KTImageDownloadInfo& q) { return q.url == url; });
        if (it == queue_.end()) break;
        // Taken out before the callback, which may queue again.
        KTImageDownloadInfo info = *it;
        queue_.erase(it);
        if (info.owner && info.callback) (info.owner->*info.callback)(info.url.c_str(), ok);
    }
    // Still set during the callbacks, so a wait queued there does not start a second download.
    busy_ = false;
    downloadNextItem();
}

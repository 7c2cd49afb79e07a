// Download reports of the content proxy.
#pragma once

#include <cstdint>

/// A download state as the peer reports it: 1 while the download runs, 2 or 3 when it finished and the
/// file is available, any other value when it failed.
using DownloadState = int32_t;

class KwGameContentProxyHandler {
public:
    virtual ~KwGameContentProxyHandler() = default;
    /// `url` is null when the peer gave none; the byte counts are passed through as the peer gives them
    /// (bytes done, bytes total).
    virtual void onKwGameContentProxyDownloadState(const char* url, uint64_t done, uint64_t total,
                                                   DownloadState state) = 0;
};

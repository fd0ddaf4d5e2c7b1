#pragma once

#include <map>
#include <string>

#include "platform/base/Cancellation.h"
#include "platform/base/Task.h"
#include "platform/net/Http.h"

namespace atrium::video {

enum class CachedMediaStatus {
    NotCached,
    /// Being downloaded.
    Caching,
    Cached,
    Failed,
    /// Begun in an earlier run and not finished; adding it again starts it afresh.
    Paused,
};

struct MediaCachingOptions {
    /// For people to tell the files apart.
    std::string title;
};

/// The app's videos kept on the device, by their address, in `CacheFolder()`. Its list outlasts the app; a file
/// appears whole or not at all. Main thread only.
class MediaCache {
public:
    static MediaCache& Current();

    /// Whether the app has a folder of its own to keep them in.
    bool IsCachingSupported() const;
    CachedMediaStatus GetCachedStatus(const std::string& url);
    /// Starts downloading it, unless it is cached or on its way. False for an address that is not http or https.
    bool AddMediaToCache(const std::string& url, const net::Headers& headers = {},
                         const MediaCachingOptions& options = {});
    /// Stops its download and deletes its file. False when it was not there.
    bool RemoveMediaFromCache(const std::string& url);
    /// The file that a player opens in its place; "" unless it is cached.
    std::string CachedFile(const std::string& url);
    /// "" for one that is not there.
    std::string Title(const std::string& url);

private:
    struct Entry {
        std::string file, title;
        CachedMediaStatus status = CachedMediaStatus::NotCached;
        CancelSource stop;
    };

    void _load();
    void _save() const;
    static Task<> _download(std::string url, net::Request request);

    std::map<std::string, Entry> _entries;
    bool _loaded = false;
};

}  // namespace atrium::video

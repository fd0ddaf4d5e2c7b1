/*
 * Downloads videos into the cache folder and keeps a JSON list of them, so that a later run finds
 * them again. The list is loaded once, on first use, into a map by address. Adding a video marks
 * its entry as Caching, writes the list and starts a coroutine, which sets Cached or Failed when
 * the answer comes and writes the list again. Removing one cancels that coroutine's token, which
 * is how it knows that the entry is no longer its own.
 */
#include "platform/video/MediaCache.h"

#include <filesystem>

#include "platform/base/App.h"
#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/net/Url.h"
#include "platform/video/Stream.h"

namespace atrium::video {

namespace {

constexpr std::string_view kIndexFile = "index.json";
/// A download that has not moved for this long fails.
constexpr double kStillSeconds = 30;

/// What the list keeps of one video.
struct Kept {
    std::string url, file, title;
    // False for a download under way when the list was written; _load turns that into Paused.
    bool complete = false;
    ATRIUM_RECORD(url, file, title, complete)
};

/// A name made from the address alone, so that nothing in it leads elsewhere; it keeps a plain extension.
std::string FileFor(const std::string& url) {
    std::string name = ToHex(Sha256(AsBytes(url))).substr(0, 32);
    const std::string path = net::Url::Parse(url)->path;
    size_t dot = path.rfind('.');
    std::string_view extension = dot == std::string::npos ? "" : std::string_view(path).substr(dot + 1);
    // A dot in a folder's name does not count as an extension: "/v.a/b" gives "a/b", whose slash
    // is not alphanumeric, so the name ends in mp4.
    bool isPlain = !extension.empty() && extension.size() <= 5 &&
                   std::ranges::all_of(extension, [](char c) { return std::isalnum(uint8_t(c)); });
    return name + "." + (isPlain ? std::string(extension) : "mp4");
}

bool IsOurName(const std::string& file) {
    // A name from FileFor has 32 hex digits and a dot, so more than 33 characters means that an
    // extension follows.
    return file.size() > 33 && file.find_first_of("/\\") == std::string::npos && !file.starts_with(".");
}

Path Folder() {
    return Path(CacheFolder());
}

}  // namespace

MediaCache& MediaCache::Current() {
    return Slot<MediaCache>();
}

bool MediaCache::IsCachingSupported() const {
    return !App::Current().DataFolder().empty();
}

CachedMediaStatus MediaCache::GetCachedStatus(const std::string& url) {
    _load();
    auto found = _entries.find(url);
    return found == _entries.end() ? CachedMediaStatus::NotCached : found->second.status;
}

std::string MediaCache::CachedFile(const std::string& url) {
    if (GetCachedStatus(url) != CachedMediaStatus::Cached) return {};
    return (Folder() / _entries[url].file).string();
}

std::string MediaCache::Title(const std::string& url) {
    _load();
    auto found = _entries.find(url);
    return found == _entries.end() ? "" : found->second.title;
}

bool MediaCache::AddMediaToCache(const std::string& url, const net::Headers& headers,
                                 const MediaCachingOptions& options) {
    if (!IsCachingSupported() || !net::IsWebAddress(url)) return false;
    _load();
    Entry& entry = _entries[url];
    if (!options.title.empty()) entry.title = options.title;
    // A Failed or Paused entry goes on from here and downloads again to the same file name, which
    // depends on the address alone.
    if (entry.status == CachedMediaStatus::Caching || entry.status == CachedMediaStatus::Cached) return true;

    entry.file = FileFor(url);
    entry.status = CachedMediaStatus::Caching;
    entry.stop = CancelSource();
    std::error_code ignored;
    std::filesystem::create_directories(Folder(), ignored);
    net::Request request{.url = url,
                         .headers = headers,
                         .timeoutSeconds = kStillSeconds,
                         .downloadTo = Folder() / entry.file,
                         .token = entry.stop.Token()};
    // Written before the download starts, so that if the app ends midway the next run finds the
    // entry as Paused.
    _save();
    _download(url, std::move(request));
    return true;
}

bool MediaCache::RemoveMediaFromCache(const std::string& url) {
    _load();
    auto found = _entries.find(url);
    if (found == _entries.end()) return false;
    // Cancelled before the entry goes, since the download keeps its own token and checks it when
    // it resumes.
    found->second.stop.Cancel();
    std::error_code ignored;
    std::filesystem::remove(Folder() / found->second.file, ignored);
    _entries.erase(found);
    _save();
    return true;
}

// Takes its arguments by value, because it goes on after AddMediaToCache has returned and the
// caller's strings may be gone.
Task<> MediaCache::_download(std::string url, net::Request request) {
    CancelToken token = request.token;
    net::Response response = co_await net::Send(std::move(request));
    // Removed meanwhile, and perhaps added again by a download of its own.
    if (token.IsCancelled()) co_return;
    MediaCache& cache = Current();
    auto found = cache._entries.find(url);
    if (found == cache._entries.end()) co_return;
    if (response.IsSuccess()) {
        found->second.status = CachedMediaStatus::Cached;
    } else {
        found->second.status = CachedMediaStatus::Failed;
        Log::Warning("The video {} could not be kept on the device: {}", url, response.Error());
    }
    cache._save();
}

void MediaCache::_load() {
    if (_loaded) return;
    // Set before reading, so a missing or unreadable list is tried only once and then counts as
    // empty.
    _loaded = true;
    std::optional<std::string> text = ReadTextFile(Folder() / kIndexFile);
    if (!text) return;
    std::vector<Kept> kept;
    try {
        kept = FromJson<std::vector<Kept>>(*text);
    } catch (const std::exception& error) {
        Log::Warning("The list of kept videos is unreadable, and starts afresh: {}", error.what());
        return;
    }
    for (Kept& each : kept) {
        // The list is ours, but a file's name must still lead nowhere else.
        if (!net::IsWebAddress(each.url) || !IsOurName(each.file)) continue;
        std::error_code ignored;
        bool isThere = std::filesystem::is_regular_file(Folder() / each.file, ignored);
        Entry& entry = _entries[each.url];
        entry.file = each.file;
        entry.title = each.title;
        // A complete entry whose file has since been deleted also becomes Paused, so adding it
        // again downloads it instead of returning early.
        entry.status = each.complete && isThere ? CachedMediaStatus::Cached : CachedMediaStatus::Paused;
    }
}

void MediaCache::_save() const {
    std::vector<Kept> kept;
    for (const auto& [url, entry] : _entries) {
        // Failed ones are left out, so after a restart they are NotCached.
        if (entry.status == CachedMediaStatus::Failed) continue;
        kept.push_back({url, entry.file, entry.title, entry.status == CachedMediaStatus::Cached});
    }
    // A failed write is only logged: the entries in memory go on serving this run.
    try {
        std::error_code ignored;
        std::filesystem::create_directories(Folder(), ignored);
        WriteFile(Folder() / kIndexFile, AsBytes(ToJson(kept)));
    } catch (const std::exception& error) {
        Log::Warning("The list of kept videos could not be written: {}", error.what());
    }
}

}  // namespace atrium::video

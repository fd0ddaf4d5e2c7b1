/*
 * Fetches pictures over HTTP and turns them into textures, on a plain or an ASTC path that the
 * caller of GetTexture chooses. Both paths look in the image cache first and share one set of
 * download places, but only the plain path stores what it downloads. Reading the cache, writing it
 * and decoding for these paths run on workers. A file that is no picture comes back as null, which
 * sends a cache hit on to the download. ToTexture stands apart and uses neither the cache nor the
 * places.
 */
#include "foundation/api/pictures/ZarnPictureInformationProvider.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/UrlObject.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/base/Tasks.h"
#include "platform/base/Text.h"
#include "platform/net/Http.h"

namespace atrium::api {

using graphics::Texture;
using model::AppConfig;

namespace {

constexpr int kParallelDownloads = 10;
/// Anything smaller in the cache counts as missing.
constexpr uintmax_t kSmallestCacheEntry = 513;
constexpr int kMaxPlainRedirects = 10;
// With ten places, the rests alone cap the rate at 10 / 0.04 = 250 compressed or 10 / 0.08 = 125
// plain pictures a second, cached ones included.
constexpr double kCompressedRestSeconds = 0.04, kPlainRestSeconds = 0.08;

// A type of its own gives Slot a key that no other semaphore shares.
struct DownloadSemaphore {
    Semaphore places{kParallelDownloads};
};

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

/// The app token is for the back end alone: plain pictures may come from any host.
Task<net::Response> Download(const std::string& uri, int maxRedirects = net::Request().maxRedirects) {
    net::Request request{.url = uri, .maxRedirects = maxRedirects};
    // The added slash makes the match end at a path boundary: with a base that ends in "v2", an
    // address that goes on as "v2x/" gets no token.
    if (uri.starts_with(AppConfig::ApiBaseUrlV2() + "/"))
        request.headers.Set(AppConfig::AppTokenIdentifier(), AppConfig::AppToken());
    return net::Send(std::move(request));
}

// _writeCacheFile drops this task, so nobody would see an exception from it. Both handlers
// therefore end in the log, and the parameters are taken by value to outlive the caller.
Task<> WriteCacheFile(std::string body, Path path) {
    try {
        // Written aside and put in place at once, so that no reader takes a part of it for the whole.
        co_await OnWorker([path, body = std::move(body)] { WriteFile(path, AsBytes(body)); });
    } catch (const std::filesystem::filesystem_error&) {
        Log::Error("Can't write cache file. File is open: {}", path.string());
    } catch (...) {
        Log::CurrentException();
    }
}

/// Null for what is no picture.
Task<std::shared_ptr<Texture>> DecodePlain(Bytes file) {
    // Only an ImageError becomes null; any other exception passes on to whoever awaits.
    try {
        co_return co_await Texture::Load(std::move(file));
    } catch (const graphics::ImageError&) {
        co_return nullptr;
    }
}

// An entry can vanish between the size check and this read. The result is then empty and the
// callers go on to download.
Task<std::optional<Bytes>> ReadCacheFile(Path path) {
    return OnWorker([path] { return ReadFile(path); });
}

}  // namespace

Task<std::shared_ptr<Texture>> ZarnPictureInformationProvider::GetTexture(std::string uri, bool compressed,
                                                                          std::string timeStamp) {
    // Kept in the coroutine's frame, so the place stays taken through the load and the rest after
    // it.
    const Semaphore::Permit permit = co_await Slot<DownloadSemaphore>().places.Enter();
    std::shared_ptr<Texture> texture =
        co_await (compressed ? _getCompressed(uri, timeStamp) : _getPlain(uri, timeStamp));
    // Each keeps its place a moment past its answer, which paces a burst of pictures.
    co_await Seconds(compressed ? kCompressedRestSeconds : kPlainRestSeconds);
    co_return texture;
}

// Address and stamp are both in the file name, so a new stamp leads to a new file and the entry of
// an old stamp is no longer found.
ZarnPictureInformationProvider::CacheInfo ZarnPictureInformationProvider::_getCacheInfo(const std::string& uri,
                                                                                        const std::string& timeStamp) {
    // The stamp comes from the caller's data, so that it is kept to one file name of the folder.
    CacheInfo info{AppConfig::Instance().imageCacheDirectory /
                   (model::Utils::GetFilePathHash(uri) + "__" + PercentEncode(timeStamp))};
    // With an error code, a missing file is an ordinary outcome here and doesn't throw.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(info.path, error);
    // The error is tested first because file_size then returns the largest uintmax_t, which would
    // pass as a big file. A file of 512 bytes counts as missing, one of 513 as there.
    info.isValid = !error && size >= kSmallestCacheEntry;
    return info;
}

void ZarnPictureInformationProvider::_writeCacheFile(std::string body, Path path) {
    if (body.empty()) return Log::Error("File data invalid. File too small");
    WriteCacheFile(std::move(body), std::move(path));
}

Task<std::shared_ptr<Texture>> ZarnPictureInformationProvider::_getCompressed(std::string uri, std::string timeStamp) {
    // Only a plain download stores a copy, so this finds one only where a plain picture of the address came first.
    if (const CacheInfo cache = _getCacheInfo(uri, timeStamp); cache.isValid) {
        if (IsDebugBuild()) Log::Info("Load texture from file cache: {}", uri);
        std::optional<Bytes> file = co_await ReadCacheFile(cache.path);
        // The cache key doesn't tell plain from compressed, so the format is read from the data.
        // Any other format, or a failed decode, falls through to the download.
        if (file && graphics::Image::FormatOf(*file) == graphics::ImageFormat::Astc) {
            if (auto texture = co_await Astc::Decode(std::move(*file))) co_return texture;
        }
    }
    const net::Response response = co_await Download(uri);
    if (response.IsSuccess() && response.body.size() > Astc::kHeaderSize)
        co_return co_await Astc::Decode(ToBytes(response.body));
    Log::Error("{}", response.IsSuccess() ? "The picture is empty" : response.Error());
    co_return nullptr;
}

Task<std::shared_ptr<Texture>> ZarnPictureInformationProvider::_getPlain(std::string uri, std::string timeStamp) {
    // Taken before any wait, so it may be out of date once the download is done. That is why the
    // write below asks anew whether a copy has arrived in the meantime.
    const CacheInfo cache = _getCacheInfo(uri, timeStamp);
    std::shared_ptr<Texture> texture;
    if (cache.isValid) {
        if (std::optional<Bytes> file = co_await ReadCacheFile(cache.path)) texture = co_await _decodePlain(*file);
    }
    if (!texture) {
        const net::Response response = co_await Download(uri, kMaxPlainRedirects);
        if (response.IsSuccess()) texture = co_await _decodePlain(ToBytes(response.body));
        if (!texture) {
            if (IsDebugBuild()) Log::Error("{}", uri);
            co_return nullptr;
        }
        // A copy that is no picture is replaced too, or it would be downloaded past every time.
        if (cache.isValid || !_getCacheInfo(uri, timeStamp).isValid) _writeCacheFile(response.body, cache.path);
    }
    texture->name = "TexCache: " + uri;
    co_return texture;
}

Task<std::shared_ptr<Texture>> ZarnPictureInformationProvider::_decodePlain(Bytes file) {
    // Compressing only to decode again would lose detail and gain nothing.
    const bool compresses = Texture::GpuTakesBlocks();
    try {
        co_return co_await OnWorker([file = std::move(file), compresses] {
            graphics::Image image = graphics::Image::Decode(file);
            // Both sides must qualify: 512 x 256 is compressed into blocks, while 500 x 256 stays
            // as pixels.
            if (compresses && _isPowerOfTwo(image.width) && _isPowerOfTwo(image.height))
                return std::make_shared<Texture>(graphics::Blocks::Compress(image, true));
            return std::make_shared<Texture>(std::move(image));
        });
    } catch (const graphics::ImageError&) {
        co_return nullptr;
    }
}

Task<std::shared_ptr<Texture>> Astc::Decode(Bytes file) {
    if (graphics::Image::FormatOf(file) != graphics::ImageFormat::Astc) {
        Log::Error("invalid astc texture. size: {}", file.size() / 1024);
        co_return nullptr;
    }
    const bool keepsBlocks = Texture::GpuTakesBlocks();
    try {
        co_return co_await OnWorker([file = std::move(file), keepsBlocks] {
            graphics::Blocks blocks = graphics::Blocks::ReadAstc(file);
            if (keepsBlocks) return std::make_shared<Texture>(std::move(blocks));
            return std::make_shared<Texture>(blocks.Decode(), false);
        });
    } catch (const graphics::ImageError& error) {
        Log::Error("ASTC Texture loading failed. {}\n{}", error.what(), error.Trace());
        co_return nullptr;
    }
}

Task<std::shared_ptr<Texture>> ToTexture(std::shared_ptr<model::ImageNode> node, bool isThumb) {
    const std::string source = isThumb ? node->ThumbPath : node->FilePath;
    if (node->FileLocation == model::FileLocation::Remote) {
        // Sent directly and not through Download, so without the app token.
        const net::Response response = co_await net::Send({.url = source});
        if (!response.IsSuccess()) co_return nullptr;
        co_return co_await DecodePlain(ToBytes(response.body));
    }
    // A local file is read and decoded right here, without a worker. One that is no picture fails
    // the task with its ImageError, where a remote one gives null.
    const std::optional<Bytes> file = ReadFile(source);
    if (!file) throw std::runtime_error("File not found: " + source);
    const auto texture = std::make_shared<Texture>(graphics::Image::Decode(*file));
    texture->name = "ImageNodeTexture";
    // With `isThumb`, these are the sides of the thumbnail.
    node->ImageWidth = float(texture->Width());
    node->ImageHeight = float(texture->Height());
    co_return texture;
}

}  // namespace atrium::api

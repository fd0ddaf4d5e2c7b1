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
constexpr size_t kSmallestCacheEntry = 513;

struct Downloads {
    Semaphore places{kParallelDownloads};
};

Path CacheFileOf(const std::string& uri, const std::string& timeStamp) {
    return AppConfig::Instance().imageCacheDirectory /
           (model::Utils::GetFilePathHash(uri) + "__" + PercentEncode(timeStamp));
}

Task<> WriteCacheFile(Path file, std::string body) {
    try {
        co_await OnWorker([file, body = std::move(body)] { WriteFile(file, AsBytes(body)); });
    } catch (const std::exception& error) {
        Log::Error("Can't write cache file. File is open: {}\n{}", file.string(), error.what());
    }
}

/// Null for what is no picture.
Task<std::shared_ptr<Texture>> DecodePlain(Bytes file) {
    try {
        co_return co_await Texture::Load(std::move(file));
    } catch (const graphics::ImageError&) {
        co_return nullptr;
    }
}

Task<std::shared_ptr<Texture>> LoadCached(std::string uri, Path file, bool compressed) {
    std::optional<Bytes> bytes = co_await OnWorker([file] { return ReadFile(file); });
    if (!bytes || bytes->size() < kSmallestCacheEntry) co_return nullptr;
    if (!compressed) co_return co_await DecodePlain(std::move(*bytes));
    if (App::Current().Options().isDebugBuild) Log::Info("Load texture from file cache: {}", uri);
    co_return co_await Astc::Decode(std::move(*bytes));
}

/// The app token is for the back end alone: plain pictures may come from any host.
Task<net::Response> Download(const std::string& uri) {
    net::Request request{.url = uri};
    if (uri.starts_with(AppConfig::ApiBaseUrlV2() + "/"))
        request.headers.Set(AppConfig::AppTokenIdentifier(), AppConfig::AppToken());
    return net::Send(std::move(request));
}

Task<std::shared_ptr<Texture>> DownloadCompressed(std::string uri) {
    const net::Response response = co_await Download(uri);
    if (response.IsSuccess() && response.body.size() > Astc::kHeaderSize)
        co_return co_await Astc::Decode(ToBytes(response.body));
    Log::Error("{}", response.IsSuccess() ? "The picture is empty" : response.Error());
    co_return nullptr;
}

Task<std::shared_ptr<Texture>> DownloadPlain(std::string uri, Path cacheFile) {
    net::Response response = co_await Download(uri);
    std::shared_ptr<Texture> texture;
    if (response.IsSuccess()) texture = co_await DecodePlain(ToBytes(response.body));
    if (texture) {
        WriteCacheFile(cacheFile, std::move(response.body));
    } else if (App::Current().Options().isDebugBuild) {
        Log::Error("{}", uri);
    }
    co_return texture;
}

}  // namespace

Task<std::shared_ptr<Texture>> ZarnPictureInformationProvider::GetTexture(std::string uri, bool compressed,
                                                                          std::string timeStamp) {
    const Semaphore::Permit permit = co_await Slot<Downloads>().places.Enter();
    const Path cacheFile = CacheFileOf(uri, timeStamp);
    std::shared_ptr<Texture> texture = co_await LoadCached(uri, cacheFile, compressed);
    if (!texture) texture = co_await (compressed ? DownloadCompressed(uri) : DownloadPlain(uri, cacheFile));
    if (texture && !compressed) texture->name = "TexCache: " + uri;
    co_return texture;
}

Task<std::shared_ptr<Texture>> Astc::Decode(Bytes file) {
    if (graphics::Image::FormatOf(file) != graphics::ImageFormat::Astc) {
        Log::Error("invalid astc texture. size: {}", file.size() / 1024);
        co_return nullptr;
    }
    try {
        co_return co_await Texture::Load(std::move(file), false);
    } catch (const graphics::ImageError& error) {
        Log::Error("ASTC Texture loading failed. {}", error.what());
        co_return nullptr;
    }
}

Task<> ToTexture(std::shared_ptr<model::ImageNode> node, Action<std::shared_ptr<Texture>> callback, bool isThumb) {
    const std::string source = isThumb ? node->ThumbPath : node->FilePath;
    if (node->FileLocation == model::FileLocation::Remote) {
        const net::Response response = co_await net::Send({.url = source});
        if (!response.IsSuccess()) co_return;
        if (const auto texture = co_await DecodePlain(ToBytes(response.body))) callback(texture);
        co_return;
    }
    const std::optional<Bytes> file = ReadFile(source);
    if (!file) throw std::runtime_error("File not found: " + source);
    const auto texture = std::make_shared<Texture>(graphics::Image::Decode(*file));
    texture->name = "ImageNodeTexture";
    node->ImageWidth = float(texture->Width());
    node->ImageHeight = float(texture->Height());
    callback(texture);
}

}  // namespace atrium::api

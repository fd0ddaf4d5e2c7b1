/*
 * Fetches the picture of a media item and lays it over the renderer's main texture. Initialize
 * turns the item into an address, checks it and starts _load, which waits for the download or for
 * its cancellation, whichever comes first. Each load has its own completion, and
 * _cancellationSource holds the newest, so a new item or Dispose can stop the load before it.
 */
#include "tools/display/players/ImagePlayerAdapter.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Tasks.h"
#include "platform/graphics/Renderer.h"
#include "tools/display/players/WebAddress.h"

namespace atrium::display {

namespace {
/// The storage's base, a slash and the path, whichever of the two already has the slash.
std::string JoinStorage(std::string base, std::string_view path) {
    while (base.ends_with('/')) base.pop_back();
    while (path.starts_with('/')) path.remove_prefix(1);
    // "store/" and "/a/b.png" have become "store" and "a/b.png" here, which gives "store/a/b.png".
    return base + "/" + std::string(path);
}
}  // namespace

// The full path wins over the plain one, and an empty result is left for Initialize to report.
// Paths that already start with http pass unchanged, even when the item is marked local or remote.
std::string ImagePlayerAdapter::AddressOf(const model::MediaNode& media) {
    std::string path = media.FullFilePath.empty() ? media.FilePath : media.FullFilePath;
    if (path.empty()) return path;
    switch (media.FileLocation) {
        case model::FileLocation::Web: return path;
        case model::FileLocation::Local:
            return path.starts_with("file://") || path.starts_with("http") ? path : "file://" + path;
        case model::FileLocation::Remote:
        case model::FileLocation::Resource:
            if (path.starts_with("http")) return path;
            return JoinStorage(model::AppConfig::StorageUrl(), path);
    }
    return path;
}

void ImagePlayerAdapter::Initialize(std::shared_ptr<model::MediaNode> media) {
    // A null item is turned away before the cancel, so the present picture and a running load
    // stay. An empty or refused address is found later, when both are already gone.
    if (!media) {
        OnError("Media is null");
        return;
    }
    _cancelLoad();
    // The renderer's override is not touched here; it changes when _apply sets the next picture.
    _texture = nullptr;
    _isReady = false;
    std::string address = AddressOf(*media);
    if (address.empty()) {
        OnError("Media URL is empty");
        return;
    }
    if (!IsAllowedAddress(address)) {
        Log::Error("[ImagePlayerAdapter] Refused the address {}", address);
        OnError("Media URL is not allowed");
        return;
    }
    Completion<> cancellation;
    _cancellationSource = cancellation;
    _load(std::move(address), std::to_string(media->LastModified), cancellation);
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
Task<> ImagePlayerAdapter::_load(std::string address, std::string timeStamp, Completion<> cancellation) {
    auto compression = App::Current().Options().system == OperatingSystem::Android ? api::ImageCompressionEnum::astc
                                                                                   : api::ImageCompressionEnum::none;
    std::shared_ptr<graphics::Texture> picture;
    bool failed = false;
    try {
        // The gateway takes the storage's own paths.
        const std::string base = model::AppConfig::StorageUrl();
        // With the base "store", the address "store/a/b.png" is requested as "/a/b.png". Addresses
        // outside the storage go out whole.
        if (!base.empty() && address.starts_with(base)) address.erase(0, base.size());
        auto download = api::ApiV2::GetStorageImage(address, kMaxWidth, compression, timeStamp);
        // Cancelling ends the wait, not necessarily the download, whose result is then not read.
        co_await WhenAny({download, cancellation.GetTask()});
        if (!cancellation.IsDone()) picture = download.Result();
    } catch (const Cancelled&) {
        // Passed on, so that a cancelled coroutine is not reported as a failed picture.
        throw;
    } catch (const std::exception& error) {
        // A request that throws is a picture that could not be had.
        Log::Warning("[ImagePlayerAdapter] The picture request failed: {}", error.what());
        failed = true;
    }
    bool cancelled = cancellation.IsDone();
    if (_cancellationSource && _cancellationSource->GetTask().State() == cancellation.GetTask().State()) {
        _cancellationSource.reset();
    }
    if (picture && !cancelled) {
        _texture = std::move(picture);
        // The picture is on the surface and _isReady is set before OnReady, so listeners find the
        // player complete.
        _apply();
        _isReady = true;
        OnLoadProgress(1.0f);
        OnReady();
        co_return;
    }
    _texture = nullptr;
    // A request that ends without a picture and without being cancelled counts as a failure too,
    // even if nothing was thrown.
    if (!cancelled || failed) {
        Log::Error("[ImagePlayerAdapter] Failed to create texture");
        OnError("Failed to create texture");
    } else if (core::IsDebug()) {
        Log::Info("[ImagePlayerAdapter] Load cancelled");
    }
}

void ImagePlayerAdapter::_cancelLoad() {
    // Completing wakes the waiting load and tells it to discard its picture; dropping the source
    // alone would let the load carry on.
    if (_cancellationSource) _cancellationSource->Complete();
    _cancellationSource.reset();
}

void ImagePlayerAdapter::_apply() {
    // Without a renderer the load still reports ready, and the picture can be had from Picture.
    if (!renderTarget) return;
    renderTarget->EditPropertyBlock(materialIndex < 0 ? -1 : materialIndex).Set(graphics::kMainTexture, _texture);
}

void ImagePlayerAdapter::Show() {
    if (renderTarget) renderTarget->SetEnabled(true);
}

void ImagePlayerAdapter::Hide() {
    if (renderTarget) renderTarget->SetEnabled(false);
}

void ImagePlayerAdapter::Dispose() {
    // Cancelled first, so that a load still under way does not put its picture up after disposal.
    // OnDestroy calls this again, and then there is no load left to cancel.
    _cancelLoad();
    _texture = nullptr;
    Hide();
    _isReady = false;
}

}  // namespace atrium::display

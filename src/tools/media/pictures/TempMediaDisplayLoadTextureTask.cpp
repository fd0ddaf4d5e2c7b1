/*
 * Loads one picture as a coroutine: from the memory cache when the key is there, else from
 * storage, whose result it puts into the cache. Completion, failure and cancelling all pass
 * through `_end`, which acts once. Between getting a texture and ending, the task itself counts as
 * a user of it; the owner takes that use over in its completion callback, or `_end` gives it back.
 * The queue holder at the end makes its queue on demand.
 */
#include "tools/media/pictures/TempMediaDisplayLoadTextureTask.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Tasks.h"
#include "tools/media/pictures/TempMediaDisplayTextureCache.h"

namespace atrium::media {

using Cache = TempMediaDisplayTextureCache;

TempMediaDisplayLoadTextureTask& TempMediaDisplayLoadTextureTask::Init(std::shared_ptr<model::MediaNode> node,
                                                                       std::string taskName, int resolution,
                                                                       std::string stamp) {
    mediaNode = std::move(node);
    maxResolution = resolution;
    timeStamp = std::move(stamp);
    QvxMonoTaskAbstract::Init(std::move(taskName));
    return *this;
}

std::string TempMediaDisplayLoadTextureTask::ClaimTexture() {
    // Clearing the flag hands the use over, so `_end` no longer releases it and a second claim
    // gets nothing.
    if (!std::exchange(_holds, false)) return {};
    return _key;
}

core::IQvxTask& TempMediaDisplayLoadTextureTask::Cancel() {
    if (_ended) return *this;
    _loading.Cancel();
    _end(false, true);
    return *this;
}

void TempMediaDisplayLoadTextureTask::Drop(const Callback& callback, core::QvxTaskQueue* queue) {
    // Goes first, so that the cancel below does not call back into an owner that is letting go.
    RemoveCompleteCallback(callback);
    if (queue) queue->Remove(*this);
    Cancel();
    Destroy();
}

void TempMediaDisplayLoadTextureTask::_execute() {
    // A task that was cancelled while it waited in its queue only lets the queue move on.
    if (_ended) return _complete();
    _loading = _load();
}

void TempMediaDisplayLoadTextureTask::OnDestroy() {
    // Its queue hears of the end, and runs the next task.
    Cancel();
}

std::string TempMediaDisplayLoadTextureTask::_path() const {
    return mediaNode->FullFilePath.empty() ? mediaNode->FilePath : mediaNode->FullFilePath;
}

Task<> TempMediaDisplayLoadTextureTask::_load() {
    for (;;) {
        if (!mediaNode) co_return _end(false);
        _key = Cache::KeyOf(*mediaNode, maxResolution, timeStamp);
        // Looked up again on each attempt, since a task of another queue may have stored the
        // picture during the wait.
        if (Cache::HasTexture(_key)) {
            if (core::IsDebug()) Log::Info("Load texture from memory cache: {}", _key);
            texture = Cache::GetTexture(_key);
            // Set before the delay, so that a cancel during the wait still gives the use back.
            _holds = texture != nullptr;
            co_await Seconds(CacheFoundDelay);
            co_return _end(_holds);
        }

        const std::string path = _path();
        auto download = api::ApiV2::GetStorageImage(path, maxResolution, api::ImageCompressionEnum::astc,
                                                    std::to_string(mediaNode->LastModified));
        const int first = co_await WhenAny({download, Seconds(TaskTimeout)});
        if (first == 0) {
            std::shared_ptr<graphics::Texture> loaded;
            try {
                loaded = download.Result();
            } catch (const std::exception& error) {
                Log::Error("{}", error.what());
            }
            if (loaded) {
                // A download of the same picture that ended first is shown instead, and this one goes.
                texture = Cache::AddTexture(_key, std::move(loaded));
                _holds = true;
                if (core::IsDebug()) Log::Info("Store image in cache: {}", _key);
            } else {
                Log::Error("Failed to load: {}", path);
            }
            co_await Seconds(CompleteDelay);
            co_return _end(_holds);
        }

        Log::Error("Texture download timeout");
        // Time-outs one to four raise the count to 4 and the fifth stops here, after five waits of
        // 15 seconds, 75 in all. A download that fails before its time-out is not retried.
        if (_currentRetry >= RetryLimit) {
            Log::Error("Texture download timeout: Aborted");
            co_return _end(false, true);
        }
        Log::Error("Texture download timeout: Retry {}", ++_currentRetry);
    }
}

void TempMediaDisplayLoadTextureTask::_end(bool succeeded, bool cancelled) {
    // The flag is set before any callback runs, because a callback may destroy the task, which
    // calls `Cancel` again.
    if (std::exchange(_ended, true)) return;
    success = succeeded && !cancelled;
    if (cancelled) {
        QvxMonoTaskAbstract::Cancel();
    } else {
        _complete();
    }
    // Comes after completion, so the owner has had its chance to claim. Passing the texture
    // protects a newer entry under the same key from losing a use.
    if (_holds) {
        _holds = false;
        Cache::ReleaseTexture(_key, texture.get());
    }
}

core::QvxTaskQueue& PictureQueue::Get() {
    if (!_queue) _queue = std::make_unique<core::QvxTaskQueue>();
    return *_queue;
}

void PictureQueue::Dispose() {
    // Moved out first, so `Find` gives null while the old queue is being disposed.
    if (auto queue = std::move(_queue)) queue->Dispose();
}

}  // namespace atrium::media

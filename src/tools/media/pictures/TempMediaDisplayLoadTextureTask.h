#pragma once

#include "foundation/core/tasks/QvxMonoTask.h"
#include "foundation/core/tasks/QvxTaskQueue.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

/// Loads one node's picture at a largest width, through the shared texture cache, on a task queue. It sits on the
/// object that asked for it, and ends cancelled when that goes.
///
/// A texture that it took from the cache is the owner's to give back once the owner calls `ClaimTexture` in its
/// completion callback; one that nobody claims, because the task was cancelled or its owner went, the task gives back
/// itself.
class TempMediaDisplayLoadTextureTask : public core::QvxMonoTaskAbstract {
public:
    // In seconds of game time.
    static constexpr float CacheFoundDelay = 0.03f, CompleteDelay = 0.03f, TaskTimeout = 15;
    /// After time-outs, so at most five attempts.
    static constexpr int RetryLimit = 4;

    std::shared_ptr<model::MediaNode> mediaNode;
    /// In pixels, asked of the storage.
    int maxResolution = -1;
    /// A part of the key, and of the storage's request.
    std::string timeStamp;
    std::shared_ptr<graphics::Texture> texture;
    bool success = false;

    using core::QvxMonoTaskAbstract::Init;
    TempMediaDisplayLoadTextureTask& Init(std::shared_ptr<model::MediaNode> node, std::string taskName, int resolution,
                                          std::string stamp);
    /// The key of the node at this resolution and time stamp.
    const std::string& Key() const { return _key; }
    /// Makes the texture the caller's, who gives it back under `Key()`. Empty when there is none to claim.
    std::string ClaimTexture();

    IQvxTask& Cancel() override;
    /// Ends it for an owner that no longer wants it: without the owner's callback, out of its queue, and gone.
    void Drop(const Callback& callback, core::QvxTaskQueue* queue);

protected:
    void _execute() override;

private:
    void OnDestroy() override;

    Task<> _load();
    /// Completes, or ends cancelled, and gives back what nobody claimed.
    void _end(bool succeeded, bool cancelled = false);
    std::string _path() const;

    int _currentRetry = 0;
    std::string _key;
    /// The cache counts this task as a user of `texture`.
    bool _holds = false;
    bool _ended = false;
    Task<> _loading;
};

/// A queue of picture loads for the app, made at first need and again after each `Dispose`.
class PictureQueue {
public:
    core::QvxTaskQueue& Get();
    /// Null while there is none.
    core::QvxTaskQueue* Find() const { return _queue.get(); }
    /// Drops the queued tasks.
    void Dispose();

private:
    std::unique_ptr<core::QvxTaskQueue> _queue;
};

}  // namespace atrium::media

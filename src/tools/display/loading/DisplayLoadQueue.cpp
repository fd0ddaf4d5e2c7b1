/*
 * Spreads the loading of displays over time so that many screens do not all load at once.
 * EnqueueLoad files a request as visible video, deferred video or lightweight media, records it by
 * display id and starts the matching loop, which then runs until its queues are empty. Videos load
 * one at a time, nearest to the camera first and visible before deferred, while lightweight loads
 * overlap up to a limit and hold back new starts during a video. A deferred video moves to the
 * visible queue when its provider reports it visible. Cancelled requests stay in their queue until
 * a loop reaches and skips them, or until the queue is cleared.
 */
#include "tools/display/loading/DisplayLoadQueue.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Tasks.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Scenes.h"

namespace atrium::display {

// Releases the waiter at once but does not stop a load action already under way: _run still waits
// for that to end or time out, so its place stays taken meanwhile. The IsDone test makes a second
// or late cancel harmless.
void DisplayLoadRequest::Cancel() {
    IsCancelled = true;
    if (!CompletionSource.IsDone()) CompletionSource.Cancel();
}

namespace {
void CancelCompletion(const DisplayLoadRequest& request) {
    if (!request.CompletionSource.IsDone()) request.CompletionSource.Cancel();
}

Ref<DisplayLoadQueue>& TheQueue() {
    return Slot<Ref<DisplayLoadQueue>>();
}

/// Resets a loop's flags however it ends.
struct LoopEnd {
    // Runs from the destructor, so a loop that ends by an exception also drops its busy flag; a
    // flag left set would make later calls of that loop return at once.
    std::function<void()> reset;
    ~LoopEnd() { reset(); }
};
}  // namespace

Ref<DisplayLoadQueue> DisplayLoadQueue::Instance() {
    if (!TheQueue()) {
        scene::Node& node = scene::Node::Create("[DisplayLoadQueue]");
        scene::KeepAcrossLoads(node);
        TheQueue() = node.Add<DisplayLoadQueue>();
    }
    return TheQueue();
}

void DisplayLoadQueue::OnCreate() {
    // A second instance removes its own node and leaves the registered queue in place.
    if (TheQueue() && TheQueue() != this) {
        GetNode().Destroy();
        return;
    }
    TheQueue() = *this;
}

void DisplayLoadQueue::OnDestroy() {
    // A duplicate destroyed by OnCreate also comes through here and must not empty the slot that
    // belongs to the real queue.
    if (TheQueue() != this) return;
    ClearQueue();
    TheQueue() = {};
}

int DisplayLoadQueue::QueueCount() const {
    // Counts waiting requests only: one being loaded has already left its queue, while a cancelled
    // one still counts until it is skipped.
    return int(_visibleVideoQueue.size() + _deferredVideoQueue.size() + _lightweightQueue.size());
}

// The task yields true after a successful load and false only for refused arguments; a failed or
// timed-out load ends it with an exception, and a replaced or cleared one with cancellation.
Task<bool> DisplayLoadQueue::EnqueueLoad(const std::string& displayId, LoadAction loadAction,
                                         model::MediaType mediaType, std::function<void(LoadContext)> onEnqueued,
                                         Ref<ILoadPriorityProvider> priorityProvider) {
    Completion<bool> refused;
    refused.Complete(false);
    // An empty id could not be told from "no video loading", which is what an empty
    // _currentlyLoadingVideoId means to the lightweight loop.
    if (displayId.empty()) {
        Log::Error("[DisplayLoadQueue] Cannot enqueue load with null/empty displayId");
        return refused.GetTask();
    }
    if (!loadAction) {
        Log::Error("[DisplayLoadQueue] Cannot enqueue null load action for {}", displayId);
        return refused.GetTask();
    }

    // A display has at most one live request, so a newer one replaces the older. The old entry
    // stays in its queue, marked as cancelled.
    if (auto old = _pendingLoads.find(displayId); old != _pendingLoads.end()) {
        Request previous = old->second;
        _leaveDeferred(*previous);
        _forgetPending(*previous);
        previous->Cancel();
    }

    bool visible = !priorityProvider || priorityProvider->IsVisibleForLoading();
    bool isVideo = mediaType == model::MediaType::Video;
    // The position is where the request would stand at this moment: with 2 visible and 3 deferred
    // videos waiting, a visible one gets 2 and a deferred one 5. It is a hint, since videos are
    // later picked by distance, and the load action receives this same context without an update.
    size_t position = !isVideo  ? _lightweightQueue.size()
                      : visible ? _visibleVideoQueue.size()
                                : _visibleVideoQueue.size() + _deferredVideoQueue.size();

    auto request = std::make_shared<DisplayLoadRequest>();
    request->DisplayId = displayId;
    request->LoadAction = std::move(loadAction);
    request->IsVideo = isVideo;
    request->EnqueueContext = LoadContext::ForQueuePosition(int(position));
    request->PriorityProvider = priorityProvider;

    if (!isVideo) {
        _lightweightQueue.push_back(request);
    } else if (visible) {
        _visibleVideoQueue.push_back(request);
    } else {
        _deferredVideoQueue.push_back(request);
        _requestInDeferredQueue[displayId] = request;
        if (priorityProvider) {
            // The id is captured by value because the handler outlives this call. Only becoming
            // visible matters; a promoted video is no longer watched and does not go back.
            priorityProvider->OnVisibilityChangedForLoading.Add(this, [this, displayId](bool nowVisible) {
                if (nowVisible) PromoteLoad(displayId);
            });
        }
    }
    _pendingLoads[displayId] = request;
    // The caller learns its context before the loops below can start the load action.
    if (onEnqueued) onEnqueued(request->EnqueueContext);

    Task<bool> result = request->CompletionSource.GetTask();
    if (isVideo) {
        _processVideos();
    } else {
        _processLightweight();
    }
    return result;
}

void DisplayLoadQueue::_forgetPending(const DisplayLoadRequest& request) {
    auto found = _pendingLoads.find(request.DisplayId);
    // Compares the request itself, not just the id: if "A" is enqueued again while its first load
    // runs, the end of the first must not erase the entry of the second.
    if (found != _pendingLoads.end() && found->second.get() == &request) _pendingLoads.erase(found);
}

void DisplayLoadQueue::_leaveDeferred(const DisplayLoadRequest& request) {
    auto found = _requestInDeferredQueue.find(request.DisplayId);
    // Does nothing for a request that is not the deferred one under its id, so callers need not
    // check which queue it is in. The request stays in _deferredVideoQueue itself.
    if (found == _requestInDeferredQueue.end() || found->second.get() != &request) return;
    if (request.PriorityProvider) request.PriorityProvider->OnVisibilityChangedForLoading.RemoveAll(this);
    _requestInDeferredQueue.erase(found);
}

void DisplayLoadQueue::CancelLoad(const std::string& displayId) {
    if (displayId.empty()) return;
    auto found = _pendingLoads.find(displayId);
    if (found == _pendingLoads.end()) return;
    // This copy keeps the request alive after its map entries are erased.
    Request request = found->second;
    _leaveDeferred(*request);
    _pendingLoads.erase(found);
    request->Cancel();
}

void DisplayLoadQueue::ClearQueue() {
    _promotionRoutine.Cancel();
    _promotionRoutine = {};
    for (auto& [id, request] : _requestInDeferredQueue) {
        if (request->PriorityProvider) request->PriorityProvider->OnVisibilityChangedForLoading.RemoveAll(this);
    }
    _requestInDeferredQueue.clear();
    _pendingPromotions.clear();
    auto pending = std::move(_pendingLoads);
    _pendingLoads.clear();
    // The pending map also holds requests now being loaded, so their waiters are released too.
    for (auto& [id, request] : pending) request->Cancel();
    _visibleVideoQueue.clear();
    _deferredVideoQueue.clear();
    _lightweightQueue.clear();
}

void DisplayLoadQueue::PromoteLoad(const std::string& displayId) {
    // Stops an id whose request has meanwhile been taken, cancelled or replaced by a visible one.
    if (!_requestInDeferredQueue.contains(displayId) || !_pendingLoads.contains(displayId)) return;
    if (std::ranges::find(_pendingPromotions, displayId) == _pendingPromotions.end()) {
        _pendingPromotions.push_back(displayId);
    }
    if (_promotionRoutine.IsDone()) _promotionRoutine = _runPromotions();
}

Task<> DisplayLoadQueue::_runPromotions() {
    while (!_pendingPromotions.empty()) {
        for (int promoted = 0; promoted < MaxPromotionsPerFrame && !_pendingPromotions.empty();) {
            std::string id = std::move(_pendingPromotions.front());
            _pendingPromotions.pop_front();
            // Only successful promotions use up the frame's allowance. With an allowance of 2 and
            // three ids waiting, the first of them stale, the other two are both promoted in this
            // frame.
            if (_promote(id)) ++promoted;
        }
        if (!_pendingPromotions.empty()) co_await NextFrame();
    }
}

bool DisplayLoadQueue::_promote(const std::string& displayId) {
    auto deferred = _requestInDeferredQueue.find(displayId);
    auto pending = _pendingLoads.find(displayId);
    if (deferred == _requestInDeferredQueue.end() || pending == _pendingLoads.end()) return false;
    Request request = deferred->second;
    // Matching by id also sweeps out cancelled requests that the same display left behind in the
    // deferred queue.
    std::erase_if(_deferredVideoQueue, [&](const Request& each) { return each->DisplayId == displayId; });
    _visibleVideoQueue.push_back(request);
    _leaveDeferred(*request);
    _processVideos();
    return true;
}

Vec3 DisplayLoadQueue::_cameraPosition() {
    Ref<graphics::Camera> camera = graphics::Camera::Main();
    // Without a main camera, distances are measured from the world origin.
    return camera ? camera->GetNode().Position() : Vec3(0);
}

// Chooses anew at each call, so movement of the camera or the screens since enqueueing counts. The
// rest keep their order, and on equal distance the earlier request wins.
DisplayLoadQueue::Request DisplayLoadQueue::_takeNearest(std::deque<Request>& queue) {
    if (queue.empty()) return nullptr;
    Vec3 camera = _cameraPosition();
    _tempRequestList.assign(queue.begin(), queue.end());
    queue.clear();
    size_t nearest = 0;
    float nearestDistance = 0;
    for (size_t i = 0; i < _tempRequestList.size(); ++i) {
        const Request& request = _tempRequestList[i];
        Ref<scene::Node> node = request->PriorityProvider ? request->PriorityProvider->Transform() : nullptr;
        // A request without a provider or node counts as standing at the origin. With the camera
        // at (0, 0, 10), a screen at (0, 0, 4) scores 36 and such a request 100, so the screen
        // goes first. Squared distances rank the same as true ones.
        Vec3 offset = (node ? node->Position() : Vec3(0)) - camera;
        float distance = glm::dot(offset, offset);
        if (i == 0 || distance < nearestDistance) nearest = i, nearestDistance = distance;
    }
    Request chosen = _tempRequestList[nearest];
    for (size_t i = 0; i < _tempRequestList.size(); ++i) {
        if (i != nearest) queue.push_back(std::move(_tempRequestList[i]));
    }
    // Drops the list's remaining reference to the chosen request but keeps its memory for the next
    // pick.
    _tempRequestList.clear();
    return chosen;
}

Task<> DisplayLoadQueue::_waitForFrameHeadroom() {
    // Waits once at most, so lasting slow frames delay loads but cannot block them for good.
    if (Time::SmoothDelta() > FrameBudgetSeconds) co_await Seconds(HeadroomWaitSeconds);
}

Task<> DisplayLoadQueue::_run(Request request) {
    // The request may have been cancelled during the headroom wait, after the loop's own check.
    if (request->IsCancelled) {
        CancelCompletion(*request);
        co_return;
    }
    Task<> load;
    // Catches an action that throws before it has returned a task; failures inside the task
    // surface at Result below.
    try {
        load = request->LoadAction(request->EnqueueContext);
    } catch (const std::exception& error) {
        Log::Error("[DisplayLoadQueue] Failed: {}: {}", request->DisplayId, error.what());
        request->CompletionSource.Fail(std::current_exception());
        co_return;
    }
    if (load.IsRunning()) co_await WhenAny({load, AnyTask(Seconds(LoadTimeoutSeconds))});

    // Cancellation is tested first because Cancel has already settled the completion, which must
    // not be completed or failed a second time.
    if (request->IsCancelled) {
        CancelCompletion(*request);
    } else if (load.IsRunning()) {
        request->CompletionSource.Fail(
            std::make_exception_ptr(std::runtime_error("Load timeout for " + request->DisplayId)));
    } else if (load.WasCancelled()) {
        CancelCompletion(*request);
    } else {
        try {
            load.Result();
            request->CompletionSource.Complete(true);
        } catch (const std::exception& error) {
            Log::Error("[DisplayLoadQueue] Failed: {}: {}", request->DisplayId, error.what());
            request->CompletionSource.Fail(std::current_exception());
        }
    }
}

Task<> DisplayLoadQueue::_processVideos() {
    // One loop serves both video queues; a request added while it runs is picked up by its next
    // pass.
    if (_isProcessingVideos) co_return;
    _isProcessingVideos = true;
    LoopEnd end{[this] {
        _currentlyLoadingVideoId.clear();
        _isProcessingVideos = false;
    }};
    while (!_visibleVideoQueue.empty() || !_deferredVideoQueue.empty()) {
        bool fromDeferred = _visibleVideoQueue.empty();
        Request request = _takeNearest(fromDeferred ? _deferredVideoQueue : _visibleVideoQueue);
        if (!request) break;
        _leaveDeferred(*request);
        if (request->IsCancelled) {
            _forgetPending(*request);
            continue;
        }
        // Set before the headroom wait, so the lightweight loop already holds back new starts
        // while this video is waiting its turn.
        _currentlyLoadingVideoId = request->DisplayId;
        co_await _waitForFrameHeadroom();
        co_await _run(request);
        _forgetPending(*request);
        co_await Seconds(DelayAfterVideoStartSeconds);
        // Cleared before the longer pause, which gives lightweight loads a chance to start between
        // two videos.
        _currentlyLoadingVideoId.clear();
        if (!_visibleVideoQueue.empty() || !_deferredVideoQueue.empty()) {
            co_await Seconds(fromDeferred ? DelayAfterDeferredVideoLoadSeconds : DelayAfterVisibleVideoLoadSeconds);
        }
    }
}

Task<> DisplayLoadQueue::_processLightweight() {
    if (_isProcessingLightweight) co_return;
    _isProcessingLightweight = true;
    LoopEnd end{[this] { _isProcessingLightweight = false; }};
    std::vector<std::pair<Task<>, Request>> running;
    while (!_lightweightQueue.empty() || !running.empty()) {
        while (!_lightweightQueue.empty() && int(running.size()) < MaxConcurrentLightweightLoads &&
               _currentlyLoadingVideoId.empty()) {
            Request request = std::move(_lightweightQueue.front());
            _lightweightQueue.pop_front();
            if (request->IsCancelled) {
                _forgetPending(*request);
                continue;
            }
            // Counted before the headroom wait, so the count includes a load that is just about to
            // start.
            ++_currentLightweightLoads;
            co_await _waitForFrameHeadroom();
            // The task is stored, not awaited, which is what lets several loads overlap.
            running.emplace_back(_run(request), request);
        }
        if (!running.empty()) {
            std::vector<AnyTask> tasks;
            for (auto& [task, request] : running) tasks.push_back(task);
            // The tasks were listed in the order of running, so the returned index also finds the
            // matching request.
            int ended = co_await WhenAny(std::move(tasks));
            _forgetPending(*running[ended].second);
            running.erase(running.begin() + ended);
            --_currentLightweightLoads;
            co_await Seconds(DelayAfterLightweightLoadSeconds);
        } else if (!_currentlyLoadingVideoId.empty()) {
            // Nothing is running and a video holds the turn, so the loop looks again next frame;
            // without this wait it would spin without ever letting the video go on.
            co_await NextFrame();
        }
    }
}

}  // namespace atrium::display

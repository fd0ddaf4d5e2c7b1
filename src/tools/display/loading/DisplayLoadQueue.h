#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "tools/display/loading/LoadContext.h"

namespace atrium::display {

/// What the queue asks of a screen to order its loads: the visibility controller gives it.
class ILoadPriorityProvider {
public:
    virtual ~ILoadPriorityProvider() = default;

    virtual bool IsVisibleForLoading() const = 0;
    /// The screen's node, or none.
    virtual Ref<scene::Node> Transform() const = 0;

    Event<bool> OnVisibilityChangedForLoading;
};

/// Starts a load; its task ends when the media is ready or the load failed.
using LoadAction = std::function<Task<>(LoadContext)>;

/// One screen's wish to load, as the queue keeps it.
struct DisplayLoadRequest {
    std::string DisplayId;
    display::LoadAction LoadAction;
    bool IsCancelled = false;
    bool IsVideo = false;
    LoadContext EnqueueContext;
    /// True on success, cancelled, or failed with the load's error.
    Completion<bool> CompletionSource;
    /// None counts as visible, at the world's origin.
    Ref<ILoadPriorityProvider> PriorityProvider;

    void Cancel();
};

class IDisplayLoadQueue {
public:
    virtual ~IDisplayLoadQueue() = default;

    virtual bool IsProcessing() const = 0;
    /// Cancelled requests that wait to be dropped included.
    virtual int QueueCount() const = 0;
    virtual int VisibleQueueCount() const = 0;
    virtual int DeferredQueueCount() const = 0;
    /// A screen's newer request cancels its older one. `onEnqueued` hears the request's place at once.
    virtual Task<bool> EnqueueLoad(const std::string& displayId, LoadAction loadAction, model::MediaType mediaType,
                                   std::function<void(LoadContext)> onEnqueued,
                                   Ref<ILoadPriorityProvider> priorityProvider) = 0;
    virtual void CancelLoad(const std::string& displayId) = 0;
    /// Loads already running go on.
    virtual void ClearQueue() = 0;
    /// Moves a screen's deferred video behind the visible ones.
    virtual void PromoteLoad(const std::string& displayId) = 0;
};

/// The one queue of the app that spreads the screens' loads over time within a headset's frame budget: one video
/// start at a time, visible screens first and then the nearest, two light loads at once and none while a video
/// starts, and every load given at most 30 seconds.
class DisplayLoadQueue : public scene::Component, public IDisplayLoadQueue {
public:
    static constexpr float DelayAfterLightweightLoadSeconds = 0.1f;
    static constexpr float DelayAfterVisibleVideoLoadSeconds = 0.75f;
    static constexpr float DelayAfterDeferredVideoLoadSeconds = 2.0f;
    static constexpr float DelayAfterVideoStartSeconds = 0.05f;
    static constexpr float HeadroomMs = 3.0f;
    static constexpr float LoadTimeoutSeconds = 30.0f;
    static constexpr int MaxConcurrentLightweightLoads = 2;
    static constexpr int MaxPromotionsPerFrame = 1;
    static constexpr float VRTargetRefreshHz = 72.0f;
    /// A frame time above which a load start waits.
    static constexpr float FrameBudgetSeconds = 1 / VRTargetRefreshHz - HeadroomMs / 1000;
    static constexpr float HeadroomWaitSeconds = 0.008f;

    /// Made on first use, on a node of its own that outlives scene loads.
    static Ref<DisplayLoadQueue> Instance();

    bool IsProcessing() const override { return _isProcessingLightweight || _isProcessingVideos; }
    int QueueCount() const override;
    int VisibleQueueCount() const override { return int(_visibleVideoQueue.size()); }
    int DeferredQueueCount() const override { return int(_deferredVideoQueue.size()); }
    Task<bool> EnqueueLoad(const std::string& displayId, LoadAction loadAction, model::MediaType mediaType,
                           std::function<void(LoadContext)> onEnqueued,
                           Ref<ILoadPriorityProvider> priorityProvider) override;
    void CancelLoad(const std::string& displayId) override;
    void ClearQueue() override;
    void PromoteLoad(const std::string& displayId) override;

private:
    using Request = std::shared_ptr<DisplayLoadRequest>;

    void OnCreate() override;
    void OnDestroy() override;

    Task<> _processVideos();
    Task<> _processLightweight();
    Task<> _runPromotions();
    Task<> _run(Request request);
    Task<> _waitForFrameHeadroom();
    Request _takeNearest(std::deque<Request>& queue);
    bool _promote(const std::string& displayId);
    /// The entries kept for a screen go only with the request that made them.
    void _forgetPending(const DisplayLoadRequest& request);
    void _leaveDeferred(const DisplayLoadRequest& request);
    static Vec3 _cameraPosition();

    std::deque<Request> _visibleVideoQueue, _deferredVideoQueue, _lightweightQueue;
    std::map<std::string, Request> _pendingLoads;
    /// The request of each screen that waits in the deferred queue; it alone listens to its screen's visibility.
    std::map<std::string, Request> _requestInDeferredQueue;
    std::deque<std::string> _pendingPromotions;
    int _currentLightweightLoads = 0;
    std::string _currentlyLoadingVideoId;
    bool _isProcessingLightweight = false, _isProcessingVideos = false;
    Task<> _promotionRoutine;
    std::vector<Request> _tempRequestList;
};

}  // namespace atrium::display

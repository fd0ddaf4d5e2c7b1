/*
 * Shares one loading queue among all video faces and keeps the indicator and play requests that go
 * with it. Init queues a player; at the front, LoadNextInQueue starts its time limit and
 * StartLoading passes a checked address to the adapter's LoadVideo. The adapter reports back
 * through the protected calls, and a player that leaves the front lets the next one load. The
 * front of the queue, _isGlobalLoading and each player's _isInQueue have to change together.
 */
#include "tools/media/video/VideoPlayback.h"

#include <cmath>
#include <deque>

#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/net/Url.h"

namespace atrium::media {

/// The app's one loading queue, shared by the players of both adapters; it outlasts scene loads.
struct VideoPlayback::Queue {
    /// The front is the player that loads now.
    std::deque<Ref<VideoPlayback>> _globalPlayerLoadingQueue;
    // True from StartLoading until the front player leaves. While it is set, LoadNextInQueue
    // starts nothing.
    bool _isGlobalLoading = false;
    /// The one running limit of the current load, on the loading player.
    Task<> timer;

    static Queue& Current() { return Slot<Queue>(); }
};

void VideoPlayback::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    // A node that is not a video changes nothing: the previous node and any load under way stay.
    if (!mediaNode || mediaNode->MediaType != model::MediaType::Video) return;
    auto video = std::dynamic_pointer_cast<model::VideoNode>(mediaNode);
    if (!video) {
        // A node read as its base: the fields it has are all that a load needs.
        video = std::make_shared<model::VideoNode>();
        // Copies the base part only; the fields that VideoNode adds keep their defaults.
        static_cast<model::MediaNode&>(*video) = *mediaNode;
    }
    VideoNode = video;
    _currentMediaNode = mediaNode;
    Log::Info("[DEBUG] On VideoPlayback Init MediaNode");

    Queue& queue = Queue::Current();
    if (_isInQueue) {
        // Waiting, it loads the new node when its turn comes; loading, it starts again with it.
        bool isLoading = queue._isGlobalLoading && !queue._globalPlayerLoadingQueue.empty() &&
                         queue._globalPlayerLoadingQueue.front() == this;
        // Storing the node was enough, as PrepareVideoUrl reads it only when the turn comes.
        if (!isLoading) return;
        RetryCount = 0;
        // The old medium has to be closed first: the AVPro adapter's LoadVideo opens nothing while
        // one is open.
        StopVideo();
        ShowLoadingIndicator();
        // The new node gets the full limit, not what was left of the old one.
        _startLoadTimer();
        StartLoading();
        return;
    }
    ShowLoadingIndicator();
    EnqueuePlayer();
    // With A loading, B is put behind it and waits; in an empty queue B is the front and loads
    // now.
    if (queue._globalPlayerLoadingQueue.front() == this) LoadNextInQueue();
}

void VideoPlayback::Show() {
    SetIndicatorText(kLoadingText);
    StartVideo();
}

void VideoPlayback::Hide() {
    SetIndicatorText(kLoadingText);
    _leaveQueue();
    StopVideo();
}

void VideoPlayback::Play() {
    Log::Info("[DEBUG] On VideoPlayback Play => StartVideo");
    RetryCount = 0;
    StartVideo();
}

void VideoPlayback::Pause() {
    // Otherwise a video paused while it loads would start by itself once ready.
    _playAfterInit = false;
    PauseVideo();
}

void VideoPlayback::Stop() {
    RetryCount = 0;
    _leaveQueue();
    StopVideo();
}

void VideoPlayback::ExecutePlay() {
    StartVideo();
    OnPlaybackStarted();
}

void VideoPlayback::ExecutePause() {
    PauseVideo();
    OnPlaybackPaused();
}

void VideoPlayback::ExecuteStop() {
    StopVideo();
    OnPlaybackStopped();
}

void VideoPlayback::TogglePlay() {
    if (IsPlaying()) {
        StopVideo();
    } else {
        StartVideo();
    }
}

float VideoPlayback::CalculateTimestamp(float seconds) const {
    float duration = Duration();
    // Written as negations so that a NaN length or time gives 0 too.
    if (!(duration > 0) || !(seconds > 0)) return 0;
    float rest = std::fmod(seconds, duration);
    // In a 10 s video, 25 gives 5, while 20 leaves no rest and gives 10, the end instead of the
    // start.
    return rest > 0 ? rest : duration;
}

void VideoPlayback::InitVideoPlayer() {
    if (core::IsDebug()) Log::Info("Init video player");
    if (!loadingIndicator) return;
    loadingIndicator->SetEnabled(false);
    LoadingIndicatorText = loadingIndicator->GetNode().GetInChildren<graphics::TextRenderer>(scene::Search::All);
    SetIndicatorText(kLoadingText);
}

void VideoPlayback::PauseVideo() {
    OnPaused();
}

void VideoPlayback::StopVideo() {
    OnStopped();
}

void VideoPlayback::StartVideo() {
    // Remembered before the check, so a video that is still loading starts when its adapter finds
    // the wish at the first frame.
    _playAfterInit = true;
    Log::Info("[DEBUG] On VideoPlayback StartVideo => set PlayAfterInit to true");
    if (IsLoaded()) PlayVideo();
}

void VideoPlayback::OnVideoLoadingComplete() {
    HideLoadingIndicator();
    // An adapter that counts as loaded only from its first frame is not loaded yet here, and
    // raises OnLoaded itself later.
    if (IsLoaded()) OnLoaded();
}

void VideoPlayback::OnVideoReady() {
    if (loadingIndicator) loadingIndicator->SetEnabled(false);
    OnStarted();
}

void VideoPlayback::OnVideoLoadingError() {
    HideLoadingIndicator();
    // Leaving the queue may start the next player's load before OnError is raised here.
    DequeueCurrentPlayer(*this);
    OnError();
}

void VideoPlayback::_onErrorReceived(const std::string& message) {
    RetryCount = 0;
    StopVideo();
    SetIndicatorText(kFailureText);
}

void VideoPlayback::ShowLoadingIndicator() {
    Log::Info("On VideoPlayback going to show loading indicator now");
    // Hides the old picture behind the indicator; HideLoadingIndicator brings the surface back.
    DisableRenderTarget();
    if (loadingIndicator) loadingIndicator->SetEnabled(true);
    SetIndicatorText(kLoadingText);
}

void VideoPlayback::HideLoadingIndicator() {
    EnableRenderTarget();
    Log::Info("On VideoPlayback going to hide loading indicator now");
    if (loadingIndicator) loadingIndicator->SetEnabled(false);
}

void VideoPlayback::SetIndicatorText(std::string_view text) {
    if (LoadingIndicatorText) LoadingIndicatorText->text = text;
}

void VideoPlayback::VideoPlaybackStarted() {
    // Playback that has begun needs the queue no longer, even if no earlier event released it.
    if (_isInQueue) DequeueCurrentPlayer(*this);
}

std::string VideoPlayback::DisplayName() const {
    return GetNode().Root().name;
}

void VideoPlayback::OnDestroy() {
    // Destroyed while it loads, it would hold the queue for ever.
    _leaveQueue();
}

void VideoPlayback::ListFields(Fields& fields) {
    ATRIUM_FIELDS(loadingIndicator);
}

void VideoPlayback::EnqueuePlayer() {
    Queue& queue = Queue::Current();
    // A player listed twice would get a second turn after its first load.
    if (std::ranges::find(queue._globalPlayerLoadingQueue, Ref<VideoPlayback>(this)) ==
        queue._globalPlayerLoadingQueue.end()) {
        queue._globalPlayerLoadingQueue.push_back(this);
    }
    _isInQueue = true;
}

// Starts the front player's load unless one is running. The loop drops destroyed players, whose
// references have become empty, until it finds a live one or the queue is empty.
void VideoPlayback::LoadNextInQueue() {
    Queue& queue = Queue::Current();
    while (!queue._globalPlayerLoadingQueue.empty()) {
        if (queue._isGlobalLoading) return;
        queue.timer.Cancel();
        Ref<VideoPlayback> front = queue._globalPlayerLoadingQueue.front();
        if (!front) {
            queue._globalPlayerLoadingQueue.pop_front();
            continue;
        }
        // The limit has to start first. A bad address fails inside StartLoading, which leaves the
        // queue and starts the next player with its own limit; started afterwards, this one would
        // replace that limit.
        front->_startLoadTimer();
        front->StartLoading();
        return;
    }
    queue._isGlobalLoading = false;
}

void VideoPlayback::_startLoadTimer() {
    Queue& queue = Queue::Current();
    queue.timer.Cancel();
    queue.timer = ForceDequeue();
}

Task<> VideoPlayback::ForceDequeue() {
    // Counted from the start of the load; time spent waiting in the queue is not included.
    co_await Seconds(VideoLoadingMaximumTime);
    Queue& queue = Queue::Current();
    // The limit can run on after the last player has left, since an empty queue cancels nothing.
    // It then finds itself no longer at the front and ends without effect.
    if (!queue._globalPlayerLoadingQueue.empty() && queue._globalPlayerLoadingQueue.front() == this) {
        Log::Warning("The video of {} did not load within {} s", DisplayName(), VideoLoadingMaximumTime);
        DequeueCurrentPlayer(*this);
        OnVideoLoadingError();
    }
}

void VideoPlayback::StartLoading() {
    // Set before anything can fail: an empty address ends the load within this call and clears the
    // flag. Set afterwards, it would stay on and block the queue.
    Queue::Current()._isGlobalLoading = true;
    if (IsPlaying() || IsPaused()) {
        RetryCount = 0;
        StopVideo();
    }
    std::string url = PrepareVideoUrl();
    if (url.empty()) {
        OnVideoLoadingError();
    } else {
        LoadVideo(url);
    }
}

// Returns the address to open, or an empty string, which StartLoading turns into a loading error.
std::string VideoPlayback::PrepareVideoUrl() const {
    if (!VideoNode) {
        Log::Error("VideoNode is null!");
        return {};
    }
    // Only nodes stored remotely or on the web have an address that can be opened here.
    if (VideoNode->FileLocation != model::FileLocation::Remote && VideoNode->FileLocation != model::FileLocation::Web)
        return {};
    const std::string& path = VideoNode->FullFilePath.empty() ? VideoNode->FilePath : VideoNode->FullFilePath;
    std::string url;
    if (VideoNode->FileLocation == model::FileLocation::Web) {
        url = path;
    } else {
        std::string storage = model::AppConfig::StorageUrl();
        // A path such as "a/b.mp4" gets the storage address and a slash in front; one that already
        // begins with the storage address is kept, so it is not added twice.
        url = path.starts_with(storage) ? path : storage + "/" + path;
    }
    // Nodes come from peers and saved rooms: nothing but the web is opened.
    if (!net::IsWebAddress(url)) {
        Log::Warning("The video address of {} is not opened: only http and https are", DisplayName());
        return {};
    }
    return url;
}

void VideoPlayback::DequeueCurrentPlayer(VideoPlayback& playerToDequeue) {
    // A player that no longer waits has nothing to leave: its time ran out or it was stopped, and another loads now.
    if (!playerToDequeue._isInQueue) return;
    Queue& queue = Queue::Current();
    auto& waiting = queue._globalPlayerLoadingQueue;
    if (!waiting.empty() && waiting.front() == &playerToDequeue) {
        waiting.pop_front();
        // Cleared before the next load starts, so a second call for this player, as from
        // OnVideoLoadingError, returns at the top.
        playerToDequeue._isInQueue = false;
        Log::Info("On VideoPlayback Dequeued at time {}", Time::LocalNow().Format("hh:mm:ss.fff"));
        queue._isGlobalLoading = false;
        if (!waiting.empty()) LoadNextInQueue();
        return;
    }
    if (waiting.empty()) {
        queue._isGlobalLoading = false;
        return;
    }
    // The front reference may be empty, so its name is not read unchecked.
    std::string front = waiting.front() ? waiting.front()->GetNode().name : "a destroyed player";
    Log::Error("Tried to Dequeue {} but {} is at front. This shouldn't happen!", playerToDequeue.GetNode().name, front);
    // The front one still loads: this one only stops waiting.
    std::erase(waiting, Ref<VideoPlayback>(&playerToDequeue));
    playerToDequeue._isInQueue = false;
}

// Unlike DequeueCurrentPlayer, this is meant for a player at any place in the queue, when it is
// hidden, stopped or destroyed.
void VideoPlayback::_leaveQueue() {
    if (!_isInQueue) return;
    Queue& queue = Queue::Current();
    auto& waiting = queue._globalPlayerLoadingQueue;
    // Has to be read before the erase, after which the front is another player.
    bool wasLoading = !waiting.empty() && waiting.front() == this;
    std::erase(waiting, Ref<VideoPlayback>(this));
    _isInQueue = false;
    if (loadingIndicator) loadingIndicator->SetEnabled(false);
    // A player that was only waiting must not touch the limit or the flag, which belong to the
    // load at the front.
    if (!wasLoading) return;
    queue.timer.Cancel();
    queue._isGlobalLoading = false;
    LoadNextInQueue();
}

}  // namespace atrium::media

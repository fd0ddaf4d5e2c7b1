#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/video/PlaybackTurns.h"

namespace atrium::graphics {
class Renderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::model {
struct VideoNode;
}
namespace atrium::video {
class FramePlayer;
}

namespace atrium::media {

/// The video face of a screen, which its control drives through the five display contracts. The adapters supply the
/// player; this holds what they share: the loading indicator and its text, the app's queue that lets one video load
/// at a time, the limit on a load, and the events. All of it runs on the main thread.
class VideoPlayback : public scene::Component,
                      public IVideoPlayback,
                      public IDisplay,
                      public IVolumeControls,
                      public IPlayControls,
                      public ISeekControls,
                      public ILoopControls {
public:
    /// The longest that a load may hold the queue, in seconds.
    static constexpr float VideoLoadingMaximumTime = 20;
    static constexpr std::string_view kLoadingText = "Loading...";
    static constexpr std::string_view kFailureText =
        "<size=50%>Loading video failed\n<size=20%>Codec not supported, resolution too high or insufficient system "
        "resources";

    /// Shown while a video loads; its own text component carries the words. Optional.
    Ref<graphics::Renderer> loadingIndicator;
    /// Found on the indicator's node as the player starts.
    Ref<graphics::TextRenderer> LoadingIndicatorText;
    /// The node of the last `Init`.
    std::shared_ptr<model::VideoNode> VideoNode;
    /// Of the engine-player adapter's play and start requests.
    int RetryCount = 0;
    /// Raised by the engine-player adapter as playback starts, with its player.
    Event<video::FramePlayer&> OnVideoPlaybackStarted;

    // The display's face.
    /// Loads a video node, when its turn comes; other nodes are ignored. A new node for a player that is loading
    /// starts its load again.
    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void Show() override;
    /// Also takes the player out of the loading queue.
    void Hide() override;
    void SetSize(Vec2 size) override {}

    void Play() override;
    void Pause() override;
    /// Also takes the player out of the loading queue.
    void Stop() override;
    bool PlayAfterInit() const override { return _playAfterInit; }
    void SetPlayAfterInit(bool play) override { _playAfterInit = play; }

    void ToggleLoop(bool doLoop) override { _isLooping = doLoop; }
    bool IsLooping() const override { return _isLooping; }

    void ExecutePlay() override;
    void ExecutePause() override;
    void ExecuteStop() override;

    virtual bool IsPaused() const = 0;
    void TogglePlay();

    /// A time put into the video's length: 0 or less gives 0, and an exact positive multiple gives `Duration`. 0
    /// without a length.
    float CalculateTimestamp(float seconds) const;
    /// Whether it waits in the loading queue or loads now.
    bool IsInQueue() const { return _isInQueue; }

    void ListFields(Fields& fields) override;

protected:
    virtual void InitVideoPlayer();
    /// Opens and prepares; a bad address or player ends in `OnVideoLoadingError`.
    virtual void LoadVideo(const std::string& url) = 0;
    virtual void PlayVideo() = 0;
    virtual void PauseVideo();
    virtual void StopVideo();
    virtual void StartVideo();
    /// Show or hide the surface that the video is drawn on.
    virtual void EnableRenderTarget() = 0;
    virtual void DisableRenderTarget() = 0;

    // For the adapters.
    void OnVideoLoadingComplete();
    void OnVideoReady();
    void OnVideoLoadingError();
    void _onErrorReceived(const std::string& message);
    void ShowLoadingIndicator();
    void HideLoadingIndicator();
    void SetIndicatorText(std::string_view text);
    /// Ends the load of a player at the front of the queue, and starts the next.
    void DequeueCurrentPlayer(VideoPlayback& playerToDequeue);
    void VideoPlaybackStarted();
    /// The screen's name, for the log.
    std::string DisplayName() const;

    void OnEnable() override { InitVideoPlayer(); }
    void OnDestroy() override;

private:
    struct Queue;

    static void LoadNextInQueue();
    void EnqueuePlayer();
    void StartLoading();
    void _startLoadTimer();
    std::string PrepareVideoUrl() const;
    Task<> ForceDequeue();
    /// Out of the queue wherever it stands, and the next load starts if this one was loading.
    void _leaveQueue();

    std::shared_ptr<model::MediaNode> _currentMediaNode;
    bool _isInQueue = false;
    bool _playAfterInit = false;
    bool _isLooping = false;
};

}  // namespace atrium::media

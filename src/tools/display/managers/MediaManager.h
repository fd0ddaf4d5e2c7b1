#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "tools/display/loading/LoadContext.h"
#include "tools/display/players/MediaPlayers.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::display {

class DisplayLoadingIndicator;
class IWebPlayer;
class VideoAdapter;

/// Which decoder plays a screen's videos. Only `AVPro` corrects the rate, and pauses a hidden or distant screen.
enum class VideoBackend : int32_t { Native = 0, AVPro = 1 };
ATRIUM_ENUM_NAMES(VideoBackend, Native, AVPro)

class IMediaManager {
public:
    virtual ~IMediaManager() = default;

    /// None after a clean-up.
    virtual std::shared_ptr<model::MediaNode> CurrentMedia() const = 0;
    virtual model::MediaType CurrentMediaType() const = 0;
    /// A load waits for its player's answer.
    virtual bool IsLoading() const = 0;
    virtual void Load(std::shared_ptr<model::MediaNode> media, LoadContext context) = 0;
    virtual void Unload() = 0;
    /// The player keeps loading, but its answer is ignored.
    virtual void CancelPendingLoad() = 0;
    virtual void ShowLoadingIndicator() = 0;
    virtual void HideLoadingIndicator() = 0;
    virtual IMediaPlayer* GetActivePlayer() const = 0;
    /// Unless occluded, and only once the player is ready.
    virtual void ShowActivePlayer() = 0;
    virtual void HideActivePlayer() = 0;
    /// Takes note only: while occluded, the player is never shown.
    virtual void SetOccluded(bool occluded) = 0;

    Event<const std::shared_ptr<model::MediaNode>&> OnLoadStarted;
    Event<const std::shared_ptr<model::MediaNode>&> OnLoadCompleted;
    Event<const std::string&> OnLoadFailed;
};

/// Chooses a screen's player for each item, runs its load, shows and hides the players and the loading sign, and
/// drops the answers of loads that were superseded or cancelled.
class MediaManager : public scene::Component, public IMediaManager {
public:
    VideoBackend videoBackend = VideoBackend::Native;
    Ref<VideoAdapter> videoPlayer;
    Ref<VideoAdapter> avProPlayer;
    Ref<IMediaPlayer> imagePlayer;
    Ref<IWebPlayer> webPlayer;
    /// Optional.
    Ref<DisplayLoadingIndicator> loadingIndicator;

    std::shared_ptr<model::MediaNode> CurrentMedia() const override { return _currentMedia; }
    model::MediaType CurrentMediaType() const override { return _currentMediaType; }
    bool IsLoading() const override { return _isLoading; }
    void Load(std::shared_ptr<model::MediaNode> media, LoadContext context) override;
    void Unload() override;
    void CancelPendingLoad() override;
    void ShowLoadingIndicator() override;
    void HideLoadingIndicator() override;
    IMediaPlayer* GetActivePlayer() const override { return _activePlayer; }
    void ShowActivePlayer() override;
    void HideActivePlayer() override;
    void SetOccluded(bool occluded) override { _isOccluded = occluded; }

    bool IsSuppressingAutoShow() const { return _currentContext.SuppressAutoShow || _forceSuppressAutoShow; }
    void SuppressAutoShow() { _forceSuppressAutoShow = true; }
    /// And shows the player, when it can be.
    void ClearSuppressAutoShow();
    /// Only for a video on the clip decoder; false, and nothing done, otherwise.
    bool PauseVideoDecoderForOcclusion();
    bool PauseVideoDecoderForDistance();
    void ClearOcclusionPauseFlag();
    bool IsVideoDecoderPausedForOcclusion() const;
    /// For pages and streams only.
    void SetWebRendererVisible(bool visible);
    /// Of a video only.
    std::shared_ptr<graphics::Texture> GetVideoPausedFrameBackup() const;
    /// Calls `onComplete` at once when no video player can seek.
    /// The player's seek; done at once when no video is playing.
    Task<> SeekVideoToExactFrame(float targetTime);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    IMediaPlayer* _choosePlayer(model::MediaType type) const;
    VideoAdapter* _configuredVideoPlayer() const;
    void _subscribe(IMediaPlayer& player, int generation);
    void _unsubscribe(IMediaPlayer& player);
    void _cleanupCurrentPlayer();
    void _onReady(int generation);
    void _onError(const std::string& message, int generation);
    void _onPlaybackStarted();
    void _onRecoveryStarted();
    void _onRecoveryCompleted();
    void _onSeekStarted();
    void _onSeekCompleted();
    void _forEachPlayer(const std::function<void(IMediaPlayer&)>& call) const;

    IMediaPlayer* _activePlayer = nullptr;
    /// Keeps `_activePlayer` honest when its component goes.
    Ref<scene::Component> _activeComponent;
    LoadContext _currentContext;
    /// The generations that the active player's ready and error callbacks were made for.
    int _currentReadyHandler = -1, _currentErrorHandler = -1;
    bool _forceSuppressAutoShow = false;
    bool _isOccluded = false;
    int _loadGeneration = 0;
    std::shared_ptr<model::MediaNode> _currentMedia;
    model::MediaType _currentMediaType = model::MediaType::Image;
    bool _isLoading = false;
};

}  // namespace atrium::display

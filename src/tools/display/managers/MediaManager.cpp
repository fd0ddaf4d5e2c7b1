/*
 * Takes a screen from a media item to a visible player. Load cleans up the player before it,
 * numbers the load, picks a player by media type, subscribes to it and starts it; the player's
 * ready, error or started event then decides what is shown. The load number tells late ready and
 * error answers from current ones. Occlusion and the suppression of auto-show can both hold the
 * picture back. `_activePlayer` is a bare pointer, to be called only while `_activeComponent` is
 * still set.
 */
#include "tools/display/managers/MediaManager.h"

#include <fmt/format.h>

#include "foundation/model/media/MediaNode.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/players/VideoAdapter.h"
#include "tools/display/players/WebPlayer.h"

namespace atrium::display {

void MediaManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(videoBackend, videoPlayer, avProPlayer, imagePlayer, webPlayer, loadingIndicator);
}

void MediaManager::OnCreate() {
    // Both adapters are wired, not just the configured one, and these handlers stay across loads,
    // unlike the ready and error handlers, which come and go with each player.
    for (VideoAdapter* adapter : {videoPlayer.Get(), avProPlayer.Get()}) {
        if (!adapter) continue;
        adapter->OnRecoveryStarted.Add(this, [this] { _onRecoveryStarted(); });
        adapter->OnRecoveryCompleted.Add(this, [this] { _onRecoveryCompleted(); });
    }
    if (avProPlayer) {
        avProPlayer->OnSeekStarted.Add(this, [this] { _onSeekStarted(); });
        avProPlayer->OnSeekCompleted.Add(this, [this] { _onSeekCompleted(); });
    }
}

void MediaManager::OnDestroy() {
    if (_activeComponent && _activePlayer) _unsubscribe(*_activePlayer);
    for (VideoAdapter* adapter : {videoPlayer.Get(), avProPlayer.Get()}) {
        if (!adapter) continue;
        adapter->OnRecoveryStarted.RemoveAll(this);
        adapter->OnRecoveryCompleted.RemoveAll(this);
    }
}

IMediaPlayer* MediaManager::_choosePlayer(model::MediaType type) const {
    switch (type) {
        case model::MediaType::Image: return imagePlayer.Get();
        case model::MediaType::Video: return _configuredVideoPlayer();
        case model::MediaType::Web:
        case model::MediaType::WebStream:
        case model::MediaType::WebClone: return webPlayer.Get();
        default: return nullptr;
    }
}

VideoAdapter* MediaManager::_configuredVideoPlayer() const {
    // The field is read on each call and not kept with the load, so it must not change while a
    // video is loaded: decoder, seek and recovery calls would go to one adapter while
    // `_activePlayer` still points to the other.
    return videoBackend == VideoBackend::AVPro ? avProPlayer.Get() : videoPlayer.Get();
}

void MediaManager::_forEachPlayer(const std::function<void(IMediaPlayer&)>& call) const {
    IMediaPlayer* players[] = {videoPlayer.Get(), avProPlayer.Get(), imagePlayer.Get(), webPlayer.Get()};
    for (IMediaPlayer* player : players) {
        if (player) call(*player);
    }
}

void MediaManager::Load(std::shared_ptr<model::MediaNode> media, LoadContext context) {
    if (!media) {
        OnLoadFailed("Media is null");
        return;
    }
    if (_isLoading || _activePlayer) {
        // The clean-up resets the forced flag, so it is read first. It survives only if the new
        // load asks for suppression too: forced true with a context of false gives false, so a
        // plain load is not kept hidden by an earlier request.
        bool wasForced = _forceSuppressAutoShow;
        _cleanupCurrentPlayer();
        _forceSuppressAutoShow = wasForced && context.SuppressAutoShow;
    } else if (!context.SuppressAutoShow) {
        _forceSuppressAutoShow = false;
    }

    _currentMedia = media;
    _currentContext = context;
    // The handlers capture this number. If this load is 1, CancelPendingLoad or the next Load
    // raises the field to 2, and an answer that still carries 1 is dropped.
    int generation = ++_loadGeneration;
    _isLoading = true;
    _currentMediaType = media->MediaType;

    ShowLoadingIndicator();
    OnLoadStarted(media);

    IMediaPlayer* player = _choosePlayer(media->MediaType);
    if (!player) {
        // The loading state ends before the event goes out, so a listener that asks IsLoading
        // hears false.
        _isLoading = false;
        HideLoadingIndicator();
        OnLoadFailed(fmt::format("No player available for media type: {}", EnumName(media->MediaType)));
        return;
    }

    _forEachPlayer([](IMediaPlayer& each) { each.Hide(); });
    _activePlayer = player;
    // A player that is not a scene component leaves this null, and ShowActivePlayer,
    // HideActivePlayer and the clean-up then pass it over as if it were gone.
    _activeComponent = dynamic_cast<scene::Component*>(player);
    player->Enable();
    if (IsSuppressingAutoShow()) player->Hide();
    // Subscribed before Initialize, so that a player that answers within that call is heard too.
    _subscribe(*player, generation);
    player->Initialize(std::move(media));
}

void MediaManager::_subscribe(IMediaPlayer& player, int generation) {
    _currentReadyHandler = generation;
    _currentErrorHandler = generation;
    player.OnReady.Add(this, [this, generation] { _onReady(generation); });
    player.OnError.Add(this, [this, generation](const std::string& message) { _onError(message, generation); });
    if (auto* playable = dynamic_cast<IPlayableMedia*>(&player)) {
        playable->OnStarted.Add(this, [this] { _onPlaybackStarted(); });
    }
}

void MediaManager::_unsubscribe(IMediaPlayer& player) {
    player.OnReady.RemoveAll(this);
    player.OnError.RemoveAll(this);
    if (auto* playable = dynamic_cast<IPlayableMedia*>(&player)) playable->OnStarted.RemoveAll(this);
    _currentReadyHandler = _currentErrorHandler = -1;
}

void MediaManager::_cleanupCurrentPlayer() {
    if (_activePlayer && _activeComponent) {
        IMediaPlayer& player = *_activePlayer;
        // The handlers come off first, so that whatever Dispose or Hide raises cannot arrive as
        // this load's answer. When the component is gone the player is not touched, and only the
        // fields below are reset.
        _unsubscribe(player);
        player.Dispose();
        player.Hide();
        player.Disable();
    }
    _currentMedia = nullptr;
    _isLoading = false;
    _currentMediaType = model::MediaType::Image;
    _activePlayer = nullptr;
    _activeComponent = nullptr;
    _forceSuppressAutoShow = false;
}

void MediaManager::Unload() {
    HideLoadingIndicator();
    _cleanupCurrentPlayer();
    _forEachPlayer([](IMediaPlayer& each) { each.Hide(); });
}

void MediaManager::CancelPendingLoad() {
    _isLoading = false;
    // Raising the number is what makes the ready and error handlers ignore the player. It stays
    // active and subscribed until the next Load or Unload cleans it up, and the cancelled load
    // reports neither completion nor failure.
    ++_loadGeneration;
    HideLoadingIndicator();
}

void MediaManager::ShowLoadingIndicator() {
    if (loadingIndicator) loadingIndicator->Show();
}

void MediaManager::HideLoadingIndicator() {
    if (loadingIndicator) loadingIndicator->Hide();
}

void MediaManager::ShowActivePlayer() {
    // Suppression is not tested here, so a direct call shows a ready player even while auto-show
    // is suppressed; handlers that must respect it test it themselves.
    if (!_isOccluded && _activePlayer && _activeComponent && _activePlayer->IsReady()) _activePlayer->Show();
}

void MediaManager::HideActivePlayer() {
    if (_activePlayer && _activeComponent) _activePlayer->Hide();
}

void MediaManager::ClearSuppressAutoShow() {
    _forceSuppressAutoShow = false;
    // Suppression holds if either the flag or the context asks for it, so both are reset. The
    // loading sign is not touched here.
    _currentContext = LoadContext::Immediate;
    ShowActivePlayer();
}

void MediaManager::_onReady(int generation) {
    if (generation != _loadGeneration) return;
    _isLoading = false;
    // A suppressed load counts as complete while still hidden: the sign stays up, and the caller
    // can seek on hearing the event and then call ClearSuppressAutoShow.
    if (IsSuppressingAutoShow()) {
        HideActivePlayer();
        OnLoadCompleted(_currentMedia);
        return;
    }
    HideLoadingIndicator();
    if (_activePlayer && _activeComponent && _activePlayer->IsReady()) {
        // While the screen is occluded this shows nothing, yet the load is still reported as
        // complete.
        ShowActivePlayer();
        OnLoadCompleted(_currentMedia);
    }
}

void MediaManager::_onError(const std::string& message, int generation) {
    if (generation != _loadGeneration) return;
    _isLoading = false;
    HideLoadingIndicator();
    OnLoadFailed(message);
}

void MediaManager::_onPlaybackStarted() {
    if (IsSuppressingAutoShow()) return;
    HideLoadingIndicator();
    ShowActivePlayer();
}

void MediaManager::_onRecoveryStarted() {
    if (VideoAdapter* adapter = _configuredVideoPlayer()) adapter->Hide();
    ShowLoadingIndicator();
}

void MediaManager::_onRecoveryCompleted() {
    HideLoadingIndicator();
    if (!IsSuppressingAutoShow()) ShowActivePlayer();
}

void MediaManager::_onSeekStarted() {
    ShowLoadingIndicator();
}

void MediaManager::_onSeekCompleted() {
    // A suppressed video is still hidden after its seek, so the sign stays in its place.
    if (!IsSuppressingAutoShow()) HideLoadingIndicator();
}

bool MediaManager::PauseVideoDecoderForOcclusion() {
    // The clean-up sets the type back to Image, so after an Unload this returns false and leaves
    // the decoder alone.
    if (_currentMediaType != model::MediaType::Video || videoBackend != VideoBackend::AVPro) return false;
    auto decoder = avProPlayer.As<IDecoderControls>();
    return decoder && decoder->PauseDecoderForOcclusion();
}

bool MediaManager::PauseVideoDecoderForDistance() {
    if (_currentMediaType != model::MediaType::Video || videoBackend != VideoBackend::AVPro) return false;
    auto decoder = avProPlayer.As<IDecoderControls>();
    return decoder && decoder->PauseDecoderForDistance();
}

void MediaManager::ClearOcclusionPauseFlag() {
    // No media type is tested here, so the flag can be cleared even after the screen has moved on
    // from its video.
    if (auto decoder = avProPlayer.As<IDecoderControls>()) decoder->ClearOcclusionPauseFlag();
}

bool MediaManager::IsVideoDecoderPausedForOcclusion() const {
    if (_currentMediaType != model::MediaType::Video || videoBackend != VideoBackend::AVPro) return false;
    auto decoder = avProPlayer.As<IDecoderControls>();
    return decoder && decoder->IsDecoderPausedForOcclusion();
}

void MediaManager::SetWebRendererVisible(bool visible) {
    bool web = _currentMediaType == model::MediaType::Web || _currentMediaType == model::MediaType::WebStream ||
               _currentMediaType == model::MediaType::WebClone;
    if (web && webPlayer) webPlayer->SetRendererVisible(visible);
}

std::shared_ptr<graphics::Texture> MediaManager::GetVideoPausedFrameBackup() const {
    if (_currentMediaType != model::MediaType::Video) return nullptr;
    VideoAdapter* adapter = _configuredVideoPlayer();
    return adapter ? adapter->GetPausedFrameBackup() : nullptr;
}

Task<> MediaManager::SeekVideoToExactFrame(float targetTime) {
    VideoAdapter* adapter = _currentMediaType == model::MediaType::Video ? _configuredVideoPlayer() : nullptr;
    return adapter ? adapter->SeekToExactFrame(targetTime) : Task<>();
}

}  // namespace atrium::display

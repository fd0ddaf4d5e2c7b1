/*
 * Gives a screen one set of playback controls whatever player is behind them. SetPlayer finds out
 * by casts what the player can do, repeats its events as this manager's own and hands it the
 * volume and loop setting, which are kept here and so outlast a change of player. Commands go only
 * to an ability the player has; without it they do nothing, and queries return a neutral value.
 * ClearPlayer undoes the subscriptions and must run before another player is taken on.
 */
#include "tools/display/managers/PlaybackManager.h"

#include <algorithm>

#include "tools/display/players/VideoAdapter.h"

namespace atrium::display {

IDecoderControls* PlaybackManager::_decoder() const {
    // Cast anew on each call, unlike the abilities that SetPlayer stores. Null also for a player
    // without decoder controls, which the callers below must allow for.
    return _hasPlayer() ? dynamic_cast<IDecoderControls*>(_currentPlayer) : nullptr;
}

bool PlaybackManager::IsReady() const {
    return _hasPlayer() && _currentPlayer->IsReady();
}
bool PlaybackManager::IsPlaying() const {
    return _hasPlayer() && _playableMedia && _playableMedia->IsPlaying();
}
bool PlaybackManager::IsSeeking() const {
    return _hasPlayer() && _seekableMedia && _seekableMedia->IsSeeking();
}

float PlaybackManager::CurrentTime() const {
    return _hasPlayer() && _playableMedia ? _playableMedia->CurrentTime() : 0;
}

float PlaybackManager::Duration() const {
    return _hasPlayer() && _playableMedia ? _playableMedia->Duration() : 0;
}

bool PlaybackManager::IntendedIsPlaying() const {
    return _hasPlayer() && _playableMedia && _playableMedia->IntendedIsPlaying();
}

void PlaybackManager::Play() {
    // A call made before the player is ready is dropped, not remembered, so the caller has to
    // repeat it after OnReady. Pause and Stop have no such condition.
    if (_hasPlayer() && _playableMedia && _currentPlayer->IsReady()) _playableMedia->Play();
}

void PlaybackManager::Pause() {
    if (_hasPlayer() && _playableMedia) _playableMedia->Pause();
}

void PlaybackManager::Stop() {
    if (_hasPlayer() && _playableMedia) _playableMedia->Stop();
}

void PlaybackManager::Seek(float timestamp, std::optional<bool> playAfterSeek) {
    if (_hasPlayer() && _seekableMedia && _currentPlayer->IsReady()) _seekableMedia->Seek(timestamp, playAfterSeek);
}

void PlaybackManager::SetVolume(float volume) {
    // Stored even with no player, for SetPlayer to apply later; 1.4 is kept as 1 and -0.2 as 0.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_hasPlayer() && _audioMedia) _audioMedia->SetVolume(_volume);
}

void PlaybackManager::SetLoop(bool loop) {
    _isLooping = loop;
    if (_hasPlayer() && _loopableMedia) _loopableMedia->SetLoop(loop);
}

void PlaybackManager::SetPlayer(IMediaPlayer* player) {
    // Comes first so that setting the same player again does not leave two sets of handlers, which
    // would repeat each event twice. With null, SetPlayer amounts to ClearPlayer.
    ClearPlayer();
    if (!player) return;
    _currentPlayer = player;
    _currentComponent = dynamic_cast<scene::Component*>(player);
    _playableMedia = dynamic_cast<IPlayableMedia*>(player);
    _seekableMedia = dynamic_cast<ISeekableMedia*>(player);
    _audioMedia = dynamic_cast<IAudioMedia*>(player);
    _loopableMedia = dynamic_cast<ILoopableMedia*>(player);

    player->OnReady.Add(this, [this] { OnReady(); });
    player->OnError.Add(this, [this](const std::string& message) { OnError(message); });
    if (_playableMedia) {
        _playableMedia->OnStarted.Add(this, [this] { OnPlaybackStarted(); });
        _playableMedia->OnPaused.Add(this, [this] { OnPlaybackPaused(); });
        _playableMedia->OnStopped.Add(this, [this] { OnPlaybackStopped(); });
        _playableMedia->OnFinished.Add(this, [this] { OnPlaybackFinished(); });
    }
    if (_seekableMedia) {
        _seekableMedia->OnSeekStarted.Add(this, [this] { OnSeekStarted(); });
        _seekableMedia->OnSeekCompleted.Add(this, [this] { OnSeekCompleted(); });
    }

    if (_audioMedia) _audioMedia->SetVolume(_volume);
    if (_loopableMedia) _loopableMedia->SetLoop(_isLooping);
}

void PlaybackManager::ClearPlayer() {
    if (_hasPlayer()) {
        _currentPlayer->OnReady.RemoveAll(this);
        _currentPlayer->OnError.RemoveAll(this);
        if (_playableMedia) {
            // One loop serves the four events because they share a type. An event subscribed to in
            // SetPlayer has to be removed here as well.
            for (auto* event : {&_playableMedia->OnStarted, &_playableMedia->OnPaused, &_playableMedia->OnStopped,
                                &_playableMedia->OnFinished}) {
                event->RemoveAll(this);
            }
        }
        if (_seekableMedia) {
            _seekableMedia->OnSeekStarted.RemoveAll(this);
            _seekableMedia->OnSeekCompleted.RemoveAll(this);
        }
    }
    // The ability pointers lead into the same player object, so they are dropped together with it,
    // even when there was no player left to unsubscribe from.
    _currentPlayer = nullptr;
    _currentComponent = nullptr;
    _playableMedia = nullptr;
    _seekableMedia = nullptr;
    _audioMedia = nullptr;
    _loopableMedia = nullptr;
}

bool PlaybackManager::HasAudio() const {
    IDecoderControls* decoder = _decoder();
    return decoder && decoder->HasAudio();
}

bool PlaybackManager::IsWaitingForTextureUpdate() const {
    IDecoderControls* decoder = _decoder();
    return decoder && decoder->IsWaitingForTextureUpdate();
}

double PlaybackManager::LastFrameTime() const {
    IDecoderControls* decoder = _decoder();
    // Without a decoder the last frame counts as now, so a caller that measures its age gets about
    // 0 and not a growing delay.
    return decoder ? decoder->LastFrameTime() : Time::Now();
}

void PlaybackManager::SetPlaybackRate(float rate) {
    if (IDecoderControls* decoder = _decoder()) decoder->SetPlaybackRate(rate);
}

void PlaybackManager::MuteAudio() {
    // Goes to the player directly and leaves `_volume` as it is, so that UnmuteAudio can restore
    // it: 0.6 becomes 0, then 0.6 again.
    if (_hasPlayer() && _audioMedia) _audioMedia->SetVolume(0);
}

void PlaybackManager::UnmuteAudio() {
    if (_hasPlayer() && _audioMedia) _audioMedia->SetVolume(_volume);
}

}  // namespace atrium::display

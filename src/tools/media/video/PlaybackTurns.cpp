/*
 * Gives one playback its turn at a time, using three references: current, requested and last
 * paused. A play request is stored first; if something is current it is paused, and the handler of
 * that pause then starts the stored request. Each handler is added just before its Execute call
 * and removes itself when the event arrives, so the references change only once the playback has
 * reported back.
 */
#include "tools/media/video/PlaybackTurns.h"

namespace atrium::media {

void PlaybackTurns::ResumePausedPlay() {
    // With A paused last and B current, B is paused and becomes the last one, then A plays.
    if (_lastVideoPlayback) RequestPlayback(*_lastVideoPlayback);
}

void PlaybackTurns::RequestPlayback(IVideoPlayback& videoPlayback) {
    _requestedVideoPlayback = &videoPlayback;
    if (_currentVideoPlayback) {
        // The current one asking again also comes here: it is paused, then played again.
        PauseCurrentPlay();
    } else {
        ExecutePlayRequest();
    }
}

void PlaybackTurns::RequestStop(IVideoPlayback& videoPlayback) {
    if (_currentVideoPlayback == &videoPlayback) {
        StopCurrentPlay();
    } else {
        Log::Warning("An external video stop was requested from a video that should not be playing");
    }
}

void PlaybackTurns::RequestPause(IVideoPlayback& videoPlayback) {
    if (_currentVideoPlayback == &videoPlayback) {
        PauseCurrentPlay();
    } else {
        Log::Warning("An external video pause was requested from a video that should not be playing");
    }
}

void PlaybackTurns::ExecutePlayRequest() {
    if (!_requestedVideoPlayback) return;
    // Added before the call, because the event is raised inside ExecutePlay.
    _requestedVideoPlayback->OnPlaybackStarted.Add(this, &PlaybackTurns::OnPlayExecuted);
    _requestedVideoPlayback->ExecutePlay();
}

void PlaybackTurns::OnPlayExecuted() {
    _requestedVideoPlayback->OnPlaybackStarted.Remove(this, &PlaybackTurns::OnPlayExecuted);
    _currentVideoPlayback = _requestedVideoPlayback;
    _requestedVideoPlayback = {};
}

void PlaybackTurns::PauseCurrentPlay() {
    if (!_currentVideoPlayback) return;
    _currentVideoPlayback->OnPlaybackPaused.Add(this, &PlaybackTurns::OnPauseExecuted);
    _currentVideoPlayback->ExecutePause();
}

void PlaybackTurns::OnPauseExecuted() {
    _currentVideoPlayback->OnPlaybackPaused.Remove(this, &PlaybackTurns::OnPauseExecuted);
    _lastVideoPlayback = _currentVideoPlayback;
    _currentVideoPlayback = {};
    // After a plain pause nothing is requested, so this returns at once and nothing is current.
    ExecutePlayRequest();
}

void PlaybackTurns::StopCurrentPlay() {
    if (!_currentVideoPlayback) return;
    _currentVideoPlayback->OnPlaybackStopped.Add(this, &PlaybackTurns::OnStopExecuted);
    _currentVideoPlayback->ExecuteStop();
}

void PlaybackTurns::OnStopExecuted() {
    _currentVideoPlayback->OnPlaybackStopped.Remove(this, &PlaybackTurns::OnStopExecuted);
    // A stop leaves _lastVideoPlayback alone, so ResumePausedPlay still means the last one paused.
    _currentVideoPlayback = {};
    ExecutePlayRequest();
}

}  // namespace atrium::media

#pragma once

#include "platform/scene/Component.h"

namespace atrium::media {

/// A player that takes its turn through a manager. Each `Execute` raises its event before it returns, so a request
/// is done within the call.
class IVideoPlayback {
public:
    virtual ~IVideoPlayback() = default;

    Event<> OnPlaybackStarted;
    Event<> OnPlaybackPaused;
    Event<> OnPlaybackStopped;

    virtual void ExecutePlay() = 0;
    virtual void ExecutePause() = 0;
    virtual void ExecuteStop() = 0;
};

/// What both video managers do: one playback is current, and a request to play pauses it first. Tools reach a
/// manager through its `Instance`; a second one replaces the first.
class PlaybackTurns : public scene::Component {
public:
    /// A playback is current.
    bool IsPlaying() const { return bool(_currentVideoPlayback); }
    void ClearRequestedPlayback() { _requestedVideoPlayback = {}; }
    /// Plays the last one that was paused again.
    void ResumePausedPlay();

protected:
    void RequestPlayback(IVideoPlayback& videoPlayback);
    /// Only the current one may ask; another is told off in the log.
    void RequestStop(IVideoPlayback& videoPlayback);
    void RequestPause(IVideoPlayback& videoPlayback);
    void StagePlayback(IVideoPlayback& videoPlayback) { _requestedVideoPlayback = &videoPlayback; }

    /// Makes this the one in `instance`, destroying the one before.
    template <class Manager>
    void TakeOver(Ref<Manager>& instance) {
        if (instance && instance.Get() != static_cast<Manager*>(this)) {
            Log::Warning("There are two Video Managers in the Scene, destroying the old one");
            instance->Destroy();
        }
        instance = static_cast<Manager*>(this);
    }

private:
    void ExecutePlayRequest();
    void PauseCurrentPlay();
    void StopCurrentPlay();
    void OnPlayExecuted();
    void OnPauseExecuted();
    void OnStopExecuted();

    Ref<IVideoPlayback> _currentVideoPlayback;
    Ref<IVideoPlayback> _requestedVideoPlayback;
    Ref<IVideoPlayback> _lastVideoPlayback;
};

}  // namespace atrium::media

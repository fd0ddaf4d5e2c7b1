#pragma once

#include "tools/media/video/PlaybackTurns.h"

namespace atrium::media {

/// Lets one screen's video play at a time: a request to play pauses the one that plays now.
class VideoPlaybackManager : public PlaybackTurns {
public:
    static Ref<VideoPlaybackManager>& Instance() { return Slot<Ref<VideoPlaybackManager>>(); }

    void RequestVideoPlayback(IVideoPlayback& videoPlayback) { RequestPlayback(videoPlayback); }
    void RequestVideoStop(IVideoPlayback& videoPlayback) { RequestStop(videoPlayback); }
    void RequestVideoPause(IVideoPlayback& videoPlayback) { RequestPause(videoPlayback); }
    void StagePlayRequest(IVideoPlayback& videoPlayback) { StagePlayback(videoPlayback); }

private:
    void OnCreate() override { TakeOver(Instance()); }
    void OnDestroy() override {
        if (Instance() == this) Instance() = {};
    }
};

}  // namespace atrium::media

#pragma once

#include "tools/media/video/VRVideoPlayback.h"

namespace atrium::media {

/// Lets one small player play at a time: one that asks to play pauses the one that plays now.
class VRVideoPlaybackManager : public PlaybackTurns {
public:
    static Ref<VRVideoPlaybackManager>& Instance() { return Slot<Ref<VRVideoPlaybackManager>>(); }

    void RequestVideoPlayback(IVRVideoPlayback& vrVideoPlayback) { RequestPlayback(vrVideoPlayback); }
    void RequestVideoStop(IVRVideoPlayback& vrVideoPlayback) { RequestStop(vrVideoPlayback); }
    void RequestVideoPause(IVRVideoPlayback& vrVideoPlayback) { RequestPause(vrVideoPlayback); }
    void StagePlayRequest(IVRVideoPlayback& vrVideoPlayback) { StagePlayback(vrVideoPlayback); }

private:
    void OnCreate() override { TakeOver(Instance()); }
    void OnDestroy() override {
        if (Instance() == this) Instance() = {};
    }
};

}  // namespace atrium::media

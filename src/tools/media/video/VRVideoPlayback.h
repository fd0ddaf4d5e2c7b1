#pragma once

#include "tools/media/video/PlaybackTurns.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::video {
class FramePlayer;
}

namespace atrium::media {

/// A player that asks `VRVideoPlaybackManager` for its turn.
class IVRVideoPlayback : public IVideoPlayback {
public:
    virtual void AttemptPlay() = 0;
    virtual void AttemptStop() = 0;
    virtual void AttemptPause() = 0;
    virtual void SetVideoUrl(const std::string& url) = 0;
};

/// A small player for a thing that shows one video by its address, such as a sticky note: no loading queue and no
/// indicator. It plays when the manager gives it its turn, and the one that played before pauses.
class VRVideoPlayback : public scene::Component, public IVRVideoPlayback {
public:
    /// Kept off: the player's own output carries the sound.
    Ref<audio::AudioSource> audioSource;
    /// Its target renderer shows the video once it has started.
    Ref<video::FramePlayer> videoPlayer;
    /// With the player, once playback has started: its width and height are known then.
    Event<video::FramePlayer&> OnVideoPlaybackStarted;

    void ExecutePlay() override;
    void ExecutePause() override;
    void ExecuteStop() override;
    /// Ask the manager; nothing happens without one.
    void AttemptPlay() override;
    void AttemptStop() override;
    void AttemptPause() override;
    /// Addresses come from peers: only http and https are taken, others are logged and left.
    void SetVideoUrl(const std::string& url) override;
    void TogglePlay();

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { InitVideoPlayer(); }

    void InitVideoPlayer();
    void StartVideo();
    void StopVideo();
    void PauseVideo();
    void OnVideoStarted(video::FramePlayer& player);
};

}  // namespace atrium::media

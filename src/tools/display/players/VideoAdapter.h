#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "tools/display/players/MediaPlayers.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::display {

/// A video player of a screen, over one of the two decoders. It offers every capability, keeps a still copy of the
/// paused frame, and reopens its media when playback stalls.
class VideoAdapter : public scene::Component,
                     public IMediaPlayer,
                     public IPlayableMedia,
                     public ISeekableMedia,
                     public ILoopableMedia,
                     public IAudioMedia {
public:
    /// Seeks so that exactly the frame of that time is on the screen: the task ends when it is there, at once when not
    /// ready. The seek is the player's own: it goes on when a caller that awaits it ends, and another seek cancels it.
    virtual Task<> SeekToExactFrame(float targetTime) = 0;
    /// The still copy of the paused frame, or none.
    virtual std::shared_ptr<graphics::Texture> GetPausedFrameBackup() const = 0;
    virtual bool HasPausedFrameBackup() const = 0;

    /// A full recovery begins, before the media is reopened.
    Event<> OnRecoveryStarted;
    /// The first frame after a recovery is there, before the position and play state are restored.
    Event<> OnRecoveryCompleted;
};

/// What only the clip decoder's adapter offers: rate correction, the pause of a hidden or distant screen, and how new
/// its picture is.
class IDecoderControls {
public:
    virtual ~IDecoderControls() = default;

    /// 1 is normal speed.
    virtual void SetPlaybackRate(float rate) = 0;
    /// The media has a sound track.
    virtual bool HasAudio() const = 0;
    /// Both return whether the decoder was paused.
    virtual bool PauseDecoderForOcclusion() = 0;
    virtual bool PauseDecoderForDistance() = 0;
    virtual void ClearOcclusionPauseFlag() = 0;
    /// Paused for a hidden or distant screen: the clip's position runs on without the decoder.
    virtual bool IsDecoderPausedForOcclusion() const = 0;
    /// The picture settles after a seek.
    virtual bool IsWaitingForTextureUpdate() const = 0;
    /// Frame-clock time of the last new frame.
    virtual double LastFrameTime() const = 0;
};

}  // namespace atrium::display

#pragma once

#include <span>

#include "platform/base/Event.h"

namespace atrium::audio {

class AudioClip;
class AudioSource;

/// The output is interleaved stereo at this rate.
inline constexpr int kOutputRate = 48000;

/// The port through which sound leaves: `Provide<ISpeakers>(...)`. An app without one mixes nothing.
class ISpeakers {
public:
    /// Fills a buffer with the next of the mix, on any thread.
    using Mix = std::function<void(std::span<float> stereo)>;

    virtual ~ISpeakers() = default;
    /// From now on the speakers draw on `mix`. After a call with an empty one, the old one is no longer running.
    virtual void Connect(Mix mix) = 0;
    /// Once a frame, with the real time that has passed.
    virtual void Advance(double seconds) {}
};

/// The default sound card; null, with a line in the log, when there is none.
std::shared_ptr<ISpeakers> OpenSystemSpeakers();

/// Speakers that run on the app's clock and keep what they play, so that a test can listen.
class LoopbackSpeakers final : public ISpeakers {
public:
    std::vector<float> heard;

    /// The root mean square of what was heard on the left (0) or the right (1).
    float Level(int channel) const;

    void Connect(Mix mix) override { _mix = std::move(mix); }
    void Advance(double seconds) override;

private:
    Mix _mix;
    double _owedFrames = 0;
};

/// The current app's sound as a whole.
struct Output {
    /// The app's own master volume, and the device's; both from 0 to 1.
    float volume = 1;
    float systemVolume = 1;
    /// Holds all playback where it is.
    bool paused = false;

    Event<AudioSource&, const AudioClip&> OnClipStarted;
    /// Once a frame, what the speakers have played since the last: the reference for echo cancellation.
    Event<std::span<const float>> OnPlayed;

    static Output& Current();
};

}  // namespace atrium::audio

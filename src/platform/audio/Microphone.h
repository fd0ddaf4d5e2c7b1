#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/base/Object.h"

namespace atrium::audio {

/// The microphone gives mono samples at this rate.
inline constexpr int kMicrophoneRate = 48000;

/// The port through which sound comes in: `Provide<IMicrophone>(...)`, at any time. An app without one hears silence.
class IMicrophone {
public:
    virtual ~IMicrophone() = default;
    virtual std::string Name() const = 0;
    /// It records only while somebody reads it.
    virtual void SetRecording(bool recording) {}
    /// False for a device that is there but delivers nothing.
    virtual bool IsRecording() const { return true; }
    /// Appends what was recorded since the last call, which was `seconds` ago by the app's clock.
    virtual void Capture(double seconds, std::vector<float>& samples) = 0;
};

/// The default recording device; a silent one when there is none.
std::shared_ptr<IMicrophone> OpenSystemMicrophone();
/// Speaks a clip (see `AudioClip::Decode` for a WAV file) by the app's clock, and is silent after it.
std::shared_ptr<IMicrophone> MakeClipMicrophone(const AudioClip& clip, bool loop = false);
std::shared_ptr<IMicrophone> MakeSilentMicrophone();
/// A device that is listed but never starts to record.
std::shared_ptr<IMicrophone> MakeDeadMicrophone();

/// The current app's microphone. There always is one.
IMicrophone& CurrentMicrophone();

/// One user's share of the microphone, from now until it is destroyed. Each reader gets all the samples; one that
/// falls more than two seconds behind loses the oldest.
class MicrophoneReader : public Object {
public:
    explicit MicrophoneReader(int rate = kMicrophoneRate);

    int Rate() const { return _rate; }
    size_t Available() const { return _samples.size(); }
    /// Fills the whole buffer; false, and nothing is taken, while there is not enough.
    bool Read(std::span<float> samples);
    std::vector<float> ReadAll();
    /// The same onto the end of `samples`, keeping this reader's buffer.
    void ReadAllInto(std::vector<float>& samples);

private:
    void _receive(std::span<const float> samples);

    int _rate;
    Resampler _resampler;
    std::vector<float> _samples;
};

}  // namespace atrium::audio

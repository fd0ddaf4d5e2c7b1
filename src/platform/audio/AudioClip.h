#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/base/Asset.h"
#include "platform/base/Bytes.h"

namespace atrium::audio {

/// Sound to be played: samples from -1 to 1, with the channels (one or two) interleaved. A frame is one sample of
/// each channel. The makers may run on a worker, and throw `std::runtime_error` with the reason on bad data.
class AudioClip : public Asset {
public:
    /// Fills the whole buffer, which starts out silent. Called on the main thread, a little ahead of the playback.
    using Reader = std::function<void(std::span<float> samples)>;

    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int rate,
                                                  int channels = 1);
    /// WAV or Ogg Vorbis, told by the content.
    static std::shared_ptr<AudioClip> Decode(std::string name, ByteView file);
    /// A clip without an end, for one source at a time.
    static std::shared_ptr<AudioClip> FromStream(std::string name, Reader reader, int rate, int channels = 1);

    int Rate() const { return _rate; }
    int Channels() const { return _channels; }
    size_t FrameCount() const { return _samples.size() / _channels; }
    /// In seconds; 0 for a stream.
    float Length() const { return float(double(FrameCount()) / _rate); }
    const std::vector<float>& Samples() const { return _samples; }
    float MonoAt(size_t frame) const;
    bool IsStream() const { return bool(_reader); }
    void ReadStream(std::span<float> samples) const;

    /// As a 16-bit WAV file.
    Bytes ToWav() const;
    /// As an Ogg Vorbis file, of a quality from 0 to 1.
    Bytes ToOggVorbis(float quality = 0.4f) const;

private:
    std::vector<float> _samples;
    Reader _reader;
    int _rate = 48000;
    int _channels = 1;
};

/// Converts a running mono signal from one rate to another.
class Resampler {
public:
    Resampler(int fromRate, int toRate);
    /// Appends to `output`.
    void Process(std::span<const float> input, std::vector<float>& output);

private:
    std::shared_ptr<void> _state;
    double _ratio;
};

}  // namespace atrium::audio

/*
 * Builds playable clips from raw samples, encoded files or a live reader, and converts mono sound
 * between sample rates. Decode and FromStream both go through FromSamples, so its checks on rate
 * and channels hold for each clip they return. Samples are cleaned on the way in, or at each read
 * for a stream.
 */
#include "platform/audio/AudioClip.h"

#include <speex/speex_resampler.h>

#include "platform/audio/detail/Formats.h"

namespace atrium::audio {
namespace {

constexpr int kMinRate = 1000, kMaxRate = 384000;

void Tidy(std::span<float> samples) {
    // NaN needs its own test, because std::clamp would let it through.
    for (float& sample : samples) sample = std::isnan(sample) ? 0 : std::clamp(sample, -1.f, 1.f);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int rate,
                                                  int channels) {
    if (rate < kMinRate || rate > kMaxRate) throw std::runtime_error("The sound's sample rate is out of range");
    if (channels != 1 && channels != 2) throw std::runtime_error("The sound is neither mono nor stereo");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->_rate = rate;
    clip->_channels = channels;
    clip->_samples = std::move(samples);
    Tidy(clip->_samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, ByteView file) {
    detail::Decoded sound = AsText(file).starts_with("OggS") ? detail::DecodeVorbis(file) : detail::DecodeWav(file);
    return FromSamples(std::move(name), std::move(sound.samples), sound.rate, sound.channels);
}

std::shared_ptr<AudioClip> AudioClip::FromStream(std::string name, Reader reader, int rate, int channels) {
    // No samples are stored, so the frame count is 0 and MonoAt must not be called on a stream.
    std::shared_ptr<AudioClip> clip = FromSamples(std::move(name), {}, rate, channels);
    clip->_reader = std::move(reader);
    return clip;
}

float AudioClip::MonoAt(size_t frame) const {
    // `frame` must be below FrameCount(), as nothing checks it. In stereo, frame 3 averages
    // samples 6 and 7.
    return _channels == 1 ? _samples[frame] : (_samples[2 * frame] + _samples[2 * frame + 1]) / 2;
}

void AudioClip::ReadStream(std::span<float> samples) const {
    // Whatever the reader leaves unwritten stays silent, as does a clip without a reader.
    std::ranges::fill(samples, 0);
    if (_reader) _reader(samples);
    Tidy(samples);
}

Bytes AudioClip::ToWav() const {
    return detail::EncodeWav(_samples, _rate, _channels);
}

Resampler::Resampler(int fromRate, int toRate) : _ratio(double(toRate) / fromRate) {
    // An empty state tells Process to copy the input unchanged.
    if (fromRate == toRate) return;
    SpeexResamplerState* state =
        fromRate > 0 && toRate > 0 ? speex_resampler_init(1, fromRate, toRate, SPEEX_RESAMPLER_QUALITY_DEFAULT, nullptr)
                                   : nullptr;
    if (!state) throw std::runtime_error("Sound cannot be converted between these sample rates");
    // Skips the silence that the filter's delay would otherwise put at the start of the output.
    speex_resampler_skip_zeros(state);
    // The deleter stays with the pointer when it is stored as void. Copies of a Resampler share
    // this state, so they must not serve different signals.
    _state = std::shared_ptr<SpeexResamplerState>(state, speex_resampler_destroy);
}

void Resampler::Process(std::span<const float> input, std::vector<float>& output) {
    if (!_state) return void(output.insert(output.end(), input.begin(), input.end()));
    while (!input.empty()) {
        // Room for the expected output and two spare samples: 480 samples from 48000 to 16000 give
        // 162. The call overwrites both counts with what it really read and wrote, hence the
        // second resize and the loop over the rest.
        auto taken = uint32_t(input.size()), made = uint32_t(double(input.size()) * _ratio) + 2;
        size_t start = output.size();
        output.resize(start + made);
        speex_resampler_process_float(static_cast<SpeexResamplerState*>(_state.get()), 0, input.data(), &taken,
                                      &output[start], &made);
        output.resize(start + made);
        input = input.subspan(taken);
    }
}

}  // namespace atrium::audio

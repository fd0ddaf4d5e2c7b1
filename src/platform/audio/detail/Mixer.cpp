/*
 * Mixes with OpenAL on a loopback device, which hands out samples on request where others would
 * play them. A voice is one OpenAL source, fed through a queue of buffers that are freed as they
 * finish. `Render` gives the mix to its caller and keeps a copy for `TakeRendered`; a lock guards
 * that copy. Voices make the mixer's context current before they use OpenAL, and share ownership
 * of the mixer so that the context outlives them.
 */
#include "platform/audio/detail/Mixer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/Speakers.h"

namespace atrium::audio::detail {
namespace {

/// A second of stereo, for a main thread that stalls.
constexpr size_t kMaxKept = 2 * kOutputRate;

int Ask(ALuint source, ALenum property) {
    int value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

}  // namespace

Mixer::Mixer() : _device(alcLoopbackOpenDeviceSOFT(nullptr)) {
    const ALCint format[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kOutputRate, 0};
    if (_device) _context = alcCreateContext(_device, format);
    if (!_context) {
        // The destructor does not run when a constructor throws, so the device has to be closed
        // here.
        if (_device) alcCloseDevice(_device);
        throw std::runtime_error("OpenAL cannot mix sound");
    }
    MakeCurrent();
    // OpenAL is not to fade by distance itself: the gain passed to `Voice::Set` already decides
    // the loudness, and the position gives only the direction.
    alDistanceModel(AL_NONE);
}

Mixer::~Mixer() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void Mixer::Render(std::span<float> stereo) {
    // Mixing stays outside the lock, so that `TakeRendered` does not wait for it. The count is in
    // frames, half the number of samples.
    alcRenderSamplesSOFT(_device, stereo.data(), int(stereo.size() / 2));
    std::lock_guard held(_lock);
    // Once a second is waiting, further samples are not kept until somebody takes the old ones;
    // the caller's buffer is filled all the same.
    if (_rendered.size() < kMaxKept) _rendered.insert(_rendered.end(), stereo.begin(), stereo.end());
}

void Mixer::TakeRendered(std::vector<float>& stereo) {
    stereo.clear();
    std::lock_guard held(_lock);
    // The swap hands back the emptied buffer for reuse and keeps the lock short.
    stereo.swap(_rendered);
}

void Mixer::MakeCurrent() const {
    if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
}

Voice::Voice(std::shared_ptr<Mixer> mixer, int rate, int channels)
    : _mixer(std::move(mixer)), _rate(rate), _channels(channels) {
    _mixer->MakeCurrent();
    alGenSources(1, &_source);
    // Positions count from the listener, so the direction in `Set` needs no listener position.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(_source, AL_DIRECT_CHANNELS_SOFT, channels == 2);
}

Voice::~Voice() {
    _mixer->MakeCurrent();
    // The source goes first, because OpenAL refuses to delete a buffer that is still in a queue.
    alDeleteSources(1, &_source);
    for (Buffer& buffer : _buffers) alDeleteBuffers(1, &buffer.id);
}

void Voice::Set(float gain, float pitch, Vec3 direction) {
    _mixer->MakeCurrent();
    alSourcef(_source, AL_GAIN, gain);
    alSourcef(_source, AL_PITCH, pitch);
    alSource3f(_source, AL_POSITION, direction.x, direction.y, -direction.z);  // OpenAL is right-handed
}

double Voice::SecondsQueued() {
    _mixer->MakeCurrent();
    for (int played = Ask(_source, AL_BUFFERS_PROCESSED); played > 0; --played) {
        // Buffers finish in the order in which they were queued, so the front of `_buffers` is the
        // one that comes off.
        alSourceUnqueueBuffers(_source, 1, &_buffers.front().id);
        alDeleteBuffers(1, &_buffers.front().id);
        _buffers.erase(_buffers.begin());
    }
    // The offset counts from the start of what is still queued, hence the removal first. Two
    // buffers of 4800 frames, 1200 into the first, leave 8400 frames, or 0.175 seconds at 48000.
    double frames = -Ask(_source, AL_SAMPLE_OFFSET);
    for (const Buffer& buffer : _buffers) frames += double(buffer.frames);
    return std::max(frames, 0.0) / _rate;
}

void Voice::Queue(std::span<const float> samples) {
    _mixer->MakeCurrent();
    Buffer& buffer = _buffers.emplace_back(Buffer{0, samples.size() / _channels});
    alGenBuffers(1, &buffer.id);
    alBufferData(buffer.id, _channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 int(samples.size_bytes()), _rate);
    alSourceQueueBuffers(_source, 1, &buffer.id);
    // A new source is not playing, and one whose queue ran dry has stopped by itself; either must
    // be started again.
    if (Ask(_source, AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(_source);
}

}  // namespace atrium::audio::detail

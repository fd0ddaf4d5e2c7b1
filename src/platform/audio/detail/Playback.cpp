/*
 * Keeps one clip in step with the app's unscaled clock and feeds its samples to a voice. Advance
 * moves `position` on whether or not anything is audible; Sound then fills the voice's queue up to
 * a lead. For clips, `_fed` runs ahead of `position` and returns to it when the queue is empty.
 * Streams are read by Sound while there is a voice and by Advance otherwise, so their reader keeps
 * about the same pace.
 */
#include "platform/audio/detail/Playback.h"

namespace atrium::audio::detail {
namespace {

/// How far a voice is fed ahead: a clip far enough to outlast a slow frame, a stream no more than talk can bear.
constexpr double kClipLead = 0.4, kStreamLead = 0.06;
constexpr int kChunksPerLead = 6;
constexpr double kLongestStreamRead = 1;
constexpr size_t kRecentFrames = 4096;
constexpr float kMinPitch = 0.01f, kMaxPitch = 8;

}  // namespace

Playback::Playback(AudioSource& source, std::shared_ptr<AudioClip> clip)
    : source(source), clip(std::move(clip)), _advancedAt(Time::UnscaledNow()) {}

float Playback::_pitch() const {
    // NaN needs its own case, since std::clamp would hand it back. A pitch of 0 or less becomes
    // 0.01.
    return std::isnan(source->pitch) ? 1 : std::clamp(source->pitch, kMinPitch, kMaxPitch);
}

void Playback::Advance(bool isHeld) {
    // The clock is read before the early return, so time spent paused or held is dropped and not
    // caught up later.
    double seconds = Time::UnscaledNow() - std::exchange(_advancedAt, Time::UnscaledNow());
    if (!source) isOver = true;
    if (isOver || isPaused || isHeld) return voice.reset();
    double waited = std::min(delay, seconds);
    delay -= waited;
    double before = std::exchange(position, position + (seconds - waited) * _pitch() * clip->Rate());

    auto length = double(clip->FrameCount());
    if (clip->IsStream()) {
        // Whole frames are counted, so fractions carry over: from 10.7 to 12.2 is 12 - 10 = 2
        // frames. After a long gap, at most one second is read.
        double due = std::min(std::floor(position) - std::floor(before), kLongestStreamRead * clip->Rate());
        if (!voice && due > 0) _readStream(size_t(due));
    } else if (position >= length && delay <= 0) {
        isOver = !_loops() || length == 0;
        if (!isOver) position = std::fmod(position, length);
    }
}

void Playback::Seek(double seconds) {
    if (clip->IsStream()) return;
    position = std::clamp(seconds * clip->Rate(), 0.0, double(clip->FrameCount()));
    voice.reset();
}

void Playback::Sound(const std::shared_ptr<Mixer>& mixer, float gain, Vec3 direction) {
    // Only mono can be placed in the room.
    int channels = source->spatialBlend > 0 ? 1 : clip->Channels();
    if (!voice || voice->Channels() != channels) voice = std::make_unique<Voice>(mixer, clip->Rate(), channels);
    voice->Set(gain, _pitch(), direction);

    double queued = voice->SecondsQueued();
    // An empty queue means a new voice or one that ran dry. Either way the sound goes on where the
    // clock is, not where feeding stopped.
    if (queued == 0) _fed = size_t(position);
    double lead =
        clip->IsStream() ? std::max(kStreamLead, 2.0 * std::min<double>(Time::UnscaledDelta(), kClipLead)) : kClipLead;
    auto frames = size_t(lead / kChunksPerLead * clip->Rate());
    // At pitch 2 a clip wants 0.4 * 2 = 0.8 seconds of samples, which last for 0.4.
    for (double wanted = lead * _pitch(); queued < wanted; queued += lead / kChunksPerLead) {
        clip->IsStream() ? _readStream(frames) : _readClip(frames);
        if (_chunk.empty()) return;
        if (channels < clip->Channels()) {
            for (size_t i = 0; i < _chunk.size() / 2; ++i) _chunk[i] = (_chunk[2 * i] + _chunk[2 * i + 1]) / 2;
            _chunk.resize(_chunk.size() / 2);
        }
        voice->Queue(_chunk);
    }
}

void Playback::_readClip(size_t frames) {
    _chunk.clear();
    while (frames > 0) {
        // With 100 frames, `_fed` at 90 and 30 wanted, a loop takes 10, wraps, then takes 20.
        // Without a loop the chunk comes out short, and at last empty, which stops Sound.
        if (_fed >= clip->FrameCount() && _loops()) _fed = 0;
        size_t count = std::min(frames, clip->FrameCount() - _fed);
        if (count == 0) break;
        auto part = std::span(clip->Samples()).subspan(_fed * clip->Channels(), count * clip->Channels());
        _chunk.insert(_chunk.end(), part.begin(), part.end());
        _fed += count;
        frames -= count;
    }
    _handOver();
}

void Playback::_handOver() {
    if (!_chunk.empty() && source) source->OnSamplesRead(_chunk, clip->Channels());
}

void Playback::_readStream(size_t frames) {
    _chunk.resize(frames * clip->Channels());
    Guarded([this] { clip->ReadStream(_chunk); });
    _handOver();
    if (_recent.size() > 2 * kRecentFrames) _recent.erase(_recent.begin(), _recent.end() - kRecentFrames);
    if (clip->Channels() == 1) return void(_recent.insert(_recent.end(), _chunk.begin(), _chunk.end()));
    const size_t end = _recent.size();
    _recent.resize(end + frames);
    float* mono = _recent.data() + end;
    const float* stereo = _chunk.data();
    for (size_t i = 0; i < frames; ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
}

void Playback::ReadRecent(std::span<float> samples) const {
    size_t end = clip->IsStream() ? _recent.size() : std::min(size_t(position), clip->FrameCount());
    // Adds to what is there, aligned to the end: 3 samples at hand and room for 5 change only the
    // last 3.
    for (size_t back = 1; back <= std::min(end, samples.size()); ++back) {
        float sample = clip->IsStream() ? _recent[end - back] : clip->MonoAt(end - back);
        samples[samples.size() - back] += sample * volumeScale;
    }
}

}  // namespace atrium::audio::detail

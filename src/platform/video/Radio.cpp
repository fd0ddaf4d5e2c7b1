/*
 * Plays a station by passing decoded sound through one shared buffer. On an update the player
 * reads chunks from its stream into `Held`; the clip on its audio source takes them out again, and
 * clips made by `Tap` read the same samples through cursors of their own. When the player's clip
 * runs short it only raises a flag, which the next update turns into an error or a normal end.
 * `Loudspeaker` watches the player and takes or lets go of a tap as the sound starts and stops.
 * Closing frees stream and buffer together, so an update returns right after it.
 */
#include "platform/video/Radio.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Speakers.h"
#include "platform/video/Stream.h"
#include "platform/video/detail/Source.h"

namespace atrium::video {

namespace {

constexpr int kChannels = 2;
/// Sound that every reader has passed is dropped in runs of at least this many frames.
constexpr int64_t kDropFrames = 4096;

// Anything below 1 ms counts as 1 ms. At a rate of 48000, 256 ms give 12288 frames.
int64_t FramesOf(int milliseconds) {
    return int64_t(std::max(milliseconds, 1)) * audio::kOutputRate / 1000;
}

}  // namespace

/// The sound taken from the decoder and not yet passed by every reader: shared with the clips, which may outlive the
/// player. Main thread only, as the clips are read there.
struct RadioPlayer::Held {
    std::vector<float> samples;
    /// Frames counted from the start of the stream: the first held, the end of what is held, the player's own.
    int64_t first = 0, end = 0, played = 0;
    std::vector<std::shared_ptr<int64_t>> taps;
    bool ended = false, underrun = false, drained = false;

    // Copies what is held, pads with silence and moves the cursor by the copied frames only. With
    // 512 frames wanted and 200 held, 400 samples are copied and 624 zeroed, and the player is
    // marked drained or underrun; a tap sets no flag.
    void Read(int64_t& from, std::span<float> into, bool isPlayer) {
        const auto wanted = int64_t(into.size() / kChannels);
        const int64_t count = std::clamp<int64_t>(end - from, 0, wanted);
        const auto begin = samples.begin() + ptrdiff_t((from - first) * kChannels);
        if (count > 0) std::copy_n(begin, count * kChannels, into.begin());
        std::fill(into.begin() + ptrdiff_t(count * kChannels), into.end(), 0.f);
        from += count;
        if (isPlayer && count < wanted) (ended ? drained : underrun) = true;
    }

    // The slowest cursor decides. With `first` at 0, the player at 10000 and a tap at 5000, 5000
    // frames go and `first` becomes 5000. Cursors count from the stream's start, so none has to
    // move.
    void Drop() {
        int64_t passed = played;
        for (const auto& tap : taps) passed = std::min(passed, *tap);
        if (passed - first < kDropFrames) return;
        samples.erase(samples.begin(), samples.begin() + ptrdiff_t((passed - first) * kChannels));
        first = passed;
    }
};

RadioPlayer::RadioPlayer() = default;
// Defined here because the header only declares the stream's type, and its unique pointer needs
// the whole type to delete it.
RadioPlayer::~RadioPlayer() = default;

void RadioPlayer::OnCreate() {
    _source = Get<audio::AudioSource>();
    if (!_source) _source = GetNode().Add<audio::AudioSource>();
}

void RadioPlayer::OnDestroy() {
    _close();
}

void RadioPlayer::Play() {
    if (_state != State::Idle) return;
    // `CanOpen` alone would also let cache files through.
    if (!station || !detail::IsWebAddress(station->url) || !CanOpen(station->url)) {
        return _fail("The station's address is not http or https");
    }
    _stream = Open(station->url);
    _held = std::make_shared<Held>();
    // The samples of the buffer and a little more, so that playing allocates nothing.
    _held->samples.reserve(size_t(FramesOf(station->bufferSize * 2) + 2 * kDropFrames) * kChannels);
    _chunk.resize(size_t(FramesOf(station->chunkSize)) * kChannels);
    _clip = audio::AudioClip::FromStream(
        station->name, [held = _held](std::span<float> samples) { held->Read(held->played, samples, true); },
        audio::kOutputRate, kChannels);
    _state = State::Buffering;
    OnPlaybackStart();
}

void RadioPlayer::Stop() {
    // Read before `_close` resets the state, so stopping an idle player raises no event.
    const bool wasPlaying = _state != State::Idle;
    _close();
    if (wasPlaying) OnPlaybackEnd();
}

void RadioPlayer::Restart(float delaySeconds) {
    // Without this the delayed `Play` would find the player busy and return at once.
    _close();
    CancelCalls("Restart");
    CallAfter("Restart", delaySeconds, {this, &RadioPlayer::Play});
}

void RadioPlayer::CancelDelayed() {
    CancelCalls("Restart");
}

std::shared_ptr<audio::AudioClip> RadioPlayer::Tap() {
    auto cursor = std::make_shared<int64_t>(-1);
    // Weak, so a tap does not keep the sound alive: once the buffer is gone, its clip gives
    // silence.
    std::weak_ptr<Held> held = _held;
    if (_held) _held->taps.push_back(cursor);
    return audio::AudioClip::FromStream(
        station ? station->name : "Radio",
        [held, cursor](std::span<float> samples) {
            const std::shared_ptr<Held> sound = held.lock();
            if (!sound) {
                std::ranges::fill(samples, 0.f);
                return;
            }
            // From where the player stands when it is first heard.
            if (*cursor < 0) *cursor = sound->played;
            sound->Read(*cursor, samples, false);
        },
        audio::kOutputRate, kChannels);
}

void RadioPlayer::OnUpdate() {
    if (_state == State::Idle) return;
    _stream->Advance(0);
    if (_stream->Error() != StreamError::None) return _fail(_stream->ErrorText());
    if (_held->underrun) return _fail("The stream stopped: buffer underrun");
    if (_held->drained) return Stop();
    _fill(size_t(FramesOf(station->bufferSize)));
    _held->Drop();
    const bool isFull = _held->end - _held->played >= FramesOf(station->bufferSize);
    // A stream that ends before it has given any sound has not started.
    if (_state == State::Buffering && _held->ended && _held->end == 0) return Stop();
    // A stream shorter than the buffer never fills it, so its end starts the sound too.
    if (_state == State::Buffering && (isFull || _held->ended)) {
        _state = State::Playing;
        _source->clip = _clip;
        _source->loop = false;
        _source->Play();
        OnBufferingEnd();
        OnAudioStart();
    }
}

void RadioPlayer::_fill(size_t frames) {
    while (!_held->ended && _held->end - _held->played < int64_t(frames)) {
        const size_t read = _stream->ReadSound(_chunk);
        if (read == 0) {
            // Reading nothing may just mean that the decoder lags; only the stream can tell that
            // from its end.
            _held->ended = _stream->IsAtEnd();
            return;
        }
        _held->samples.insert(_held->samples.end(), _chunk.begin(), _chunk.begin() + ptrdiff_t(read));
        _held->end += int64_t(read / kChannels);
    }
}

void RadioPlayer::_fail(const std::string& text) {
    // Closed first, so that a listener to `OnError` finds the player idle and can call `Play`.
    _close();
    Log::Warning("[Radio] {}: {}", station ? station->name : "no station", text);
    OnError(text);
}

void RadioPlayer::_close() {
    _state = State::Idle;
    // The source is left alone if it has since been given another clip; the last test keeps two
    // null clips from matching.
    if (_source && _source->clip == _clip && _clip) _source->Stop();
    _stream.reset();
    _held.reset();
    _clip.reset();
}

void RadioPlayer::ListFields(Fields& fields) {}

void Loudspeaker::OnUpdate() {
    if (!_source) _source = Get<audio::AudioSource>();
    if (!_source) return;
    const bool isPlaying = player && player->IsAudioPlaying();
    // `_tap` also remembers whether sound was playing, so only a change acts.
    if (isPlaying && !_tap) {
        _tap = player->Tap();
        _source->clip = _tap;
        _source->Play();
    } else if (!isPlaying && _tap) {
        OnDisable();
    }
}

void Loudspeaker::OnDisable() {
    if (_source && _tap && _source->clip == _tap) _source->Stop();
    _tap.reset();
}

void Loudspeaker::ListFields(Fields& fields) {
    ATRIUM_FIELDS(player);
}

}  // namespace atrium::video

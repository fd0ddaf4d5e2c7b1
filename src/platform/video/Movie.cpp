#include "platform/video/Movie.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Speakers.h"
#include "platform/base/Log.h"
#include "platform/graphics/Texture.h"

namespace atrium::video {

namespace {

/// Sound further than this from the picture is brought back in step.
constexpr double kSoundSlack = 0.2;
// The stretch that keeps the pitch at other rates: grains of this many frames, half overlapping.
constexpr size_t kGrain = 1024;
constexpr size_t kHop = kGrain / 2;

}  // namespace

/// What the sound's stream reads through: the clip may outlive the movie.
struct Movie::SoundLink {
    Movie* movie = nullptr;
};

Movie::Movie(std::string address) : _address(std::move(address)), _link(std::make_shared<SoundLink>(this)) {
    _picture = graphics::Texture::Black();
    if (!CanOpen(_address)) {
        _error = StreamError::Refused;
        _errorText = "Only http and https addresses are opened";
        return;
    }
    _stream = Open(_address);
    _sound = audio::AudioClip::FromStream(
        "Movie",
        [link = _link](std::span<float> stereo) {
            if (link->movie) link->movie->_readSound(stereo);
        },
        audio::kOutputRate, 2);
}

Movie::~Movie() {
    _link->movie = nullptr;
}

void Movie::Update(float deltaSeconds) {
    if (!_stream || _error != StreamError::None) return;
    // The decoder aims where the clock goes in this frame, and passes over the frames before it: a frame longer than
    // the frames that it keeps ahead would otherwise wait for good.
    const double step = double(deltaSeconds) * _rate;
    _stream->Advance(_isPrepared && _isPlaying && !_isSeeking ? _time + step : _time);
    if (_stream->Error() != StreamError::None) return _fail();

    if (!_isPrepared) {
        if (!_stream->Format() || !_stream->HasFrameAt(0)) return;
        _prepare();
        if (!_wantsPlay) return;
        Play();
    }

    if (_isSeeking) {
        if (!_stream->HasFrameAt(_time)) return;
        _isSeeking = false;
        _show();
        _tell(MovieEvent::SeekCompleted);
        return;
    }
    if (!_isPlaying) return;

    double next = _time + step;
    if (waitsForDecoder && !_stream->HasFrameAt(next) && !_stream->IsAtEnd()) {
        // As far as the decoder has come, when that is further on.
        double reached = _time;
        for (double low = _time, high = next, i = 0; i < 12; ++i) {
            const double middle = (low + high) / 2;
            if (_stream->HasFrameAt(middle)) {
                low = reached = middle;
            } else {
                high = middle;
            }
        }
        if (reached > _time + 1 / _format.frameRate) next = reached;
    }
    if (!waitsForDecoder || _stream->HasFrameAt(next) || _stream->IsAtEnd()) {
        _time = next;
        _isBuffering = false;
        _hasStalled = false;
        _waited = 0;
    } else {
        _isBuffering = true;
        _waited += deltaSeconds;
        if (_waited >= kStallSeconds && !_hasStalled) {
            _hasStalled = true;
            _tell(MovieEvent::Stalled);
        }
    }
    _show();
    // The decoder works between the frames: it is aimed where the clock goes in the next one, if that is as long as
    // this one. Aimed only where it goes in this one, it would have no more than its spell ahead of this frame when a
    // long frame ends, and the clock would wait, falling behind the wall clock and the room, frame after frame.
    _stream->Advance(_time + step);

    double end = _format.duration > 0 ? _format.duration : std::numeric_limits<double>::infinity();
    if (_time >= end || (_stream->IsAtEnd() && _time >= double(_frame + 1) / _format.frameRate)) {
        if (loop) {
            _seekStream(0);
            _time = 0;
            _tell(MovieEvent::LoopPoint);
        } else {
            _time = std::isfinite(end) ? end : _time;
            _isPlaying = false;
            _hasFinished = true;
            _tell(MovieEvent::Finished);
        }
    }
}

void Movie::_prepare() {
    _format = *_stream->Format();
    _picture = std::make_shared<graphics::Texture>(
        graphics::TextureLayout{.width = _format.frameWidth, .height = _format.frameHeight});
    _picture->filter = graphics::Filter::Bilinear;
    _picture->wrap = graphics::Wrap::Clamp;
    _isPrepared = true;
    _isStopped = false;
    _tell(MovieEvent::Prepared);
    if (_stream->TakeFrame(_time, _taken)) {
        _picture->SwapPixels(_taken.pixels);
        _frame = _taken.index;
        _tell(MovieEvent::FirstFrame);
    }
}

void Movie::_show() {
    if (!_stream->TakeFrame(_time, _taken)) return;
    _picture->SwapPixels(_taken.pixels);
    _frame = _taken.index;
    _tell(MovieEvent::FrameReady);
}

void Movie::_fail() {
    _error = _stream->Error();
    _errorText = _stream->ErrorText();
    _isPlaying = false;
    _isSeeking = false;
    Log::Warning("The video {} cannot be played: {}", _address, _errorText);
    _tell(MovieEvent::Error);
}

void Movie::Play() {
    if (_error != StreamError::None) return;
    if (!_isPrepared) {
        _wantsPlay = true;
        return;
    }
    if (_isPlaying) return;
    if (_hasFinished || (_format.duration > 0 && _time >= _format.duration)) {
        _seekStream(0);
        _time = 0;
    }
    _hasFinished = false;
    _isPlaying = true;
    _isStopped = false;
    _waited = 0;
    _tell(MovieEvent::Started);
}

void Movie::Pause() {
    _wantsPlay = false;
    if (!_isPlaying) return;
    _isPlaying = false;
    _isBuffering = false;
}

void Movie::Stop() {
    _wantsPlay = false;
    _isPlaying = false;
    _isBuffering = false;
    _hasFinished = false;
    if (!_isPrepared) return;
    _isStopped = true;
    _isSeeking = false;
    _time = 0;
    _frame = -1;
    _seekStream(0);
    std::ranges::fill(_picture->EditPixels(), uint8_t(0));
}

void Movie::Seek(double seconds) {
    if (!_isPrepared || _error != StreamError::None) return;
    double last = std::max(0.0, _format.duration - 0.001);
    _time = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, _format.duration > 0 ? last : 1e9);
    _hasFinished = false;
    _isStopped = false;
    _isSeeking = true;
    _seekStream(_time);
}

void Movie::SeekToFrame(int64_t frame) {
    Seek(double(std::max<int64_t>(frame, 0)) / _format.frameRate);
}

void Movie::SetRate(float rate) {
    _rate = std::clamp(std::isfinite(rate) ? rate : 1.f, kMinRate, kMaxRate);
}

void Movie::_seekStream(double seconds) {
    _stream->Seek(seconds);
    _soundTime = seconds;
    _stretch.clear();
    _stretchOut.clear();
}

void Movie::_readSound(std::span<float> stereo) {
    if (!_stream || !_format.hasAudio) return;
    bool isHeard = _isPlaying && !_isSeeking && !_isBuffering && _rate >= kMinSoundRate && _rate <= kMaxSoundRate;
    double frames = double(stereo.size() / 2);
    if (!isHeard || _soundTime < _time - kSoundSlack) {
        // Sound that is not heard, or that fell behind, is passed over up to the picture.
        while (_soundTime < _time) {
            size_t wanted = std::min<size_t>(size_t((_time - _soundTime) * audio::kOutputRate) * 2 + 2, 8192);
            _scratch.resize(wanted);
            size_t read = _stream->ReadSound(_scratch);
            if (read == 0) break;
            _soundTime += double(read / 2) / audio::kOutputRate;
        }
        _stretch.clear();
        _stretchOut.clear();
        if (!isHeard) return;
    }
    // Ahead of the picture, it waits in silence.
    if (_soundTime > _time + frames / audio::kOutputRate + kSoundSlack) return;

    if (_rate == 1) {
        size_t read = _stream->ReadSound(stereo);
        _soundTime += double(read / 2) / audio::kOutputRate;
        return;
    }
    // Grains read a rate's hop apart and laid down a hop apart keep the pitch while the tempo changes. The last
    // grain's second half is still open to the next one.
    auto inHop = size_t(std::lround(double(kHop) * _rate));
    const size_t open = (kGrain - kHop) * 2;
    auto ready = [&] { return _stretchOut.size() > open ? _stretchOut.size() - open : 0; };
    while (ready() < stereo.size()) {
        size_t had = _stretch.size();
        if (had < kGrain * 2) {
            _stretch.resize(kGrain * 2);
            _stretch.resize(had + _stream->ReadSound(std::span(_stretch).subspan(had)));
            if (_stretch.size() < kGrain * 2) break;
        }
        size_t start = _stretchOut.size() > open ? _stretchOut.size() - open : 0;
        _stretchOut.resize(start + kGrain * 2, 0.f);
        for (size_t i = 0; i < kGrain; ++i) {
            float window = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(i) / float(kGrain));
            _stretchOut[start + i * 2] += _stretch[i * 2] * window;
            _stretchOut[start + i * 2 + 1] += _stretch[i * 2 + 1] * window;
        }
        _stretch.erase(_stretch.begin(), _stretch.begin() + ptrdiff_t(inHop * 2));
        _soundTime += double(inHop) / audio::kOutputRate;
    }
    size_t count = std::min(ready(), stereo.size());
    std::copy_n(_stretchOut.begin(), count, stereo.begin());
    _stretchOut.erase(_stretchOut.begin(), _stretchOut.begin() + ptrdiff_t(count));
}

}  // namespace atrium::video

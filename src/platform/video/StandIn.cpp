#include "platform/video/StandIn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <numeric>
#include <vector>

#include "platform/audio/Speakers.h"
#include "platform/video/FrameCode.h"
#include "platform/video/detail/Mp4Index.h"
#include "platform/video/detail/Source.h"

namespace atrium::video {
namespace {

/// The boxes at the top of a file that are passed over in search of the index.
constexpr int kMaxBoxes = 64;
constexpr int64_t kMaxIndexBytes = 16 << 20;
constexpr double kToneHertz = 440;
constexpr float kToneLevel = 0.2f;
constexpr uint8_t kGrey[4] = {0x5A, 0x5F, 0x63, 0xFF};
/// The tone comes round to the same sample after this many.
constexpr int64_t kTonePeriod = audio::kOutputRate / std::gcd(int64_t(audio::kOutputRate), int64_t(kToneHertz));

/// One period of the tone in both channels, worked out once rather than for every sample of every movie, and read
/// out as a whole run at a time.
const std::vector<float>& Tone() {
    static const std::vector<float> tone = [] {
        std::vector<float> samples(size_t(kTonePeriod) * 2);
        for (int64_t i = 0; i < kTonePeriod; ++i) {
            double phase = double(i) / audio::kOutputRate * kToneHertz;
            samples[size_t(i) * 2] = samples[size_t(i) * 2 + 1] =
                kToneLevel * float(std::sin(2 * std::numbers::pi * phase));
        }
        return samples;
    }();
    return tone;
}

class StandInStream final : public IVideoStream {
public:
    explicit StandInStream(const std::string& address) {
        if (detail::IsWebAddress(address)) {
            _source = std::make_unique<detail::HttpSource>(address, false);
        } else {
            _source = detail::OpenFileSource(address);
            if (!_source) _fail(StreamError::LoadFailed, "There is no such file in the cache");
        }
    }
    ~StandInStream() override {
        if (_source) _source->Stop();
    }

    void Advance(double) override {
        if (!_source || _error != StreamError::None) return;
        _source->Service();
        if (_source->HasFailed()) return _fail(StreamError::LoadFailed, _source->Failure());
        _findIndex();
        // Asks at once for what the search still needs.
        if (_source) _source->Service();
    }

    const VideoFormat* Format() const override { return _index ? &_index->format : nullptr; }
    StreamError Error() const override { return _error; }
    std::string ErrorText() const override { return _errorText; }

    void Seek(double seconds) override {
        seconds = std::max(0.0, seconds);
        _seekTo = seconds;
        _soundSample = std::llround(seconds * audio::kOutputRate);
        if (_index) _next = _firstFrom(seconds - 1 / _index->format.frameRate + 2 * kSameTime);
    }

    bool TakeFrame(double time, DecodedFrame& frame) override {
        if (!_index) return false;
        int64_t shown = _frameAt(time);
        if (shown < _next) return false;
        _next = shown + 1;
        frame.index = shown;
        frame.time = _timeOf(shown);
        _paint(shown, frame.pixels);
        return true;
    }

    bool HasFrameAt(double) const override { return _index.has_value(); }
    bool IsAtEnd() const override { return _index && _next >= _index->format.frameCount; }

    size_t ReadSound(std::span<float> stereo) override {
        if (!_index || !_index->format.hasAudio) return 0;
        int64_t left = std::llround(_index->soundSeconds * audio::kOutputRate) - _soundSample;
        auto count = size_t(std::clamp<int64_t>(left, 0, int64_t(stereo.size() / 2)));
        const std::vector<float>& tone = Tone();
        // From where the last read stopped to the end of the period, then from its start.
        size_t at = size_t(_soundSample % kTonePeriod) * 2;
        for (size_t written = 0; written < count * 2; at = 0) {
            const size_t run = std::min(count * 2 - written, tone.size() - at);
            std::copy_n(tone.begin() + ptrdiff_t(at), run, stereo.begin() + ptrdiff_t(written));
            written += run;
        }
        _soundSample += int64_t(count);
        return count * 2;
    }

private:
    void _fail(StreamError error, std::string text) {
        if (_error != StreamError::None) return;
        _error = error;
        _errorText = std::move(text);
    }

    /// Walks the boxes at the top of the file to the index, asking for each piece as it goes.
    void _findIndex() {
        for (int step = 0; step < kMaxBoxes && !_index && _error == StreamError::None; ++step) {
            int64_t length = _source->Length();
            if (length >= 0 && _boxAt >= length) return _fail(StreamError::DecodeFailed, "The video has no index");
            uint8_t header[16];
            if (!_source->Has(_boxAt, sizeof header)) return;
            size_t got = _readAt(_boxAt, header, sizeof header);
            std::optional<detail::Mp4Box> box = detail::ReadMp4Box({header, got}, _boxAt, _source->Length());
            if (!box) return _fail(StreamError::DecodeFailed, "The file is not a video that can be decoded");
            if (box->type != "moov") {
                _boxAt += box->size;
                continue;
            }
            if (box->size > kMaxIndexBytes) return _fail(StreamError::DecodeFailed, "The video's index is too large");
            if (!_source->Has(_boxAt, box->size)) return;
            Bytes moov(size_t(box->size));
            if (_readAt(_boxAt, moov.data(), moov.size()) < moov.size())
                return _fail(StreamError::DecodeFailed, "The video's index is broken");
            std::string why;
            _index = detail::ReadMp4Index(ByteView(moov).subspan(BigHeader(moov) ? 16 : 8), why);
            if (!_index) return _fail(StreamError::DecodeFailed, why);
            Seek(_seekTo);
            _source->Stop();
            _source.reset();
        }
        if (!_index && _error == StreamError::None) _fail(StreamError::DecodeFailed, "The video has no index");
    }

    static bool BigHeader(const Bytes& box) { return box[0] == 0 && box[1] == 0 && box[2] == 0 && box[3] == 1; }

    size_t _readAt(int64_t offset, uint8_t* into, size_t size) {
        if (_source->Seek(offset, false) < 0) return 0;
        size_t got = 0;
        while (got < size) {
            int read = _source->Read(into + got, int(std::min<size_t>(size - got, 1 << 30)));
            if (read <= 0) break;
            got += size_t(read);
        }
        return got;
    }

    /// As the decoder reckons it, from the ticks of the track.
    double _timeOf(int64_t frame) const {
        return double(frame * _index->frameTicks) * (1.0 / double(_index->timescale));
    }
    /// The last frame at or before `time`, or -1.
    int64_t _frameAt(double time) const {
        const int64_t last = _index->format.frameCount - 1;
        auto frame = int64_t(std::clamp(std::floor(time * _index->format.frameRate), -1.0, double(last)));
        while (frame < last && _timeOf(frame + 1) <= time + kSameTime) ++frame;
        while (frame >= 0 && _timeOf(frame) > time + kSameTime) --frame;
        return frame;
    }
    /// The first frame that begins at or after `time`, without the slack.
    int64_t _firstFrom(double time) const {
        int64_t frame = _frameAt(time - kSameTime);
        return frame >= 0 && _timeOf(frame) >= time ? frame : frame + 1;
    }

    /// Grey, with the code in the picture's lowest rows; the frame's extra rows and columns above and to the right.
    /// The buffer that the screen hands back holds, as a rule, an earlier frame of this stream: then only the bars
    /// that differ from the code that it shows are painted again, as a decoder's worker would spare the main thread
    /// the rest.
    void _paint(int64_t frame, Bytes& pixels) const {
        const VideoFormat& format = _index->format;
        const size_t row = size_t(format.frameWidth) * 4;
        const int codeRows = FrameCodeRows(format.height);
        const bool holdsGrey = _holdsGrey(pixels, codeRows);
        if (!holdsGrey) {
            pixels.resize(row * size_t(format.frameHeight));
            for (size_t x = 0; x < row; x += 4) std::memcpy(&pixels[x], kGrey, 4);
            for (int y = 1; y < format.frameHeight; ++y) std::memcpy(&pixels[y * row], pixels.data(), row);
        }
        const int64_t shown = holdsGrey ? _codeIn(pixels, codeRows) : -1;
        std::span<uint8_t> band(pixels.data(), size_t(format.width) * 4);
        if (shown < 0) {
            PaintFrameCodeRow(frame, band);
            for (int y = 1; y < codeRows; ++y) std::memcpy(&pixels[y * row], band.data(), band.size());
            return;
        }
        const int64_t differ = (shown ^ frame) & ((int64_t(1) << kFrameCodeBits) - 1);
        for (int bit = 0; bit < kFrameCodeBits; ++bit) {
            if (!((differ >> (kFrameCodeBits - 1 - bit)) & 1)) continue;
            const uint8_t value = (frame >> (kFrameCodeBits - 1 - bit)) & 1 ? 255 : 0;
            const uint8_t pixel[4] = {value, value, value, 255};
            const size_t begin = _barStart(bit) * 4, end = _barStart(bit + 1) * 4;
            for (size_t x = begin; x < end; x += 4) std::memcpy(&pixels[x], pixel, 4);
            for (int y = 1; y < codeRows; ++y) std::memcpy(&pixels[y * row + begin], &pixels[begin], end - begin);
        }
    }

    size_t _barStart(int bit) const { return FrameCodeBarStart(bit, size_t(_index->format.width)); }

    /// The code that the band shows, read in the middle of each bar in its first and last row; -1 unless both hold
    /// the same bars, each wholly black or white.
    int64_t _codeIn(const Bytes& pixels, int codeRows) const {
        const size_t row = size_t(_index->format.frameWidth) * 4;
        int64_t codes[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const uint8_t* line = &pixels[size_t(side == 0 ? 0 : codeRows - 1) * row];
            for (int bit = 0; bit < kFrameCodeBits; ++bit) {
                const size_t begin = _barStart(bit), end = _barStart(bit + 1);
                if (begin == end) return -1;
                const uint8_t* pixel = &line[(begin + end) / 2 * 4];
                const bool isWhite = pixel[0] == 255, isBlack = pixel[0] == 0;
                if (!(isWhite || isBlack) || pixel[1] != pixel[0] || pixel[2] != pixel[0] || pixel[3] != 255) return -1;
                codes[side] = codes[side] * 2 + (isWhite ? 1 : 0);
            }
        }
        return codes[0] == codes[1] ? codes[0] : -1;
    }

    /// Whether a buffer is of the frame's size and grey where no code goes, by a look at a few pixels: a picture that
    /// was cleared or is another's fails it.
    bool _holdsGrey(const Bytes& pixels, int codeRows) const {
        const VideoFormat& format = _index->format;
        const auto width = size_t(format.frameWidth), height = size_t(format.frameHeight);
        if (pixels.size() != width * height * 4) return false;
        const auto isGrey = [&](size_t x, size_t y) {
            return std::memcmp(&pixels[(y * width + x) * 4], kGrey, 4) == 0;
        };
        const size_t above = std::min(size_t(codeRows), height - 1);
        return isGrey(0, above) && isGrey(width / 2, (above + height) / 2) && isGrey(width - 1, height - 1);
    }

    std::unique_ptr<detail::Source> _source;
    StreamError _error = StreamError::None;
    std::string _errorText;
    std::optional<detail::Mp4Index> _index;
    int64_t _boxAt = 0;
    double _seekTo = 0;
    int64_t _next = 0;
    int64_t _soundSample = 0;
};

}  // namespace

std::unique_ptr<IVideoStream> StandInDecoders::Open(std::string address) {
    return std::make_unique<StandInStream>(address);
}

}  // namespace atrium::video

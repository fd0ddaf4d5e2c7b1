#include "platform/video/detail/FfmpegStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/audio/Speakers.h"
#include "platform/video/detail/Rgba.h"
#include "platform/video/detail/Source.h"

namespace atrium::video::detail {

namespace {

/// How far the decoder runs ahead of the one who plays. It works in spells, from the low mark up to the full one, as a
/// decoder that wakes after a sleep finds what it works on gone from the processor's caches, and pays for that once a
/// spell: in spells of some 16 frames it takes about a tenth less time than in spells of 6. The full mark is the most
/// frames whose pictures fit in `kBytesAhead`, some 20 of a full-size video, but never fewer than
/// `kFewestFramesAhead`. A spell begins with the frames of the low mark still in hand, so that a busy machine may keep
/// the worker waiting for that long (some 130 ms at 30 frames a second) before a frame is skipped. The sound comes
/// between the pictures in the file, so more pictures may have to be decoded to have enough of it, though never more
/// than `kMostFramesAhead`: each takes the memory of a whole picture.
constexpr size_t kFramesAhead = 20;
constexpr size_t kFewestFramesAhead = 10;
constexpr size_t kBytesAhead = kFramesAhead * 1920 * 1088 * 4;
constexpr size_t kFramesLow = 4;
constexpr size_t kMostFramesAhead = 32;
/// The pictures that playing takes: the frames ahead, one more as a packet may bring two, the one shown and the one
/// that its player holds. They are made with the first, so that none is made while the video plays.
constexpr size_t kPicturesBeyondAhead = 3;
constexpr double kSoundAheadSeconds = 0.25;
constexpr double kSoundLowSeconds = 0.12;
constexpr double kSoundKeptSeconds = 6;
/// The packets that a frame of an app with inline jobs decodes at most: some two seconds of a video with its sound,
/// so that however long its frames the decoder keeps up with its clock.
constexpr int kMostInlineSteps = 256;
/// Broken packets in a row that end the decoding.
constexpr int kBrokenPacketsAllowed = 12;
constexpr int kIoBufferSize = 64 << 10;
/// The processor's large pages, in which the pictures are kept where the system allows it.
constexpr uintptr_t kLargePage = 2 << 20;

std::string AvText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int ReadPacket(void* opaque, uint8_t* into, int size) {
    int read = static_cast<Source*>(opaque)->Read(into, size);
    if (read == Source::kEnd) return AVERROR_EOF;
    return read < 0 ? AVERROR(EIO) : read;
}

int64_t SeekSource(void* opaque, int64_t offset, int whence) {
    auto& source = *static_cast<Source*>(opaque);
    if (whence & AVSEEK_SIZE) return source.Length();
    return source.Seek(offset, (whence & ~AVSEEK_FORCE) == SEEK_END);
}

AVIOContext* MakeIo(Source& source) {
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    return avio_alloc_context(buffer, kIoBufferSize, 0, &source, &ReadPacket, nullptr, &SeekSource);
}

void FreeIo(AVIOContext*& io) {
    if (!io) return;
    av_freep(&io->buffer);
    avio_context_free(&io);
}

/// The pixels of a new picture, all zero. A large picture in small pages takes thousands of them, and a conversion
/// that writes one picture after another into some twenty of them spends much of its time looking up where each page
/// lies: so the large pages within it are asked for where the system has them. Memory that the heap had handed out
/// before keeps its small pages until the system gathers them in its own time: gathering them at once copies each
/// picture, which costs more than the conversions win by it.
Bytes NewPicture(size_t size) {
    Bytes pixels;
    pixels.reserve(size);
    const uintptr_t start = uintptr_t(pixels.data());
    const uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (start + size) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    pixels.resize(size);
    return pixels;
}

/// The full mark of frames ahead for pictures of that many bytes.
size_t FramesAheadFor(size_t pictureBytes) {
    return std::clamp(kBytesAhead / std::max<size_t>(pictureBytes, 1), kFewestFramesAhead, kFramesAhead);
}

class FfmpegStream final : public IVideoStream {
public:
    FfmpegStream(std::string address, bool onMainThread) : _address(std::move(address)), _onMainThread(onMainThread) {
        if (IsWebAddress(_address)) {
            _source = std::make_unique<HttpSource>(_address, onMainThread);
        } else {
            _source = OpenFileSource(_address);
            if (!_source) _fail(StreamError::LoadFailed, "There is no such file in the cache");
        }
        // Kept from frame to frame, so that playing allocates nothing.
        _frames.reserve(kMostFramesAhead * 2);
        _spare.reserve(kMostFramesAhead * 2);
        _sound.reserve(size_t((2 * kSoundKeptSeconds + 1) * audio::kOutputRate) * 2);
        // The longest packets of sound that the usual codecs have.
        _converted.reserve(size_t(8192) * 2);
        _packet = av_packet_alloc();
        _frame = av_frame_alloc();
        if (_source && !onMainThread) _thread = std::thread([this] { _run(); });
    }

    ~FfmpegStream() override {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _stopSources();
        if (_thread.joinable()) _thread.join();
        _close();
        av_frame_free(&_frame);
        av_packet_free(&_packet);
    }

    void Advance(double time) override {
        bool wake = false;
        {
            std::lock_guard lock(_mutex);
            _wantedTime = time;
            for (auto& nested : _nested) nested->source->Service();
            // A player whose frames are long wants a time beyond the frames in hand before it takes any: the next
            // spell begins now, while the player waits for its next frame, rather than once it takes them. Of the
            // frames that it has passed, only the latest may still be shown, should its next frame be a shorter one.
            _dropPassed();
            if (!_refillFrames && _framesAhead() <= kFramesLow) wake = _refillFrames = true;
        }
        if (wake) _wake.notify_all();
        if (_source) _source->Service();
        if (!_onMainThread || Error() != StreamError::None) return;
        // Decoding here: the whole file first, then as much as the next frames need.
        if (!_source || !_source->IsComplete()) return;
        for (int step = 0; step < kMostInlineSteps && _step(); ++step) {
        }
    }

    const VideoFormat* Format() const override {
        std::lock_guard lock(_mutex);
        return _isFormatKnown ? &_format : nullptr;
    }
    StreamError Error() const override {
        std::lock_guard lock(_mutex);
        return _error;
    }
    std::string ErrorText() const override {
        std::lock_guard lock(_mutex);
        return _errorText;
    }

    void Seek(double seconds) override {
        {
            std::lock_guard lock(_mutex);
            _seekTo = std::max(0.0, seconds);
            _hasSeek = true;
            ++_generation;
            _dropQueued();
            _wantedTime = _seekTo;
        }
        _wake.notify_all();
    }

    bool TakeFrame(double time, DecodedFrame& frame) override {
        std::lock_guard lock(_mutex);
        if (_hasSeek || _frames.empty() || _frames.front().time > time + kSameTime) return false;
        // The frames are few: taking them off the front moves a handful.
        size_t taken = 0;
        while (taken + 1 < _frames.size() && _frames[taken + 1].time <= time + kSameTime) {
            _spare.push_back(std::move(_frames[taken].pixels));
            ++taken;
        }
        DecodedFrame& shown = _frames[taken];
        std::swap(frame.pixels, shown.pixels);
        frame.index = shown.index;
        frame.time = shown.time;
        if (!shown.pixels.empty()) _spare.push_back(std::move(shown.pixels));
        _frames.erase(_frames.begin(), _frames.begin() + ptrdiff_t(taken + 1));
        if (_frames.size() <= kFramesLow && !_refillFrames) {
            _refillFrames = true;
            _wake.notify_all();
        }
        return true;
    }

    bool HasFrameAt(double time) const override {
        std::lock_guard lock(_mutex);
        if (_hasSeek) return false;
        // The frame on screen at a time is known once a later one has been decoded.
        return _decodedToEnd || _decodedUpTo > time || _videoStream < 0;
    }

    bool IsAtEnd() const override {
        std::lock_guard lock(_mutex);
        return !_hasSeek && _decodedToEnd && _frames.empty() && (_videoStream >= 0 || _soundBegin == _sound.size());
    }

    size_t ReadSound(std::span<float> stereo) override {
        std::lock_guard lock(_mutex);
        if (_hasSeek) return 0;
        size_t count = std::min(stereo.size(), _sound.size() - _soundBegin);
        std::copy_n(_sound.begin() + ptrdiff_t(_soundBegin), count, stereo.begin());
        _soundBegin += count;
        _compactSound();
        if (!_refillSound && _soundAhead() < kSoundLowSeconds) {
            _refillSound = true;
            // The sound runs low a frame or so before the pictures do: the worker, once awake, fills them too, rather
            // than waking again for them at once.
            if (_isFormatKnown && _framesAhead() < _framesWanted()) _refillFrames = true;
            _wake.notify_all();
        }
        return count;
    }

private:
    struct Nested {
        std::unique_ptr<Source> source;
        AVIOContext* io = nullptr;
    };

    // The worker's side.

    void _run() {
        while (true) {
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || _hasWork(); });
                if (_stopping) return;
            }
            while (_step()) {
                std::lock_guard lock(_mutex);
                if (_stopping) return;
            }
        }
    }

    /// Under the lock: whether a step would do anything.
    bool _hasWork() const {
        if (_error != StreamError::None) return false;
        if (!_format_ || _hasSeek) return true;
        if (_decodedToEnd) return false;
        if (_frames.size() >= kMostFramesAhead) return false;
        return (_videoStream >= 0 && _refillFrames) || (_soundStream >= 0 && _refillSound);
    }

    /// Under the lock: the time before which the player has passed the frames.
    double _passedTime() const { return _wantedTime - 1.0 / std::max(_format.frameRate, 1.0); }

    /// Under the lock: the frames in hand that the player has not passed yet.
    size_t _framesAhead() const {
        size_t ahead = 0;
        for (auto frame = _frames.rbegin(); frame != _frames.rend() && frame->time >= _passedTime(); ++frame) ++ahead;
        return ahead;
    }

    /// Under the lock, once the format is known: the full mark of frames ahead.
    size_t _framesWanted() const {
        return FramesAheadFor(size_t(_format.frameWidth) * size_t(_format.frameHeight) * 4);
    }

    /// Under the lock: all but the latest of the frames that the player has passed go back to the spare pictures, so
    /// that the frames in hand keep to the pictures made for them.
    void _dropPassed() {
        const size_t passed = _frames.size() - _framesAhead();
        if (passed < 2) return;
        for (size_t i = 0; i + 1 < passed; ++i) _spare.push_back(std::move(_frames[i].pixels));
        _frames.erase(_frames.begin(), _frames.begin() + ptrdiff_t(passed - 1));
    }

    /// Under the lock: the seconds of sound decoded and not yet read.
    double _soundAhead() const { return double(_sound.size() - _soundBegin) / (audio::kOutputRate * 2); }

    /// Under the lock: once more than half of the sound has been read or passed over, the rest moves to the front. So
    /// the sound takes at most twice what is kept, for which room was made at the start.
    void _compactSound() {
        if (_soundBegin <= _sound.size() / 2) return;
        _sound.erase(_sound.begin(), _sound.begin() + ptrdiff_t(_soundBegin));
        _soundBegin = 0;
    }

    /// One packet's worth of work; false when there is nothing to do for now.
    bool _step() {
        if (!_format_) return _open();
        {
            std::lock_guard lock(_mutex);
            if (!_hasWork()) return false;
        }
        double seekTo = 0;
        bool hasSeek = false;
        {
            std::lock_guard lock(_mutex);
            if (_hasSeek) {
                hasSeek = true;
                seekTo = _seekTo;
                _stepGeneration = _generation;
            }
        }
        if (hasSeek) _seek(seekTo);
        _decodeOnePacket();
        return true;
    }

    bool _open() {
        // Failures are told by the stream itself.
        av_log_set_level(AV_LOG_QUIET);
        _io = MakeIo(*_source);
        _format_ = avformat_alloc_context();
        _format_->pb = _io;
        _format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        _format_->opaque = this;
        _format_->io_open = &FfmpegStream::_openNested;
        _format_->io_close2 = &FfmpegStream::_closeNested;
        int result = avformat_open_input(&_format_, _address.c_str(), nullptr, nullptr);
        if (result < 0) {
            _format_ = nullptr;  // freed by the failed open
            return _failFromSource(result, "cannot be opened");
        }
        result = avformat_find_stream_info(_format_, nullptr);
        if (result < 0) return _failFromSource(result, "holds no streams that can be read");

        _videoStream = av_find_best_stream(_format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A file of sound alone, such as a radio's, plays as a video without pictures.
        if (_videoStream < 0 && av_find_best_stream(_format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) < 0) {
            return _fail(StreamError::DecodeFailed, "The file holds no video");
        }
        if (_videoStream >= 0) {
            _video = _openDecoder(_videoStream);
            if (!_video) return _fail(StreamError::DecodeFailed, "The video's format is not supported");
        }
        _soundStream = av_find_best_stream(_format_, AVMEDIA_TYPE_AUDIO, -1, _videoStream, nullptr, 0);
        if (_soundStream >= 0) {
            _sound_ = _openDecoder(_soundStream);
            if (!_sound_ || !_openResampler()) {
                avcodec_free_context(&_sound_);
                _soundStream = -1;
            }
        }

        if (_videoStream < 0) return _openSoundAlone();
        AVStream* stream = _format_->streams[_videoStream];
        _timeBase = av_q2d(stream->time_base);
        _startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        AVRational rate = av_guess_frame_rate(_format_, stream, nullptr);
        _pending.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30;
        if (stream->duration != AV_NOPTS_VALUE) {
            _pending.duration = double(stream->duration) * _timeBase;
        } else if (_format_->duration != AV_NOPTS_VALUE) {
            _pending.duration = double(_format_->duration) / AV_TIME_BASE;
        }
        _pending.frameCount =
            stream->nb_frames > 0 ? stream->nb_frames : int64_t(std::llround(_pending.duration * _pending.frameRate));
        _pending.width = _video->width;
        _pending.height = _video->height;
        _pending.hasAudio = _soundStream >= 0;
        if (_pending.width < 1 || _pending.height < 1 || _pending.width > 8192 || _pending.height > 8192) {
            return _fail(StreamError::DecodeFailed, "The video's size is not supported");
        }
        // The format is told once the first frame shows the decoder's own size.
        return true;
    }

    bool _openSoundAlone() {
        if (_soundStream < 0) return _fail(StreamError::DecodeFailed, "The sound's format is not supported");
        AVStream* stream = _format_->streams[_soundStream];
        _timeBase = av_q2d(stream->time_base);
        _startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        if (stream->duration != AV_NOPTS_VALUE) {
            _pending.duration = double(stream->duration) * _timeBase;
        } else if (_format_->duration != AV_NOPTS_VALUE) {
            _pending.duration = double(_format_->duration) / AV_TIME_BASE;
        }
        _pending.hasAudio = true;
        _pending.frameCount = 0;
        std::lock_guard lock(_mutex);
        _format = _pending;
        _isFormatKnown = true;
        _refillFrames = false;
        return true;
    }

    AVCodecContext* _openDecoder(int index) {
        AVCodecParameters* parameters = _format_->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (avcodec_parameters_to_context(context, parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        context->pkt_timebase = _format_->streams[index]->time_base;
        return context;
    }

    bool _openResampler() {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        return swr_alloc_set_opts2(&_resampler, &stereo, AV_SAMPLE_FMT_FLT, audio::kOutputRate, &_sound_->ch_layout,
                                   _sound_->sample_fmt, _sound_->sample_rate, 0, nullptr) == 0 &&
               swr_init(_resampler) == 0;
    }

    void _seek(double seconds) {
        int64_t target = _startPts + int64_t(seconds / _timeBase);
        av_seek_frame(_format_, _videoStream >= 0 ? _videoStream : _soundStream, target, AVSEEK_FLAG_BACKWARD);
        if (_video) avcodec_flush_buffers(_video);
        if (_sound_) {
            avcodec_flush_buffers(_sound_);
            swr_init(_resampler);
        }
        std::lock_guard lock(_mutex);
        _decodedToEnd = false;
        _decodedUpTo = -1;
        // From the frame that is on screen at that time, which began up to a frame before.
        _dropBefore = seconds - 1 / std::max(_pending.frameRate, 1.0) + 2 * kSameTime;
        _soundFrom = seconds;
        // A newer seek may have come meanwhile; that one runs at the next step.
        if (_generation == _stepGeneration) _hasSeek = false;
    }

    void _decodeOnePacket() {
        AVPacket* packet = _packet;
        int result = av_read_frame(_format_, packet);
        if (result == AVERROR_EOF) {
            if (_video) _drain(_video, true);
            if (_sound_) _drain(_sound_, false);
            std::lock_guard lock(_mutex);
            if (_generation == _stepGeneration) _decodedToEnd = true;
        } else if (result < 0) {
            _failFromSource(result, "could not be read on");
        } else if (packet->stream_index == _videoStream || packet->stream_index == _soundStream) {
            bool isVideo = packet->stream_index == _videoStream;
            AVCodecContext* decoder = isVideo ? _video : _sound_;
            int sent = avcodec_send_packet(decoder, packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (++_brokenPackets > kBrokenPacketsAllowed) _fail(StreamError::DecodeFailed, "The video is broken");
            } else {
                _brokenPackets = 0;
                _receive(decoder, isVideo);
            }
        }
        av_packet_unref(packet);
    }

    void _drain(AVCodecContext* decoder, bool isVideo) {
        avcodec_send_packet(decoder, nullptr);
        _receive(decoder, isVideo);
        avcodec_flush_buffers(decoder);
    }

    void _receive(AVCodecContext* decoder, bool isVideo) {
        while (avcodec_receive_frame(decoder, _frame) == 0) {
            if (isVideo) {
                _takeVideo(*_frame);
            } else {
                _takeSound(*_frame);
            }
            av_frame_unref(_frame);
        }
    }

    /// Seconds from the start of the picture, for the sound too.
    double _timeOf(const AVFrame& frame, int stream) const {
        int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        return double(pts) * av_q2d(_format_->streams[stream]->time_base) - double(_startPts) * _timeBase;
    }

    void _takeVideo(const AVFrame& frame) {
        double time = _timeOf(frame, _videoStream);
        Bytes pixels;
        {
            std::lock_guard lock(_mutex);
            if (!_isFormatKnown) {
                _pending.frameWidth = std::max(_video->coded_width, frame.width);
                _pending.frameHeight = std::max(_video->coded_height, frame.height);
                // Decoders round up by whole blocks; more than that is not padding.
                if (_pending.frameWidth > _pending.width + 64) _pending.frameWidth = _pending.width;
                if (_pending.frameHeight > _pending.height + 64) _pending.frameHeight = _pending.height;
                _format = _pending;
                _isFormatKnown = true;
            }
            if (_generation != _stepGeneration) return;
            _decodedUpTo = std::max(_decodedUpTo, time);
            // Frames that the player has passed, or that lie before a seek's target, are never converted.
            if (time < _dropBefore) return;
            if (time + 1.0 / _format.frameRate < _wantedTime && !_frames.empty()) return;
            if (frame.width != _format.width || frame.height != _format.height) return;
            if (!_spare.empty()) {
                pixels = std::move(_spare.back());
                _spare.pop_back();
            }
        }
        const size_t size = size_t(_format.frameWidth) * size_t(_format.frameHeight) * 4;
        if (pixels.size() != size) pixels = NewPicture(size);
        // Written upwards from the last picture row, so that row 0 is the bottom one.
        int stride = _format.frameWidth * 4;
        uint8_t* top = pixels.data() + size_t(frame.height - 1) * size_t(stride);
        if (!ConvertToRgba(frame, top, -stride)) {
            _scaler = sws_getCachedContext(_scaler, frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                           frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!_scaler) return _failQuietly("The video's pixels cannot be converted");
            uint8_t* planes[4] = {top, nullptr, nullptr, nullptr};
            int strides[4] = {-stride, 0, 0, 0};
            sws_scale(_scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
        }

        {
            std::lock_guard lock(_mutex);
            // Sought meanwhile: the picture is not shown, and its pixels are kept for the next.
            if (_generation != _stepGeneration) return _spare.push_back(std::move(pixels));
            auto index = int64_t(std::llround(time * _format.frameRate));
            _frames.push_back({.index = index, .time = time, .pixels = std::move(pixels)});
            if (_framesAhead() >= _framesWanted()) _refillFrames = false;
        }
        // Once the first frame can be shown.
        if (!std::exchange(_hasPictures, true)) _makePictures(size);
    }

    void _makePictures(size_t size) {
        std::vector<Bytes> made;
        const size_t pictures = FramesAheadFor(size) + kPicturesBeyondAhead;
        made.reserve(pictures - 1);
        for (size_t i = 1; i < pictures; ++i) made.push_back(NewPicture(size));
        std::lock_guard lock(_mutex);
        for (Bytes& pixels : made) _spare.push_back(std::move(pixels));
    }

    void _takeSound(const AVFrame& frame) {
        double time = _timeOf(frame, _soundStream);
        int capacity = swr_get_out_samples(_resampler, frame.nb_samples);
        if (capacity <= 0) return;
        _converted.resize(size_t(capacity) * 2);
        auto* out = reinterpret_cast<uint8_t*>(_converted.data());
        int made =
            swr_convert(_resampler, &out, capacity, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        if (made <= 0) return;
        std::lock_guard lock(_mutex);
        if (_generation != _stepGeneration) return;
        // Sound before a seek's target is cut at the sample.
        size_t skip = 0;
        if (time < _soundFrom) skip = size_t(std::llround((_soundFrom - time) * audio::kOutputRate)) * 2;
        if (skip >= size_t(made) * 2) return;
        _sound.insert(_sound.end(), _converted.begin() + ptrdiff_t(skip), _converted.begin() + made * 2);
        _soundFrom = 0;
        if (_soundAhead() >= kSoundAheadSeconds) _refillSound = false;
        // Sound that nobody takes is not kept for long.
        size_t most = size_t(kSoundKeptSeconds * audio::kOutputRate) * 2;
        if (_sound.size() - _soundBegin > most) _soundBegin = _sound.size() - most;
        _compactSound();
    }

    // Errors.

    bool _fail(StreamError error, std::string text) {
        std::lock_guard lock(_mutex);
        if (_error == StreamError::None) {
            _error = error;
            _errorText = std::move(text);
        }
        return false;
    }
    void _failQuietly(std::string text) { _fail(StreamError::DecodeFailed, std::move(text)); }

    bool _failFromSource(int code, std::string_view what) {
        if (_refused) return _fail(StreamError::Refused, "The video refers to an address that is not http or https");
        if (_source->HasFailed()) return _fail(StreamError::LoadFailed, _source->Failure());
        return _fail(StreamError::DecodeFailed, fmt::format("The video {} ({})", what, AvText(code)));
    }

    // Files that the video names, such as the parts of a playlist: only through the web, like the video itself.

    static int _openNested(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
                           AVDictionary** options) {
        auto& self = *static_cast<FfmpegStream*>(format->opaque);
        if (!IsWebAddress(url) || self._onMainThread || (flags & AVIO_FLAG_WRITE)) {
            self._refused = true;
            return AVERROR(EPERM);
        }
        auto nested = std::make_unique<Nested>();
        nested->source = std::make_unique<HttpSource>(url, false);
        nested->io = MakeIo(*nested->source);
        *io = nested->io;
        std::lock_guard lock(self._mutex);
        self._nested.push_back(std::move(nested));
        return 0;
    }

    static int _closeNested(AVFormatContext* format, AVIOContext* io) {
        auto& self = *static_cast<FfmpegStream*>(format->opaque);
        std::unique_ptr<Nested> closing;
        {
            std::lock_guard lock(self._mutex);
            auto found = std::ranges::find(self._nested, io, [](auto& n) { return n->io; });
            if (found == self._nested.end()) return 0;
            closing = std::move(*found);
            self._nested.erase(found);
        }
        closing->source->Stop();
        FreeIo(closing->io);
        return 0;
    }

    // Clean-up.

    void _dropQueued() {
        for (auto& frame : _frames) _spare.push_back(std::move(frame.pixels));
        _frames.clear();
        _sound.clear();
        _soundBegin = 0;
        _refillFrames = _refillSound = true;
        _decodedToEnd = false;
        _decodedUpTo = -1;
    }

    void _stopSources() {
        if (_source) _source->Stop();
        std::lock_guard lock(_mutex);
        for (auto& nested : _nested) nested->source->Stop();
    }

    void _close() {
        avcodec_free_context(&_video);
        avcodec_free_context(&_sound_);
        swr_free(&_resampler);
        sws_freeContext(_scaler);
        if (_format_) avformat_close_input(&_format_);
        FreeIo(_io);
    }

    const std::string _address;
    const bool _onMainThread;
    std::unique_ptr<Source> _source;
    std::thread _thread;

    // Shared with the worker, under the lock.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    // Whether the worker fills up its frames and its sound, between the low marks and the full ones.
    bool _refillFrames = true;
    bool _refillSound = true;
    StreamError _error = StreamError::None;
    std::string _errorText;
    VideoFormat _format;
    bool _isFormatKnown = false;
    /// The oldest first.
    std::vector<DecodedFrame> _frames;
    std::vector<Bytes> _spare;
    std::vector<float> _sound;
    size_t _soundBegin = 0;
    double _wantedTime = 0;
    double _seekTo = 0;
    bool _hasSeek = true;  // a first seek to the start
    uint64_t _generation = 0;
    bool _decodedToEnd = false;
    double _dropBefore = 0;
    double _decodedUpTo = -1;
    double _soundFrom = 0;
    std::vector<std::unique_ptr<Nested>> _nested;

    // The worker's own.
    uint64_t _stepGeneration = 0;
    VideoFormat _pending;
    AVIOContext* _io = nullptr;
    AVFormatContext* _format_ = nullptr;
    AVCodecContext* _video = nullptr;
    AVCodecContext* _sound_ = nullptr;
    SwrContext* _resampler = nullptr;
    SwsContext* _scaler = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    int _videoStream = -1;
    int _soundStream = -1;
    double _timeBase = 1;
    int64_t _startPts = 0;
    int _brokenPackets = 0;
    bool _hasPictures = false;
    std::atomic<bool> _refused = false;
    std::vector<float> _converted;
};

}  // namespace

std::unique_ptr<IVideoStream> OpenFfmpegStream(std::string address, bool onMainThread) {
    return std::make_unique<FfmpegStream>(std::move(address), onMainThread);
}

}  // namespace atrium::video::detail

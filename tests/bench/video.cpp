// Playing 30 s of the demo's full-size video as the app does, through a note's player, against a bare loop that decodes
// the same file and converts each frame to the same pixels: the processor time of each, and what the playing allocates.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Speakers.h"
#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/net/Http.h"
#include "platform/scene/Node.h"
#include "platform/video/FramePlayer.h"
#include "tests/bench/support/Bench.h"
#include "tests/bench/support/Streaming.h"
#include "tests/stage/Process.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/media/video/VRVideoPlayback.h"
#include "tools/media/video/VRVideoPlaybackManager.h"

using namespace atrium;

namespace {

constexpr double kSeconds = 30;
constexpr double kFrameSeconds = 1.0 / 90;
constexpr const char* kAddress = "https://demo/Valley.mp4";

double ProcessSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

/// A bare loop over the same file: decodes it, its sound too, and converts each frame as the app's decoder does, with
/// the libraries' own single thread for each decoder, into the same bottom-up pixels. It goes on where it stopped, so
/// that each second of the app's play can be timed beside the same second of it.
class BareLoop {
public:
    explicit BareLoop(const Path& path) : _path(path) {}
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    ~BareLoop() {
        av_frame_free(&_frame);
        av_packet_free(&_packet);
        sws_freeContext(_scaler);
        swr_free(&_resampler);
        for (AVCodecContext*& decoder : _decoders) avcodec_free_context(&decoder);
        if (_format) avformat_close_input(&_format);
    }

    /// Up to the first frame at or after `seconds`, opening the file first; this thread's processor time for it, which
    /// is all that the loop spends.
    double DecodeUpTo(double seconds) {
        const double start = bench::ThreadSeconds();
        if (!_format) _open();
        bool done = false;
        while (!done && !_atEnd) {
            if (av_read_frame(_format, _packet) < 0) {
                _atEnd = true;
                break;
            }
            int which = _packet->stream_index == _streams[0] ? 0 : _packet->stream_index == _streams[1] ? 1 : -1;
            if (which >= 0 && avcodec_send_packet(_decoders[which], _packet) >= 0) {
                while (avcodec_receive_frame(_decoders[which], _frame) == 0) {
                    if (which == 0) {
                        if (double(_frame->best_effort_timestamp) * _timeBase >= seconds) done = true;
                        _convertPicture();
                    } else {
                        _convertSound();
                    }
                    av_frame_unref(_frame);
                }
            }
            av_packet_unref(_packet);
        }
        return bench::ThreadSeconds() - start;
    }

    int64_t Frames() const { return _frames; }

private:
    void _open() {
        Check(avformat_open_input(&_format, _path.c_str(), nullptr, nullptr), "opening");
        Check(avformat_find_stream_info(_format, nullptr), "reading the streams");
        _streams[0] = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        _streams[1] = av_find_best_stream(_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        for (int which = 0; which < 2; ++which) {
            Check(_streams[which], "finding the streams");
            AVCodecParameters* parameters = _format->streams[_streams[which]]->codecpar;
            const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
            _decoders[which] = avcodec_alloc_context3(codec);
            Check(avcodec_parameters_to_context(_decoders[which], parameters), "setting up");
            Check(avcodec_open2(_decoders[which], codec, nullptr), "opening a decoder");
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        Check(swr_alloc_set_opts2(&_resampler, &stereo, AV_SAMPLE_FMT_FLT, audio::kOutputRate, &_decoders[1]->ch_layout,
                                  _decoders[1]->sample_fmt, _decoders[1]->sample_rate, 0, nullptr),
              "resampling");
        Check(swr_init(_resampler), "resampling");
        _timeBase = av_q2d(_format->streams[_streams[0]]->time_base);
        _packet = av_packet_alloc();
        _frame = av_frame_alloc();
    }

    void _convertPicture() {
        int width = _decoders[0]->coded_width, height = _decoders[0]->coded_height;
        _pixels.resize(size_t(width) * size_t(height) * 4);
        _scaler =
            sws_getCachedContext(_scaler, _frame->width, _frame->height, AVPixelFormat(_frame->format), _frame->width,
                                 _frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        int stride = width * 4;
        uint8_t* planes[4] = {_pixels.data() + size_t(_frame->height - 1) * size_t(stride)};
        int strides[4] = {-stride};
        sws_scale(_scaler, _frame->data, _frame->linesize, 0, _frame->height, planes, strides);
        ++_frames;
    }

    void _convertSound() {
        int capacity = swr_get_out_samples(_resampler, _frame->nb_samples);
        _sound.resize(size_t(std::max(capacity, 0)) * 2);
        auto* out = reinterpret_cast<uint8_t*>(_sound.data());
        swr_convert(_resampler, &out, capacity, const_cast<const uint8_t**>(_frame->extended_data), _frame->nb_samples);
    }

    static void Check(int result, const char* what) {
        if (result < 0) throw std::runtime_error(std::string("The bare loop failed at ") + what);
    }

    Path _path;
    AVFormatContext* _format = nullptr;
    int _streams[2] = {-1, -1};
    AVCodecContext* _decoders[2] = {};
    SwrContext* _resampler = nullptr;
    SwsContext* _scaler = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    double _timeBase = 1;
    bool _atEnd = false;
    std::vector<uint8_t> _pixels;
    std::vector<float> _sound;
    int64_t _frames = 0;
};

/// One play of the app beside one run of the bare loop, a second of the video at a time.
struct Turns {
    /// The processor time of each second: of the whole process while the app plays it, and of the bare loop.
    std::vector<double> app, bare;
    int64_t appFrames = 0, bareFrames = 0;
    double allocationsPerFrame = 0;
};

/// Through a note's player, set up as the app sets one: the picture on a quad, the sound from the note's own source,
/// on a clock that keeps to the wall's, a frame each 90th of a second. After each second of the video the app stands
/// still while the bare loop decodes the same second; the process's time until the app's next second, less the bare
/// loop's own, is the app's: what its decoder does meanwhile counts for it. The main thread's time in the harness's
/// own waits, which keep the frames to the wall's clock, is no part of playing and does not count either.
Turns PlayInTurns(const std::string& file, const Path& path) {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    Provide<net::IHttp>(std::make_shared<bench::OneFile>(file, false));
    Provide<audio::ISpeakers>(std::make_shared<bench::Sink>());

    scene::Node::Create("Room").Add<media::VRVideoPlaybackManager>();
    scene::Node& note = scene::Node::Create("Note");
    graphics::MeshRenderer& quad = graphics::theme::AddPicture(note, "Quad", {1, 1}, graphics::Texture::Black());
    quad.SetEnabled(false);
    auto& speaker = note.Add<audio::AudioSource>();
    auto& player = note.Add<video::FramePlayer>([&](video::FramePlayer& player) {
        player.targetRenderer = quad;
        player.audioOutput = speaker;
    });
    auto& kept = note.AddChild("Kept off").Add<audio::AudioSource>();
    auto& playback = note.Add<media::VRVideoPlayback>([&](media::VRVideoPlayback& playback) {
        playback.videoPlayer = player;
        playback.audioSource = kept;
    });
    app.Step();

    Turns round;
    // Made beforehand, as what the bench keeps must not count as the app's allocations.
    round.app.reserve(size_t(kSeconds) + 1);
    round.bare.reserve(size_t(kSeconds) + 1);
    BareLoop bare(path);
    int64_t allocatedBefore = -1, counted = 0, bareAllocations = 0, shown = -1;
    bool heard = false;
    double waitedSeconds = 0;
    const auto waitFor = [&](const auto& wait) {
        const double before = bench::ThreadSeconds();
        wait();
        waitedSeconds += bench::ThreadSeconds() - before;
    };
    double start = ProcessSeconds();
    playback.SetVideoUrl(kAddress);
    playback.AttemptPlay();
    auto due = std::chrono::steady_clock::now();
    for (int64_t frame = 0, second = 1;
         player.Time() < kSeconds - 0.01 && frame < int64_t(2 * kSeconds / kFrameSeconds); ++frame) {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        waitFor([&] { std::this_thread::sleep_until(due); });
        clock->Advance(kFrameSeconds);
        // After the first second, on every thread: the decoder's worker allocates between the frames.
        if (player.Time() >= 1) {
            if (allocatedBefore < 0) allocatedBefore = bench::AllocationsOnAllThreads();
            ++counted;
            heard = heard || speaker.IsPlaying();
        }
        app.Step();
        if (player.Frame() != shown) {
            shown = player.Frame();
            ++round.appFrames;
        }
        if (player.Time() >= double(second) || player.Time() >= kSeconds - 0.01) {
            // The app's decoder fills its frames meanwhile, and then waits: it does not share a core with the loop.
            waitFor([] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
            double bareSeconds = 0;
            const auto decode = [&] { bareSeconds = bare.DecodeUpTo(std::min<double>(second, kSeconds)); };
            // By reference, which the function holds without allocating.
            const int64_t allocations = bench::CountAllocations(std::ref(decode));
            if (allocatedBefore >= 0) bareAllocations += allocations;
            const double now = ProcessSeconds();
            round.app.push_back(now - start - bareSeconds - std::exchange(waitedSeconds, 0));
            round.bare.push_back(bareSeconds);
            start = now;
            ++second;
            // The app's clock stood still meanwhile, as a paused frame loop's does.
            due = std::chrono::steady_clock::now();
        }
    }
    round.bareFrames = bare.Frames();
    round.allocationsPerFrame =
        counted ? double(bench::AllocationsOnAllThreads() - allocatedBefore - bareAllocations) / double(counted) : -1;
    if (!player.IsPrepared()) throw std::runtime_error("The video did not play");
    if (quad.SharedMaterial()->MainTexture() != player.FrameTexture() || !quad.IsEnabled())
        throw std::runtime_error("The note did not show the video");
    if (!heard) throw std::runtime_error("The note's sound did not play");
    return round;
}

}  // namespace

int main() {
    const Path path = test::BuiltProgram("../demo-site") / "storage/GlobalResources/Tools/videos/Valley.mp4";
    const std::optional<Bytes> file = ReadFile(path);
    if (!file) throw std::runtime_error("The demo site has no " + path.string());

    // A busy spell of the machine only ever adds time, and falls on a second of the app and the same second of the
    // bare loop alike, as they run one after the other. Of each second, the lowest of the rounds counts for each. A
    // round in which the app skipped frames, as a starved decoder does to keep time, did less work: it does not count.
    constexpr int kRounds = 4;
    std::vector<double> app, bare;
    double allocations = 0;
    int counted = 0;
    for (int round = 0; round < kRounds; ++round) {
        Turns played = PlayInTurns(std::string(AsText(*file)), path);
        allocations = std::max(allocations, played.allocationsPerFrame);
        if (played.appFrames + 2 < played.bareFrames) {
            fmt::print(stderr, "A round in which the app showed {} frames of {} does not count\n", played.appFrames,
                       played.bareFrames);
            continue;
        }
        if (played.app.size() != played.bare.size()) throw std::runtime_error("The rounds took their seconds apart");
        app.resize(played.app.size(), std::numeric_limits<double>::infinity());
        bare.resize(played.bare.size(), std::numeric_limits<double>::infinity());
        for (size_t second = 0; second < played.app.size(); ++second) {
            app[second] = std::min(app[second], played.app[second]);
            bare[second] = std::min(bare[second], played.bare[second]);
        }
        ++counted;
    }
    if (counted == 0) throw std::runtime_error("In every round the app skipped frames");
    double appSum = 0, bareSum = 0;
    for (size_t second = 0; second < app.size(); ++second) {
        appSum += app[second];
        bareSum += bare[second];
    }
    bench::Report("video.decode_ratio", appSum / bareSum, "x");
    bench::Report("video.idle_allocations", allocations, "per_frame");
}

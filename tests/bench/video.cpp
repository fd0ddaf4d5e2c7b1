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
#include <stdexcept>
#include <thread>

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
#include "tests/network/HarnessWork.h"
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

/// A server of one file, in pieces as they are asked for.
class OneFile final : public net::IHttp {
public:
    explicit OneFile(std::string file) : _file(std::move(file)) {}

    Task<net::Response> Send(net::Request request) override {
        net::Response response;
        {
            test::HarnessWork harness;
            size_t first = 0, last = 0;
            if (std::sscanf(request.headers.Get("Range").c_str(), "bytes=%zu-%zu", &first, &last) != 2 ||
                first >= _file.size()) {
                response.status = 416;
            } else {
                last = std::min(last, _file.size() - 1);
                response = {.status = 206, .body = _file.substr(first, last - first + 1)};
                response.headers.Set("Content-Range", fmt::format("bytes {}-{}/{}", first, last, _file.size()));
            }
        }
        co_return response;
    }

private:
    std::string _file;
};

/// Speakers that mix into the same buffer, a hundredth of a second at a time.
class Sink final : public audio::ISpeakers {
public:
    void Connect(Mix mix) override { _mix = std::move(mix); }
    void Advance(double seconds) override {
        _owed += seconds * audio::kOutputRate;
        for (; _owed >= kChunk && _mix; _owed -= kChunk) _mix(_buffer);
    }

private:
    static constexpr int kChunk = 480;
    Mix _mix;
    std::vector<float> _buffer = std::vector<float>(kChunk * 2);
    double _owed = 0;
};

struct Played {
    double seconds = 0;
    int64_t frames = 0;
    double allocationsPerFrame = 0;
};

/// Through a note's player, set up as the app sets one: the picture on a quad, the sound from the note's own source,
/// on a clock that keeps to the wall's, a frame each 90th of a second.
Played PlayInTheApp(const std::string& file) {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    Provide<net::IHttp>(std::make_shared<OneFile>(file));
    Provide<audio::ISpeakers>(std::make_shared<Sink>());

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

    Played played;
    const double start = ProcessSeconds();
    playback.SetVideoUrl(kAddress);
    playback.AttemptPlay();
    auto due = std::chrono::steady_clock::now();
    int64_t allocatedBefore = -1, counted = 0, shown = -1;
    bool heard = false;
    for (int64_t frame = 0; player.Time() < kSeconds - 0.01 && frame < int64_t(2 * kSeconds / kFrameSeconds); ++frame) {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(due);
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
            ++played.frames;
        }
    }
    played.seconds = ProcessSeconds() - start;
    played.allocationsPerFrame =
        counted ? double(bench::AllocationsOnAllThreads() - allocatedBefore) / double(counted) : -1;
    if (!player.IsPrepared()) throw std::runtime_error("The video did not play");
    if (quad.SharedMaterial()->MainTexture() != player.FrameTexture() || !quad.IsEnabled())
        throw std::runtime_error("The note did not show the video");
    if (!heard) throw std::runtime_error("The note's sound did not play");
    return played;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string("The bare loop failed at ") + what);
}

/// Decodes the file's first 30 s, its sound too, and converts each frame as the app's decoder does: from the file, with
/// the libraries' own single thread for each decoder, into the same bottom-up pixels.
double DecodeBare(const Path& path, int64_t& frames) {
    const double start = ProcessSeconds();
    AVFormatContext* format = nullptr;
    Check(avformat_open_input(&format, path.c_str(), nullptr, nullptr), "opening");
    Check(avformat_find_stream_info(format, nullptr), "reading the streams");
    int streams[2] = {av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
                      av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
    AVCodecContext* decoders[2] = {};
    for (int which = 0; which < 2; ++which) {
        Check(streams[which], "finding the streams");
        AVCodecParameters* parameters = format->streams[streams[which]]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        decoders[which] = avcodec_alloc_context3(codec);
        Check(avcodec_parameters_to_context(decoders[which], parameters), "setting up");
        Check(avcodec_open2(decoders[which], codec, nullptr), "opening a decoder");
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* resampler = nullptr;
    Check(swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, audio::kOutputRate, &decoders[1]->ch_layout,
                              decoders[1]->sample_fmt, decoders[1]->sample_rate, 0, nullptr),
          "resampling");
    Check(swr_init(resampler), "resampling");
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> pixels;
    std::vector<float> sound;
    const double timeBase = av_q2d(format->streams[streams[0]]->time_base);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool done = false;
    while (!done && av_read_frame(format, packet) >= 0) {
        int which = packet->stream_index == streams[0] ? 0 : packet->stream_index == streams[1] ? 1 : -1;
        if (which >= 0 && avcodec_send_packet(decoders[which], packet) >= 0) {
            while (avcodec_receive_frame(decoders[which], frame) == 0) {
                if (which == 0) {
                    if (double(frame->best_effort_timestamp) * timeBase >= kSeconds) done = true;
                    int width = decoders[0]->coded_width, height = decoders[0]->coded_height;
                    pixels.resize(size_t(width) * size_t(height) * 4);
                    scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                                  frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                                  nullptr, nullptr);
                    int stride = width * 4;
                    uint8_t* planes[4] = {pixels.data() + size_t(frame->height - 1) * size_t(stride)};
                    int strides[4] = {-stride};
                    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                    ++frames;
                } else {
                    int capacity = swr_get_out_samples(resampler, frame->nb_samples);
                    sound.resize(size_t(std::max(capacity, 0)) * 2);
                    auto* out = reinterpret_cast<uint8_t*>(sound.data());
                    swr_convert(resampler, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                frame->nb_samples);
                }
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    swr_free(&resampler);
    for (AVCodecContext*& decoder : decoders) avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return ProcessSeconds() - start;
}

}  // namespace

int main() {
    const Path path = test::BuiltProgram("../demo-site") / "storage/GlobalResources/Tools/videos/Valley.mp4";
    const std::optional<Bytes> file = ReadFile(path);
    if (!file) throw std::runtime_error("The demo site has no " + path.string());

    // In turn, so that a busy spell of the machine falls on both alike: the bare loop before and after each play, as
    // it takes a fifteenth of the time. The medians count, and the most that any play allocated.
    constexpr int kPlays = 3;
    std::vector<double> bare, played;
    double allocations = 0;
    for (int round = 0; round <= kPlays; ++round) {
        int64_t frames = 0;
        bare.push_back(DecodeBare(path, frames));
        if (round == kPlays) break;
        Played app = PlayInTheApp(std::string(AsText(*file)));
        played.push_back(app.seconds);
        allocations = std::max(allocations, app.allocationsPerFrame);
        if (app.frames + 2 < frames) {
            throw std::runtime_error(fmt::format("The app showed {} frames of {}", app.frames, frames));
        }
    }
    bench::Report("video.decode_ratio", Median(played) / Median(bare), "x");
    bench::Report("video.idle_allocations", allocations, "per_frame");
}

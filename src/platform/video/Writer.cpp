/*
 * Turns a recipe's painted RGBA pictures and float sound into an MP4, in one blocking call.
 * WriteVideo opens the encoders, then the file, and writes the header; for each frame it paints,
 * converts to YUV, encodes, and then lets the sound catch up. Output owns the FFmpeg objects, and
 * its Encode moves packets from either encoder into the one container. At the end both encoders
 * are flushed before the trailer, and failures of checked calls surface as exceptions through
 * Check.
 */
#include "platform/video/Writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fmt/core.h>

#include <stdexcept>
#include <vector>

namespace atrium::video {

namespace {

constexpr int kSoundRate = 48000;

// FFmpeg reports errors as negative numbers, so zero and positive results pass.
void Check(int result, const char* what) {
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(fmt::format("Cannot write the video: {} ({})", what, text));
}

/// The file and its encoders, freed however the writing ends.
struct Output {
    AVFormatContext* file = nullptr;
    AVCodecContext* picture = nullptr;
    AVCodecContext* sound = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* chunk = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();

    ~Output() {
        // These functions accept null, so an Output abandoned halfway is released in the same way.
        av_packet_free(&packet);
        av_frame_free(&chunk);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&picture);
        avcodec_free_context(&sound);
        // Closed before the context that holds `pb` is freed.
        if (file && !(file->oformat->flags & AVFMT_NOFILE)) avio_closep(&file->pb);
        avformat_free_context(file);
    }

    // Streams are numbered in the order of these calls: the picture must be opened first to be
    // stream 0, the sound second to be 1, as the calls of Encode assume.
    AVCodecContext* Open(AVCodecID id, const char* name, void (*setUp)(AVCodecContext&, const VideoRecipe&),
                         const VideoRecipe& recipe) {
        const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : nullptr;
        if (!codec) codec = avcodec_find_encoder(id);
        if (!codec) throw std::runtime_error("Cannot write the video: no encoder");
        AVStream* stream = avformat_new_stream(file, nullptr);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        setUp(*context, recipe);
        // MP4 keeps the codec's parameters in its header, so the encoder must be told before it is
        // opened.
        if (file->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(context, codec, nullptr), "opening the encoder");
        Check(avcodec_parameters_from_context(stream->codecpar, context), "describing the stream");
        // Only a wish: writing the header may change the stream's time base, which is why Encode
        // rescales each packet.
        stream->time_base = context->time_base;
        return context;
    }

    /// Sends a frame, or the end with null, and writes what comes out.
    void Encode(AVCodecContext* encoder, int streamIndex, AVFrame* input) {
        Check(avcodec_send_frame(encoder, input), "encoding");
        // Ends when the encoder asks for more input, or after a null frame when it is empty.
        while (avcodec_receive_packet(encoder, packet) == 0) {
            // A picture lasts a frame, the last one too, so that the file is as long as its frames.
            if (encoder->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration <= 0) packet->duration = 1;
            // With a stream base of 1/15360, frame 1 at 30 frames a second becomes 512. The
            // duration is rescaled too, so it has to be set before.
            av_packet_rescale_ts(packet, encoder->time_base, file->streams[streamIndex]->time_base);
            packet->stream_index = streamIndex;
            // This takes over the packet's data and leaves it blank, ready for the next round.
            Check(av_interleaved_write_frame(file, packet), "writing");
        }
    }
};

void SetUpPicture(AVCodecContext& context, const VideoRecipe& recipe) {
    context.width = recipe.width;
    context.height = recipe.height;
    context.time_base = {1, recipe.frameRate};
    context.framerate = {recipe.frameRate, 1};
    context.gop_size = recipe.frameRate;
    context.max_b_frames = 0;
    // Each colour sample covers two by two pixels, hence the even sides that WriteVideo demands.
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    // The result is ignored, so an encoder without this option still opens.
    av_opt_set(context.priv_data, "preset", "veryfast", 0);
}

void SetUpSound(AVCodecContext& context, const VideoRecipe&) {
    context.sample_rate = kSoundRate;
    // Planar: each channel has its own plane, so WriteVideo splits the interleaved samples.
    context.sample_fmt = AV_SAMPLE_FMT_FLTP;
    context.bit_rate = 96000;
    context.time_base = {1, kSoundRate};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&context.ch_layout, &stereo);
}

}  // namespace

void WriteVideo(const Path& path, const VideoRecipe& recipe) {
    if (recipe.width < 16 || recipe.height < 16 || recipe.width % 2 || recipe.height % 2 || recipe.frameRate < 1) {
        throw std::invalid_argument("A video's sides are even and at least 16");
    }
    // This setting holds for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    Output out;
    Check(avformat_alloc_output_context2(&out.file, nullptr, "mp4", path.c_str()), "choosing the container");
    out.picture = out.Open(AV_CODEC_ID_H264, "libx264", &SetUpPicture, recipe);
    if (recipe.withSound) out.sound = out.Open(AV_CODEC_ID_AAC, nullptr, &SetUpSound, recipe);
    // Opened after the encoders, so that a missing one throws before the file at this path is
    // touched.
    Check(avio_open(&out.file->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the file");
    // The index goes first, so that a player can start before the whole file has come.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    int written = avformat_write_header(out.file, &options);
    // Freed before the check, which may throw.
    av_dict_free(&options);
    Check(written, "writing the header");

    out.frame = av_frame_alloc();
    out.scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGBA, recipe.width, recipe.height,
                                AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgba(size_t(recipe.width) * recipe.height * 4);
    // Rounded to the nearest frame: 0.33 seconds at 30 a second is 9.9, so 10 frames.
    auto frames = int64_t(recipe.seconds * recipe.frameRate + 0.5);
    int64_t soundDone = 0;
    std::vector<float> stereo;
    AVFrame* chunk = out.chunk;
    for (int64_t index = 0; index < frames; ++index) {
        // Each frame starts opaque white, with nothing left of the one before.
        std::fill(rgba.begin(), rgba.end(), uint8_t(255));
        if (recipe.paint) recipe.paint(index, rgba);
        // One frame's memory serves them all, unless the encoder still holds on to it.
        if (!out.frame->buf[0]) {
            out.frame->format = AV_PIX_FMT_YUV420P;
            out.frame->width = recipe.width;
            out.frame->height = recipe.height;
            Check(av_frame_get_buffer(out.frame, 0), "making a frame");
        }
        // If the encoder still refers to the last picture, this gives the frame a buffer of its
        // own, so that the conversion does not overwrite it.
        Check(av_frame_make_writable(out.frame), "making a frame");
        const uint8_t* planes[1] = {rgba.data()};
        int strides[1] = {recipe.width * 4};
        sws_scale(out.scaler, planes, strides, 0, recipe.height, out.frame->data, out.frame->linesize);
        out.frame->pts = index;
        out.Encode(out.picture, 0, out.frame);

        // The sound keeps up with the picture, a codec's frame at a time.
        int64_t soundDue = (index + 1) * kSoundRate / recipe.frameRate;
        // At 30 frames a second and 1024 samples a chunk, frame 0 is due 1600 samples and gets two
        // chunks (2048); frame 1 is due 3200 and gets two more (4096); frame 2 is due 4800 and
        // needs one (5120). The sound may so run past the picture by less than a chunk.
        while (out.sound && soundDone < soundDue) {
            int size = out.sound->frame_size > 0 ? out.sound->frame_size : 1024;
            stereo.assign(size_t(size) * 2, 0.f);
            if (recipe.sound) recipe.sound(soundDone, stereo);
            // Unreferencing also resets the format, rate and layout, so they are set again for
            // every chunk.
            av_frame_unref(chunk);
            chunk->format = AV_SAMPLE_FMT_FLTP;
            chunk->sample_rate = kSoundRate;
            chunk->nb_samples = size;
            av_channel_layout_copy(&chunk->ch_layout, &out.sound->ch_layout);
            Check(av_frame_get_buffer(chunk, 0), "making sound");
            for (int i = 0; i < size; ++i) {
                reinterpret_cast<float*>(chunk->data[0])[i] = stereo[size_t(i) * 2];
                reinterpret_cast<float*>(chunk->data[1])[i] = stereo[size_t(i) * 2 + 1];
            }
            // Counted in samples, as the encoder's time base is one over the rate.
            chunk->pts = soundDone;
            out.Encode(out.sound, 1, chunk);
            soundDone += size;
        }
    }
    // Encoders may hold frames back; the null frame brings them out, which must happen before the
    // trailer.
    out.Encode(out.picture, 0, nullptr);
    if (out.sound) out.Encode(out.sound, 1, nullptr);
    Check(av_write_trailer(out.file), "finishing the file");
}

}  // namespace atrium::video

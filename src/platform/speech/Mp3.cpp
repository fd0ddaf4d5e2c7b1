/*
 * Encodes mono 16-bit samples to MP3 in memory with libavcodec. Samples are cut into frames of the
 * encoder's size, and each frame sent is followed by a drain that appends the finished packets to
 * the result. A null frame then flushes the encoder before the last drain.
 */
#include "platform/speech/Mp3.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <stdexcept>
#include <string>

namespace atrium::speech {

namespace {

// FFmpeg's free functions take the pointer's address and null it, so this deleter passes its own
// copy.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// One frame may yield no packet yet, as the encoder buffers, so the loop runs until it has none
// ready.
void Drain(AVCodecContext* context, AVPacket* packet, Bytes& file) {
    while (avcodec_receive_packet(context, packet) == 0) {
        file.insert(file.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
}

}  // namespace

Bytes EncodeMp3(std::span<const int16_t> samples, int rate, int kbps) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!codec) throw std::runtime_error("There is no MP3 encoder");
    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
    context->sample_rate = rate;
    context->bit_rate = int64_t(kbps) * 1000;
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&context->ch_layout, 1);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        throw std::runtime_error("The MP3 encoder refuses " + std::to_string(rate) + " Hz at " + std::to_string(kbps) +
                                 " kbit/s");
    }
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // The encoder sets its frame size on opening, so this can't be read earlier.
    const int frameSize = context->frame_size > 0 ? context->frame_size : 1152;
    Bytes file;
    // With 3000 samples and frames of 1152, `at` is 0, 1152 and 2304, and the last `count` is 696.
    for (size_t at = 0; at < samples.size(); at += size_t(frameSize)) {
        const int count = int(std::min(samples.size() - at, size_t(frameSize)));
        // Also clears the fields, so each round sets them again.
        av_frame_unref(frame.get());
        // The last frame is filled up with silence, as the encoder takes whole frames.
        frame->nb_samples = frameSize;
        frame->format = context->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::runtime_error("No memory for an MP3 frame");
        auto* into = reinterpret_cast<int16_t*>(frame->data[0]);
        std::fill_n(into, frameSize, int16_t(0));
        std::copy_n(samples.data() + at, count, into);
        if (avcodec_send_frame(context.get(), frame.get()) < 0) throw std::runtime_error("The MP3 encoder failed");
        Drain(context.get(), packet.get(), file);
    }
    // Without this flush, packets the encoder still holds back would be missing from the end.
    avcodec_send_frame(context.get(), nullptr);
    Drain(context.get(), packet.get(), file);
    return file;
}

}  // namespace atrium::speech

/*
 * Encodes a clip into an Ogg Vorbis file in memory. Samples go into the encoder piece by piece and
 * come out as packets, which the stream gathers into pages; the bytes of finished pages are
 * appended to the result. The three header packets must be written before any sound.
 */
#include <vorbis/vorbisenc.h>

#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace atrium::audio {

Bytes AudioClip::ToOggVorbis(float quality) const {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state encoder;
    vorbis_block block;
    ogg_stream_state stream;
    vorbis_info_init(&info);
    // When this fails, only `info` has been set up, so only `info` is cleared before the throw.
    if (vorbis_encode_init_vbr(&info, _channels, _rate, std::clamp(quality, 0.f, 1.f)) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Ogg Vorbis cannot hold sound of this rate");
    }
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&encoder, &info);
    vorbis_block_init(&encoder, &block);
    // The serial number tells apart the streams within one file, and this file has just one.
    ogg_stream_init(&stream, 1);

    Bytes file;
    const auto write = [&](ogg_packet& packet, bool flush) {
        ogg_stream_packetin(&stream, &packet);
        // Without `flush` a page comes out only once enough has gathered; with it, whatever is
        // waiting goes out.
        for (ogg_page page; flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page);) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet headers[3];
    vorbis_analysis_headerout(&encoder, &comment, &headers[0], &headers[1], &headers[2]);
    // Flushing lets the sound begin on a page of its own, as the format demands.
    for (ogg_packet& header : headers) write(header, true);

    const auto encode = [&] {
        while (vorbis_analysis_blockout(&encoder, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            // The last packet is marked as the end of the stream, which flushes the final, partly
            // filled page.
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&encoder, &packet) == 1;) write(packet, packet.e_o_s);
        }
    };
    // In pieces, each followed by what the encoder made of it; a piece of none ends the stream.
    constexpr size_t kPiece = 4096;
    const size_t frames = FrameCount();
    for (size_t at = 0; at < frames; at += kPiece) {
        const size_t count = std::min(kPiece, frames - at);
        float** planes = vorbis_analysis_buffer(&encoder, int(count));
        // The clip is interleaved, while the encoder takes one plane per channel: in stereo, frame
        // 3 on the right is sample 3 * 2 + 1 = 7.
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < _channels; ++c) planes[c][i] = _samples[(at + i) * size_t(_channels) + size_t(c)];
        vorbis_analysis_wrote(&encoder, int(count));
        encode();
    }
    vorbis_analysis_wrote(&encoder, 0);
    encode();

    // Taken down in reverse order, since the block refers to the encoder and the encoder to
    // `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&encoder);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

}  // namespace atrium::audio

/*
 * Encodes a second of stereo in memory with libvorbis and checks that AudioClip::Decode gives back
 * its length and keeps left and right apart.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include "platform/audio/AudioClip.h"

namespace atrium::audio {
namespace {

/// A second of a tone on the left, and of silence on the right.
Bytes EncodeTone(int rate) {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state encoder;
    vorbis_block block;
    ogg_stream_state stream;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, rate, 0.8f);
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&encoder, &info);
    vorbis_block_init(&encoder, &block);
    ogg_stream_init(&stream, 1);

    Bytes file;
    auto write = [&](ogg_packet& packet) {
        ogg_stream_packetin(&stream, &packet);
        // Flushing closes the page after each packet. Ogg Vorbis needs this after the headers, as
        // audio must begin on a fresh page.
        for (ogg_page page; ogg_stream_flush(&stream, &page);) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet headers[3];
    vorbis_analysis_headerout(&encoder, &comment, &headers[0], &headers[1], &headers[2]);
    std::ranges::for_each(headers, write);

    float** planes = vorbis_analysis_buffer(&encoder, rate);
    for (int i = 0; i < rate; ++i) planes[0][i] = 0.5f * std::sin(float(i) / 10);
    std::fill_n(planes[1], rate, 0);
    vorbis_analysis_wrote(&encoder, rate);
    // Zero samples mark the end of the stream. Without this the encoder would hold back the tail,
    // and the length would fall short of 1.
    vorbis_analysis_wrote(&encoder, 0);
    // The body fills the packet, and only then does the loop's last clause write it.
    for (ogg_packet packet; vorbis_analysis_blockout(&encoder, &block) == 1; write(packet)) {
        vorbis_analysis(&block, &packet);
    }

    // The block refers to the encoder and the encoder to the info, so they are cleared in that
    // order.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&encoder);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

TEST(Audio, OggVorbisKeepsItsLengthAndItsSides) {
    auto clip = AudioClip::Decode("Tone", EncodeTone(44100));
    ASSERT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->Length(), 1);
    // Samples interleave, so frame 20000 is at 40000 and 40001. The margin allows for lossy
    // coding.
    for (int frame = 20000; frame < 20050; ++frame) {
        EXPECT_NEAR(clip->Samples()[2 * frame], 0.5f * std::sin(float(frame) / 10), 0.03f);
        EXPECT_NEAR(clip->Samples()[2 * frame + 1], 0, 0.03f);
    }
}

}  // namespace
}  // namespace atrium::audio

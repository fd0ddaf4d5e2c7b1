/*
 * Wraps an Opus encoder and decoder for mono voice, one codec state per object. Both carry history
 * from frame to frame, so a stream needs its own object and its frames in order. The decoder
 * appends to the caller's vector, and a lost frame goes through Conceal so that its time is still
 * filled.
 */
#include "platform/voip/VoiceCodec.h"

#include <opus/opus.h>

#include <stdexcept>

namespace atrium::voip {

namespace {
constexpr int kMaxPacket = 1276;
// Three twenty-fifths of a second, 120 ms: the most audio that one Opus packet can hold.
constexpr int kLongestFrame = kVoiceRate / 25 * 3;
}  // namespace

struct VoiceEncoder::State {
    OpusEncoder* encoder = nullptr;
    ~State() { opus_encoder_destroy(encoder); }
};

struct VoiceDecoder::State {
    OpusDecoder* decoder = nullptr;
    ~State() { opus_decoder_destroy(decoder); }
};

// When creation fails and this throws, _state is already built, so its destructor still runs, with
// a null encoder.
VoiceEncoder::VoiceEncoder(VoiceQuality quality) : _state(std::make_unique<State>()), _quality(quality) {
    int error = 0;
    _state->encoder = opus_encoder_create(kVoiceRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) throw std::runtime_error(opus_strerror(error));
    opus_encoder_ctl(_state->encoder, OPUS_SET_BITRATE(Bitrate()));
    opus_encoder_ctl(_state->encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Loss is expected on the way: each packet carries a rough copy of the one before.
    opus_encoder_ctl(_state->encoder, OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(_state->encoder, OPUS_SET_PACKET_LOSS_PERC(10));
}

// Defaulted here and not in the header, because unique_ptr needs the complete State to delete it.
VoiceEncoder::~VoiceEncoder() = default;

int VoiceEncoder::Bitrate() const {
    switch (_quality) {
        case VoiceQuality::Low: return 12000;
        case VoiceQuality::Medium: return 20000;
        case VoiceQuality::High: return 32000;
    }
    return 20000;
}

Bytes VoiceEncoder::Encode(std::span<const float> frame) {
    const int samples = int(frame.size());
    if (samples != kVoiceRate / 100 && samples != kVoiceRate / 50 && samples != kVoiceRate / 25) return {};
    Bytes packet(kMaxPacket);
    const int size = opus_encode_float(_state->encoder, frame.data(), samples, packet.data(), kMaxPacket);
    if (size <= 0) return {};
    packet.resize(size_t(size));
    return packet;
}

VoiceDecoder::VoiceDecoder() : _state(std::make_unique<State>()) {
    int error = 0;
    _state->decoder = opus_decoder_create(kVoiceRate, 1, &error);
    if (error != OPUS_OK) throw std::runtime_error(opus_strerror(error));
}

VoiceDecoder::~VoiceDecoder() = default;

int VoiceDecoder::SamplesIn(ByteView packet) {
    if (packet.empty()) return 0;
    // Opus reads the length from the packet's header and answers with a negative error for a
    // malformed one, which becomes 0 below.
    const int samples = opus_packet_get_nb_samples(packet.data(), opus_int32(packet.size()), kVoiceRate);
    return samples > 0 && samples <= kLongestFrame ? samples : 0;
}

bool VoiceDecoder::Decode(ByteView packet, std::vector<float>& out) {
    const int samples = SamplesIn(packet);
    if (samples == 0) return false;
    const size_t start = out.size();
    out.resize(start + size_t(samples));
    const int decoded =
        opus_decode_float(_state->decoder, packet.data(), opus_int32(packet.size()), out.data() + start, samples, 0);
    if (decoded <= 0) {
        // Takes back the room reserved above, so a failed packet leaves the caller's samples as
        // they were.
        out.resize(start);
        return false;
    }
    out.resize(start + size_t(decoded));
    return true;
}

// Tries up to three sources: the next packet's redundancy, the decoder's own extrapolation, then
// zeros. Whichever works, out grows by exactly the given samples, which keeps playback in time.
void VoiceDecoder::Conceal(int samples, std::vector<float>& out, ByteView next) {
    const size_t start = out.size();
    out.resize(start + size_t(samples));
    int decoded = 0;
    // The final 1 asks Opus for the copy of the previous frame inside next; next itself must still
    // be decoded normally afterwards.
    if (!next.empty() && SamplesIn(next) > 0)
        decoded =
            opus_decode_float(_state->decoder, next.data(), opus_int32(next.size()), out.data() + start, samples, 1);
    if (decoded <= 0) decoded = opus_decode_float(_state->decoder, nullptr, 0, out.data() + start, samples, 0);
    if (decoded <= 0) std::fill(out.begin() + std::ptrdiff_t(start), out.end(), 0.f);
}

}  // namespace atrium::voip

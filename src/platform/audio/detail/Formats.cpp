/*
 * Converts between sound files in memory and interleaved float samples. For WAV it finds chunks by
 * their id and puts numbers together byte by byte, so the machine's byte order does not matter.
 * For Vorbis it lets the library pull bytes through a callback that moves a view forward. Encoding
 * writes 16-bit WAV.
 */
#include "platform/audio/detail/Formats.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstring>

namespace atrium::audio::detail {
namespace {

constexpr uint32_t kWavInteger = 1, kWavFloat = 3, kWavExtensible = 0xFFFE;
/// About 23 minutes of stereo: a small compressed file must not fill the memory.
constexpr size_t kMaxSamples = size_t(1) << 27;

// The lowest byte comes first: 0x80, 0xBB gives 0xBB80 = 48000. The result has room for four bytes
// at most.
uint32_t ReadNumber(ByteView bytes, size_t place, size_t size) {
    if (place + size > bytes.size()) throw std::runtime_error("The WAV file is cut short");
    uint32_t number = 0;
    for (size_t i = 0; i < size; ++i) number |= uint32_t(bytes[place + i]) << 8 * i;
    return number;
}

/// A chunk that claims more than the file holds gives what there is, since recorders leave its size open.
ByteView FindChunk(ByteView file, std::string_view id) {
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE". Each begins with 8 bytes of
    // its own, for id and size.
    for (size_t place = 12; place + 8 <= file.size();) {
        size_t size = ReadNumber(file, place + 4, 4);
        if (AsText(file.subspan(place, 4)) == id)
            return file.subspan(place + 8, std::min(size, file.size() - place - 8));
        // Chunks are padded to an even length: after one of 5 bytes at place 12, the next is at 12
        // + 8 + 5 + 1 = 26.
        place += 8 + size + size % 2;
    }
    throw std::runtime_error("The WAV file lacks its \"" + std::string(id) + "\" chunk");
}

// Works like `fread`: it counts in whole items, moves the source on past them, and returns 0 at
// the end.
size_t ReadFromMemory(void* target, size_t size, size_t count, void* source) {
    ByteView& rest = *static_cast<ByteView*>(source);
    count = std::min(count, rest.size() / size);
    std::memcpy(target, rest.data(), count * size);
    rest = rest.subspan(count * size);
    return count;
}

}  // namespace

Decoded DecodeWav(ByteView file) {
    if (file.size() < 12 || !AsText(file).starts_with("RIFF") || AsText(file.subspan(8, 4)) != "WAVE") {
        throw std::runtime_error("The file is neither WAV nor Ogg Vorbis");
    }
    ByteView format = FindChunk(file, "fmt "), data = FindChunk(file, "data");
    uint32_t encoding = ReadNumber(format, 0, 2), bits = ReadNumber(format, 14, 2);
    // The extensible format puts the true encoding into the first two bytes of its longer
    // identifier, at place 24.
    if (encoding == kWavExtensible) encoding = ReadNumber(format, 24, 2);
    // With 0 bits the unsigned subtraction wraps to a huge number, so that 0 is refused along with
    // widths over 32. The division by `size` and the shift below depend on this.
    bool isKnown = encoding == kWavFloat ? bits == 32 : encoding == kWavInteger && bits % 8 == 0 && bits - 1 < 32;
    if (!isKnown) throw std::runtime_error("The WAV file's encoding is not supported");

    Decoded sound{{}, int(ReadNumber(format, 4, 4)), int(ReadNumber(format, 2, 2))};
    size_t size = bits / 8;
    sound.samples.resize(data.size() / size);
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        // Shifting an integer to the top of 32 bits puts its sign bit in place whatever its width:
        // 16-bit 0xC000 becomes 0xC0000000, which is -2^30, and divided by 2^31 gives -0.5.
        uint32_t raw = ReadNumber(data, i * size, size);
        if (bits == 8) raw ^= 0x80;  // only bytes are unsigned
        sound.samples[i] =
            encoding == kWavFloat ? std::bit_cast<float>(raw) : float(int32_t(raw << (32 - bits))) / 0x1p31f;
    }
    return sound;
}

Decoded DecodeVorbis(ByteView file) {
    OggVorbis_File vorbis;
    // With no function for seeking, the library reads the sound as a stream, once from front to
    // back.
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, {ReadFromMemory}) != 0) {
        throw std::runtime_error("The Ogg file holds no Vorbis sound");
    }
    // Clears the decoder on the throws below too. It is set up only now because a failed open
    // leaves nothing to clear.
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> closer(&vorbis, ov_clear);
    Decoded sound{{}, int(ov_info(&vorbis, -1)->rate), ov_info(&vorbis, -1)->channels};
    float** planes = nullptr;
    while (long frames = ov_read_float(&vorbis, &planes, 4096, nullptr)) {
        // A negative count reports an error in the data. A later part of the file may also have
        // another channel count, which would upset the interleaving.
        if (frames < 0 || ov_info(&vorbis, -1)->channels != sound.channels) {
            throw std::runtime_error("The Ogg file is damaged");
        }
        if (sound.samples.size() > kMaxSamples) throw std::runtime_error("The sound is too long");
        for (long frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < sound.channels; ++channel) sound.samples.push_back(planes[channel][frame]);
        }
    }
    return sound;
}

Bytes EncodeWav(std::span<const float> samples, int rate, int channels) {
    Bytes file;
    auto text = [&](std::string_view id) { file.insert(file.end(), id.begin(), id.end()); };
    auto number = [&](size_t value, int size) {
        for (int i = 0; i < size; ++i) file.push_back(uint8_t(value >> 8 * i));
    };
    text("RIFF");
    // The size leaves out the first 8 bytes of the 44-byte header: 100 samples give 36 + 200 =
    // 236.
    number(36 + samples.size() * 2, 4);
    text("WAVEfmt ");
    number(16, 4);
    number(kWavInteger, 2);
    number(channels, 2);
    number(rate, 4);
    number(size_t(rate) * channels * 2, 4);
    number(size_t(channels) * 2, 2);
    number(16, 2);
    text("data");
    number(samples.size() * 2, 4);
    // Only the low 16 bits are written, which are the two's complement of a negative value: -1
    // becomes -32767, stored as 0x8001.
    for (float sample : samples) number(size_t(std::lround(sample * 32767)), 2);
    return file;
}

}  // namespace atrium::audio::detail

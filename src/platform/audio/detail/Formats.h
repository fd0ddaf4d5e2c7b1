#pragma once

#include "platform/base/Bytes.h"

// Sound files. The decoders throw `std::runtime_error`.
namespace atrium::audio::detail {

struct Decoded {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
};

Decoded DecodeWav(ByteView file);
Decoded DecodeVorbis(ByteView file);
Bytes EncodeWav(std::span<const float> samples, int rate, int channels);

}  // namespace atrium::audio::detail

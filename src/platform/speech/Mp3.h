#pragma once

#include <cstdint>
#include <span>

#include "platform/base/Bytes.h"

namespace atrium::speech {

/// Mono 16-bit sound as an MP3 file of that rate and bit rate (kbit/s). Throws `std::runtime_error` when the
/// encoder is missing or refuses the format.
Bytes EncodeMp3(std::span<const int16_t> samples, int rate, int kbps);

}  // namespace atrium::speech

#pragma once

#include <optional>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/video/Stream.h"

// What an MP4 file's index says of it, without decoding: its boxes of tracks, sizes and sample times.
namespace atrium::video::detail {

/// A box at the top level of a file: its place, its whole size, and its four-letter type.
struct Mp4Box {
    int64_t offset = 0;
    int64_t size = 0;
    std::string type;
};

/// The box whose header begins `header` (at least 16 bytes, or up to the end of the file), found at `offset`; none
/// when the header is faulty. A box "to the end of the file" takes the rest of `fileLength`.
std::optional<Mp4Box> ReadMp4Box(ByteView header, int64_t offset, int64_t fileLength);

/// The picture's track and the sound's, from the "moov" box whole.
struct Mp4Index {
    /// As a decoder tells it: the frame size is that of the codec's blocks.
    VideoFormat format;
    /// A frame's time is `frame * frameTicks / timescale` seconds.
    int64_t timescale = 0;
    int64_t frameTicks = 0;
    double soundSeconds = 0;
};

/// None when the index holds no picture that a decoder would show, with the reason in `why`.
std::optional<Mp4Index> ReadMp4Index(ByteView moov, std::string& why);

}  // namespace atrium::video::detail

/*
 * Walks the nested boxes of an MP4 index and turns its first picture track into a `VideoFormat`,
 * with the sound's length beside it. `ReadMp4Index` goes through the boxes of `moov`, and
 * `ReadTrack` fills one `Track` from each "trak" by descending into its container boxes; both rest
 * on `EachBox`, which takes its sizes from `ReadMp4Box`. Fields that no box filled stay 0 or
 * empty, and the final checks turn a picture away on them. A track with faulty boxes is left out
 * without failing the others.
 */
#include "platform/video/detail/Mp4Index.h"

#include <algorithm>
#include <functional>

namespace atrium::video::detail {
namespace {

/// The largest side that the decoders take.
constexpr int kMaxSide = 8192;

// Checks no bounds itself, so callers make sure that `at + count` lies within `bytes`. The bytes
// 00 00 02 58 give 600.
uint64_t BigEndian(ByteView bytes, size_t at, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
    return value;
}

/// A box's body, read within its bounds: whatever lies outside reads as 0 and marks it faulty.
struct Reader {
    ByteView bytes;
    bool faulty = false;

    uint64_t At(size_t at, size_t count) {
        if (at + count > bytes.size()) {
            faulty = true;
            return 0;
        }
        return BigEndian(bytes, at, count);
    }
};

/// Calls `visit` with the type and body of each box in `bytes`; false when one overruns it.
bool EachBox(ByteView bytes, const std::function<void(std::string_view, ByteView)>& visit) {
    for (size_t at = 0; at + 8 <= bytes.size();) {
        // The enclosing body stands in for the file here, so a box of size 0 runs to the end of
        // `bytes`.
        std::optional<Mp4Box> box = ReadMp4Box(bytes.subspan(at), int64_t(at), int64_t(bytes.size()));
        if (!box || at + size_t(box->size) > bytes.size()) return false;
        size_t header = BigEndian(bytes, at, 4) == 1 ? 16 : 8;
        visit(box->type, bytes.subspan(at + header, size_t(box->size) - header));
        at += size_t(box->size);
    }
    return true;
}

struct Track {
    std::string handler, codec;
    int64_t timescale = 0, duration = 0;
    int width = 0, height = 0;
    int64_t samples = 0, firstTicks = 0;
};

bool ReadTrack(ByteView trak, Track& track) {
    bool whole = true;
    std::function<void(std::string_view, ByteView)> visit = [&](std::string_view type, ByteView body) {
        Reader read{body};
        if (type == "mdia" || type == "minf" || type == "stbl") {
            // The walk comes first in the condition, so that the boxes inside are read even after
            // an earlier fault.
            whole = EachBox(body, visit) && whole;
        } else if (type == "mdhd") {
            // Version 1 holds its two dates in 8 bytes each instead of 4, which moves the
            // timescale from 12 to 20, and it widens the duration.
            bool isLong = read.At(0, 1) == 1;
            track.timescale = int64_t(read.At(isLong ? 20 : 12, 4));
            track.duration = int64_t(read.At(isLong ? 24 : 16, isLong ? 8 : 4));
        } else if (type == "hdlr" && track.handler.empty()) {
            track.handler = std::string(AsText(body.subspan(std::min<size_t>(8, body.size()))).substr(0, 4));
        } else if (type == "stsd" && read.At(4, 4) > 0) {
            // The first sample entry: its size, its codec, and for a picture its width and height.
            track.codec = std::string(AsText(body.subspan(std::min<size_t>(12, body.size()))).substr(0, 4));
            track.width = int(read.At(8 + 32, 2));
            track.height = int(read.At(8 + 34, 2));
        } else if (type == "stts" && read.At(4, 4) > 0) {
            track.firstTicks = int64_t(read.At(12, 4));
            int64_t count = 0;
            // Each entry is a count of samples and their ticks, so (100, 512) and (1, 256) make
            // 101 samples. Stopping at the first fault keeps a false entry count from running on
            // far past the body.
            for (uint64_t entry = 0, entries = read.At(4, 4); entry < entries && !read.faulty; ++entry)
                count += int64_t(read.At(8 + entry * 8, 4));
            track.samples = std::max(track.samples, count);
        } else if (type == "stsz") {
            track.samples = std::max(track.samples, int64_t(read.At(8, 4)));
        }
        whole = whole && !read.faulty;
    };
    return EachBox(trak, visit) && whole;
}

}  // namespace

std::optional<Mp4Box> ReadMp4Box(ByteView header, int64_t offset, int64_t fileLength) {
    if (header.size() < 8) return std::nullopt;
    Mp4Box box{
        .offset = offset, .size = int64_t(BigEndian(header, 0, 4)), .type = std::string(AsText(header.subspan(4, 4)))};
    int64_t headerSize = 8;
    if (box.size == 1) {
        if (header.size() < 16) return std::nullopt;
        box.size = int64_t(BigEndian(header, 8, 8));
        headerSize = 16;
    } else if (box.size == 0) {
        box.size = fileLength - offset;
    }
    // Turns away sizes 2 to 7 and a 64-bit size whose top bit makes it negative, so `EachBox`
    // moves on by at least 8 bytes a step.
    if (box.size < headerSize) return std::nullopt;
    return box;
}

std::optional<Mp4Index> ReadMp4Index(ByteView moov, std::string& why) {
    std::vector<Track> tracks;
    bool whole = EachBox(moov, [&](std::string_view type, ByteView body) {
        if (type != "trak") return;
        Track track;
        if (ReadTrack(body, track)) tracks.push_back(track);
    });
    if (!whole) {
        why = "The video's index is broken";
        return std::nullopt;
    }
    auto picture = std::ranges::find(tracks, std::string("vide"), &Track::handler);
    if (picture == tracks.end()) {
        why = "The file holds no video";
        return std::nullopt;
    }
    if (picture->timescale <= 0 || picture->firstTicks <= 0 || picture->samples <= 0) {
        why = "The video's index is broken";
        return std::nullopt;
    }
    if (picture->width < 1 || picture->height < 1 || picture->width > kMaxSide || picture->height > kMaxSide) {
        why = "The video's size is not supported";
        return std::nullopt;
    }

    Mp4Index index{.timescale = picture->timescale, .frameTicks = picture->firstTicks};
    VideoFormat& format = index.format;
    format.width = picture->width;
    format.height = picture->height;
    // H.264 decodes in blocks of 16 pixels.
    bool isBlocky = picture->codec == "avc1" || picture->codec == "avc3";
    // Rounds up to whole blocks: a height of 1080 becomes 1088, while a width of 1920 stays.
    format.frameWidth = isBlocky ? (format.width + 15) / 16 * 16 : format.width;
    format.frameHeight = isBlocky ? (format.height + 15) / 16 * 16 : format.height;
    format.duration = double(picture->duration) * (1.0 / double(picture->timescale));
    // The first sample's ticks stand for the whole track: 12800 over 512 gives 25 frames a second.
    format.frameRate = double(picture->timescale) / double(picture->firstTicks);
    format.frameCount = picture->samples;
    auto sound = std::ranges::find(tracks, std::string("soun"), &Track::handler);
    // A sound track without a timescale counts as no sound, which also keeps the division below
    // from a zero.
    format.hasAudio = sound != tracks.end() && sound->timescale > 0;
    if (format.hasAudio) index.soundSeconds = double(sound->duration) / double(sound->timescale);
    return index;
}

}  // namespace atrium::video::detail

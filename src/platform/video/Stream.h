#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

// Video files decoded off the main thread. A `Movie` plays one; the players build on it.
namespace atrium::video {

/// What a video holds, known once it is open.
struct VideoFormat {
    /// The picture's size.
    int width = 0;
    int height = 0;
    /// The size of a decoded frame, at least the picture's: decoders round it up (1088 rows for 1080). The extra rows
    /// and columns lie above and to the right of the picture, and hold nothing worth showing.
    int frameWidth = 0;
    int frameHeight = 0;
    /// In seconds; 0 when it is not known.
    double duration = 0;
    double frameRate = 30;
    int64_t frameCount = 0;
    bool hasAudio = false;
};

/// Why a stream gave up. Each has a code of its own that outlasts renames (`ErrorCode`).
enum class StreamError {
    None,
    /// Not an http, https or cache address, or a reference inside the file that leads elsewhere.
    Refused,
    /// The server did not give the file.
    LoadFailed,
    /// Not a video that can be decoded, or one that broke while decoding.
    DecodeFailed,
};
int ErrorCode(StreamError error);

/// One decoded frame: four bytes a pixel (sRGB, opaque), `frameWidth` × `frameHeight`, the bottom row first.
struct DecodedFrame {
    /// Counted from 0 at the start of the file.
    int64_t index = -1;
    double time = 0;
    Bytes pixels;
};

/// A video being opened and decoded while the app goes on. Its calls are for the main thread and never wait: the
/// decoding runs on a thread of its own, or, in an app with inline jobs, in `Advance`.
class IVideoStream {
public:
    /// A frame whose time lies within this of a time counts as at that time: times are reckoned in the file's ticks.
    static constexpr double kSameTime = 1e-6;

    virtual ~IVideoStream() = default;

    /// Once a frame: moves the downloads along, and in an app with inline jobs decodes what the next frames need.
    /// `time` is where the one who plays it stands.
    virtual void Advance(double time) = 0;
    /// Null until the file is open, then the same for good.
    virtual const VideoFormat* Format() const = 0;
    virtual StreamError Error() const = 0;
    /// What went wrong, for the log; "" without an error.
    virtual std::string ErrorText() const = 0;

    /// From now on frames and sound begin at the frame on screen at `seconds`: everything decoded before is dropped,
    /// and the frames before it are decoded but never given.
    virtual void Seek(double seconds) = 0;
    /// The latest frame at or before `time` that has not been given yet; the frames before it are skipped. Its bytes
    /// are swapped with `frame.pixels`, whose buffer the stream reuses. False when no such frame is decoded yet.
    virtual bool TakeFrame(double time, DecodedFrame& frame) = 0;
    /// Whether the frame at `time` has been decoded: false while the decoder lags behind.
    virtual bool HasFrameAt(double time) const = 0;
    /// Every frame up to the end of the file has been given.
    virtual bool IsAtEnd() const = 0;
    /// The next of the sound, interleaved stereo at the speakers' rate, from the point of the last seek; how many
    /// samples were written. Fewer while the decoder lags behind, and none without sound.
    virtual size_t ReadSound(std::span<float> stereo) = 0;
};

/// The port through which videos are opened: `Provide<IVideoDecoders>(...)`.
class IVideoDecoders {
public:
    virtual ~IVideoDecoders() = default;
    /// Starts at once; the stream tells later what it found. `address` is one that `CanOpen` accepts.
    virtual std::unique_ptr<IVideoStream> Open(std::string address) = 0;
};

/// The decoders of the system, which read http and https through the app's HTTP port, with range requests.
std::shared_ptr<IVideoDecoders> MakeSystemDecoders();
/// Through the current app's port; the system's decoders when it has none.
std::unique_ptr<IVideoStream> Open(std::string address);

/// Whether an address may be opened: http and https, and files in the app's own cache folder. Peers and saved rooms
/// hand out addresses, so nothing else is ever read.
bool CanOpen(std::string_view address);
/// The app's own folder for cached videos, with a "/" at the end.
std::string CacheFolder();

}  // namespace atrium::video

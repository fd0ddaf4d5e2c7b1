#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/graphics/Image.h"

// A web view's pictures on their way to the other clients: JPEGs cut into messages of at most 8113 bytes, each with a
// header of 17 bytes, and put back together on the other side.
namespace atrium::media {

/// One message: the header's integers are 32 bits, signed and little-endian.
///
///     0 label   4 frame id   8 total length   12 offset   16 gzip flag (1 or 0)   17 the piece of the picture
struct WebViewFrameChunk {
    static constexpr int kHeaderSize = 17;
    static constexpr int32_t kLabel = 1001;
    static constexpr int kChunkSize = 8096;
    /// Ids run from 0 to this, and again from 0.
    static constexpr int32_t kMaxId = 1024;
    /// Of a picture, packed or not: what is longer is no picture of ours.
    static constexpr int32_t kMaxLength = 32 << 20;
    /// Of a picture's sides, in pixels: far more than a web view has.
    static constexpr int kMaxSide = 4096;

    int32_t label = kLabel;
    int32_t frameId = 0;
    /// Of the whole picture as sent, after gzip when the flag is set.
    int32_t totalLength = 0;
    int32_t offset = 0;
    bool isGzip = false;
    /// Into the message it was read from.
    ByteView payload;

    /// ⌊length ÷ chunkSize⌋ + 1 messages, in order: each but the last carries `chunkSize` bytes, and the last the
    /// rest, which is none when the length is a multiple of it.
    static std::vector<Bytes> Cut(ByteView picture, int32_t frameId, bool isGzip, int32_t label = kLabel,
                                  int chunkSize = kChunkSize);
    /// Null for a message shorter than the header. The lengths are as sent, and need checking.
    static std::optional<WebViewFrameChunk> Read(ByteView message);
};

/// Puts a picture together from its messages, in any order. A picture of another id begins anew and abandons the
/// one before; a message that does not fit its picture is dropped.
class WebViewFrameAssembly {
public:
    struct Picture {
        Bytes bytes;
        bool isGzip = false;
        int32_t frameId = 0;
    };

    int32_t label = WebViewFrameChunk::kLabel;

    /// A whole picture, once its last message is in and `isReady` holds.
    std::optional<Picture> Take(ByteView message, bool isReady);
    /// The id of the picture being put together; -1 before the first.
    int32_t FrameId() const { return _frameId; }
    /// Of the picture being put together.
    int64_t ReceivedLength() const { return _received; }

private:
    int32_t _frameId = -1;
    bool _isGzip = false;
    int64_t _received = 0;
    Bytes _buffer;
};

/// The picture itself: gunzipped when it says so, to no more than `WebViewFrameChunk::kMaxLength`, and decoded.
/// Null, with the reason, for what cannot be shown. Any thread.
std::optional<graphics::Image> DecodeWebViewFrame(const WebViewFrameAssembly::Picture& picture, std::string& why);

}  // namespace atrium::media

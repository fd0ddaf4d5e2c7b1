/*
 * Cuts a picture into labelled messages, gathers them again, and turns the result into an image.
 * Cut writes the header that Read parses, so the field order in the two must stay equal. Take runs
 * Read on each incoming message, copies the payload to its offset and gives the picture out when
 * the byte count reaches the buffer's size. That picture goes to DecodeWebViewFrame, which reports
 * refusals through a text and not by throwing ImageError.
 */
#include "tools/media/webview/WebViewFrameChunk.h"

#include <algorithm>
#include <cstring>

namespace atrium::media {
namespace {

// The lowest byte goes first, whatever the byte order of the machine: 1001 is 0x3E9 and becomes E9
// 03 00 00. The value is shifted as unsigned, so a negative one keeps its bit pattern and ReadInt
// gives it back.
void WriteInt(Bytes& message, int32_t value) {
    auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) message.push_back(uint8_t(bits >> shift));
}

// The caller must have made sure that four bytes follow `at`; Read does so by its size check. Each
// byte is widened to unsigned before the shift, since one of 128 or more moved up by 24 would not
// fit a signed int.
int32_t ReadInt(ByteView message, size_t at) {
    uint32_t bits = 0;
    for (int byte = 0; byte < 4; ++byte) bits |= uint32_t(message[at + size_t(byte)]) << (8 * byte);
    return int32_t(bits);
}

}  // namespace

std::vector<Bytes> WebViewFrameChunk::Cut(ByteView picture, int32_t frameId, bool isGzip, int32_t label,
                                          int chunkSize) {
    // Keeps the division below from dividing by zero.
    chunkSize = std::max(chunkSize, 1);
    std::vector<Bytes> messages;
    // 20000 bytes in pieces of 8096 give 2 + 1 = 3 messages, with 8096, 8096 and 3808 bytes. An
    // empty picture still gives one message, a bare header, which Take refuses for its total
    // length of 0.
    const size_t count = picture.size() / size_t(chunkSize) + 1;
    messages.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        const size_t offset = index * size_t(chunkSize);
        // The last offset is at most the picture's size, so the subtraction cannot wrap below
        // zero.
        const size_t length = std::min(size_t(chunkSize), picture.size() - offset);
        Bytes& message = messages.emplace_back();
        message.reserve(kHeaderSize + length);
        WriteInt(message, label);
        WriteInt(message, frameId);
        WriteInt(message, int32_t(picture.size()));
        WriteInt(message, int32_t(offset));
        message.push_back(isGzip ? 1 : 0);
        message.insert(message.end(), picture.begin() + ptrdiff_t(offset),
                       picture.begin() + ptrdiff_t(offset + length));
    }
    return messages;
}

std::optional<WebViewFrameChunk> WebViewFrameChunk::Read(ByteView message) {
    if (message.size() < kHeaderSize) return std::nullopt;
    return WebViewFrameChunk{.label = ReadInt(message, 0),
                             .frameId = ReadInt(message, 4),
                             .totalLength = ReadInt(message, 8),
                             .offset = ReadInt(message, 12),
                             .isGzip = message[16] == 1,
                             .payload = message.subspan(kHeaderSize)};
}

// Pieces are copied and counted even while `isReady` is false; the flag just withholds the
// finished picture.
std::optional<WebViewFrameAssembly::Picture> WebViewFrameAssembly::Take(ByteView message, bool isReady) {
    std::optional<WebViewFrameChunk> chunk = WebViewFrameChunk::Read(message);
    if (!chunk || chunk->label != label) return std::nullopt;
    // The lengths come from a peer: a buffer is never made larger than a picture can be.
    if (chunk->totalLength < 1 || chunk->totalLength > WebViewFrameChunk::kMaxLength || chunk->offset < 0)
        return std::nullopt;
    // Compared for difference and not for order, because ids start again from 0 after kMaxId.
    if (chunk->frameId != _frameId) {
        _frameId = chunk->frameId;
        _isGzip = chunk->isGzip;
        _received = 0;
        _buffer.clear();
    }
    // A decode that still runs keeps the buffer that it was given.
    if (_received == 0) _buffer.assign(size_t(chunk->totalLength), 0);
    // Checked against the buffer, which the picture's first piece sized, and not against this
    // message's own total. After a picture is given out the buffer is empty, so a late piece with
    // bytes, or the empty last message of a 16192-byte picture, is dropped here.
    if (size_t(chunk->offset) + chunk->payload.size() > _buffer.size()) return std::nullopt;
    std::copy(chunk->payload.begin(), chunk->payload.end(), _buffer.begin() + chunk->offset);
    _received += int64_t(chunk->payload.size());
    if (!isReady || _received != int64_t(_buffer.size())) return std::nullopt;
    // Leaves an empty buffer behind while `_received` keeps its count, so the next message of this
    // id does not allocate a new one.
    return Picture{.bytes = std::exchange(_buffer, {}), .isGzip = _isGzip, .frameId = _frameId};
}

std::optional<graphics::Image> DecodeWebViewFrame(const WebViewFrameAssembly::Picture& picture, std::string& why) {
    // Declared out here because `jpeg` below is a view into it and must stay valid until the
    // decode is done.
    std::optional<Bytes> unpacked;
    if (picture.isGzip) {
        unpacked = Gunzip(picture.bytes, size_t(WebViewFrameChunk::kMaxLength));
        if (!unpacked) {
            why = "the picture does not unpack, or would be larger than 32 MiB";
            return std::nullopt;
        }
    }
    ByteView jpeg = unpacked ? ByteView(*unpacked) : ByteView(picture.bytes);
    if (graphics::Image::FormatOf(jpeg) != graphics::ImageFormat::Jpeg) {
        why = "the picture is no JPEG";
        return std::nullopt;
    }
    std::optional<graphics::Image> image;
    try {
        image = graphics::Image::Decode(jpeg, WebViewFrameChunk::kMaxSide);
    } catch (const graphics::ImageError& error) {
        why = error.what();
        return std::nullopt;
    }
    if (image->width <= 8) {
        why = "texture is smaller than 8 x 8, wrong data";
        return std::nullopt;
    }
    return image;
}

}  // namespace atrium::media

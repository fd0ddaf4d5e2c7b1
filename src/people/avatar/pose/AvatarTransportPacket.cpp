/*
 * Packs a sender's queued pose models into one run of bytes, and cuts a received run back into
 * frames without decoding their poses. Queue gathers the models, and Write then encodes each
 * against the one before it, the first against `deltaData`, so that must be set before Write. Read
 * only takes views into the bytes, which each frame shares, and the poses are decoded later from
 * those views.
 */
#include "people/avatar/pose/AvatarTransportPacket.h"

#include "people/avatar/pose/BinaryExtensions.h"

namespace atrium::avatar {

using W = BinaryWriterExtensions;
using R = BinaryReaderExtensions;

void AvatarTransportPacketFrame::Dispose() {
    stream = {};
    _packetBytes.reset();
}

void AvatarTransportPacket::Queue(const AvatarDataModel& frameData, int32_t frameDuration, bool deltaFrame) {
    // _queue runs last, so Frames.size() is still the new frame's own index here.
    if (Frames.size() < _frameData.size()) {
        _frameData[Frames.size()] = frameData;
    } else {
        _frameData.push_back(frameData);
    }
    AvatarTransportPacketFrame frame;
    frame.frameDurationMs = frameDuration;
    frame.deltaFrame = deltaFrame;
    _queue(std::move(frame));
}

void AvatarTransportPacket::_queue(AvatarTransportPacketFrame frame) {
    Frames.push_back(std::move(frame));
    ++frameCount;
}

ByteView AvatarTransportPacket::Write() {
    if (_frameData.size() < Frames.size()) throw std::logic_error("A packet that was read has no models to write");
    _sendBuffer.clear();
    W::Put(_sendBuffer, packetTime);
    W::Put(_sendBuffer, sequence);
    W::Put(_sendBuffer, uint8_t(Frames.size()));
    for (size_t i = 0; i < Frames.size(); ++i) {
        AvatarTransportPacketFrame& frame = Frames[i];
        W::Put(_sendBuffer, frame.frameDurationMs);
        const size_t lengthAt = _sendBuffer.size();
        // Holds the length's place until the model is written. With one frame whose model takes
        // 100 bytes, this field is at 15 and the end at 123, and 123 - 15 - 8 gives 100.
        W::Put(_sendBuffer, int64_t(0));
        _frameData[i].Write(_sendBuffer, frame.deltaFrame, i == 0 ? deltaData : _frameData[i - 1]);
        const int64_t length = int64_t(_sendBuffer.size() - lengthAt - sizeof(int64_t));
        std::memcpy(_sendBuffer.data() + lengthAt, &length, sizeof length);
    }
    return _sendBuffer;
}

std::optional<AvatarTransportPacket> AvatarTransportPacket::Read(std::shared_ptr<const Bytes> bytes) {
    AvatarTransportPacket packet;
    if (!Read(std::move(bytes), packet)) return std::nullopt;
    return packet;
}

bool AvatarTransportPacket::Read(std::shared_ptr<const Bytes> bytes, AvatarTransportPacket& packet) {
    packet.Frames.clear();
    packet.frameCount = 0;
    ByteView in = *bytes;
    try {
        packet.packetTime = R::Take<double>(in);
        packet.sequence = R::Take<uint16_t>(in);
        const auto count = R::Take<uint8_t>(in);
        for (int i = 0; i < count; ++i) {
            AvatarTransportPacketFrame frame;
            frame.frameDurationMs = R::Take<int32_t>(in);
            const auto length = R::Take<int64_t>(in);
            // The sign is tested first, since the cast would turn a negative length into a huge
            // one. Breaking leaves frameCount short of count, which fails the read below.
            if (length < 0 || uint64_t(length) > in.size()) break;
            frame.stream = in.first(size_t(length));
            frame._packetBytes = bytes;
            in = in.subspan(size_t(length));
            packet._queue(std::move(frame));
        }
        if (packet.frameCount == count) return true;
    } catch (const ValueError&) {
    }
    packet.Frames.clear();
    packet.frameCount = 0;
    return false;
}

void AvatarTransportPacket::Dispose() {
    Frames.clear();
    // Keeps at most four models for reuse, so one long packet does not hold its memory for good.
    if (_frameData.size() > kSpareModels) _frameData.resize(kSpareModels);
    frameCount = 0;
    packetTime = 0;
}

}  // namespace atrium::avatar

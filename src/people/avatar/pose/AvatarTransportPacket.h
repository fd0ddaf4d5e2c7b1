#pragma once

#include <memory>
#include <optional>

#include "people/avatar/pose/AvatarDataModel.h"

namespace atrium::avatar {

/// One sample of a pose stream.
struct AvatarTransportPacketFrame {
    /// Since the frame before.
    int32_t frameDurationMs = 0;
    /// Written against the frame before rather than whole.
    bool deltaFrame = false;
    /// A received frame's form, still to be decoded: a view into its packet.
    ByteView stream;

    /// Applies the frame's form on top of `transitModel`; false, with nothing changed, when it is damaged.
    bool Read(AvatarDataModel& transitModel) const { return AvatarDataModel::Read(stream, transitModel); }
    bool Read(AvatarDataModel& transitModel, MarkedJoints& marked) const {
        return AvatarDataModel::Read(stream, transitModel, marked);
    }
    void Dispose();

private:
    friend struct AvatarTransportPacket;
    std::shared_ptr<const Bytes> _packetBytes;
};

/// The frames that a sender gathered between two sends.
struct AvatarTransportPacket {
    static constexpr size_t kHeadSize = 11, kFrameHeadSize = 12;

    /// Room time of the first frame, in seconds.
    double packetTime = 0;
    uint8_t frameCount = 0;
    uint16_t sequence = 0;
    std::vector<AvatarTransportPacketFrame> Frames;
    /// What the first frame is a delta against: the last sample of the packet before.
    AvatarDataModel deltaData;

    void Queue(const AvatarDataModel& frameData, int32_t frameDuration, bool deltaFrame);
    /// The queued frames' form. A packet that was read has none to give.
    ByteView Write();
    /// Empty for a packet that ends early, or whose frame lengths do not fit it. The frames keep `bytes` alive.
    static std::optional<AvatarTransportPacket> Read(std::shared_ptr<const Bytes> bytes);
    /// The same, into `packet`, whose array of frames it fills anew; false, with the frames cleared, when it fails.
    static bool Read(std::shared_ptr<const Bytes> bytes, AvatarTransportPacket& packet);
    void Dispose();

private:
    static constexpr size_t kSpareModels = 4;

    void _queue(AvatarTransportPacketFrame frame);

    Bytes _sendBuffer;
    /// A sender's models of its frames, one for each of `Frames` and a few more from the packet before, whose arrays
    /// the next ones fill without allocating. A received frame has its form in its packet's bytes instead, so that
    /// frames on their way to playback are small.
    std::vector<AvatarDataModel> _frameData;
};

}  // namespace atrium::avatar

#pragma once

#include <array>
#include <optional>

#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarTransportPacket.h"
#include "platform/relay/Stream.h"

namespace atrium::avatar {

class AvatarLodController;

/// Streams the pose of the avatar that this user owns as packets of timed frames, and plays every other back a
/// little behind the room's clock, smoothly. A Dummy avatar runs its own frames through the codec. Another user's
/// avatar that its level of detail hides here takes each frame as it comes, without the blend between two, and moves
/// its body, which carries its head and its voice, and its face, but not its hands: once it is seen again, its whole
/// pose is driven at once.
class AvatarModelObservable : public scene::Component, public relay::IObserved {
public:
    /// Frames between two full ones are deltas.
    bool onChangeOnly = true;
    /// Seconds between two full frames.
    float fullUpdateThreshold = 20;
    /// Seconds between two samples.
    float updateRate = 0.03333f;
    int playbackBufferMs = 150;
    bool debugTiming = false;

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;

    size_t QueuedFrames() const { return _playbackQueue.size(); }
    /// What the skeleton was last driven with.
    const AvatarDataModel& InterpolatedModel() const { return _interpolatedModel; }

    /// Blends two models into `result`, whose arrays are only made anew when their lengths change.
    static void Interpolate(const AvatarDataModel& from, const AvatarDataModel& to, float t, AvatarDataModel& result);

    /// What a blend starts from: of a model, only what a blend moves, and the lengths of the hands.
    struct BlendStart {
        JointPose rig;
        std::array<JointPose, kBodyJoints> body;
        size_t bodyCount = 0;
        xr::PerSide<JointPose> wrist;
        xr::PerSide<size_t> handSize{};
        xr::PerSide<bool> tracked{};
    };
    /// One part that a blend moves, with both its ends: the rig, a joint of the body, or a wrist.
    struct BlendMove {
        enum class Part : int8_t { Rig = -3, LeftWrist = -2, RightWrist = -1 };
        JointPose from, to;
        /// A `Part`, or the index of a joint of the body.
        int8_t part = int8_t(Part::Rig);
    };
    /// Those parts that differ between two frames, side by side, so that a blend between them reads little else.
    struct BlendMoves {
        size_t count = 0;
        std::array<BlendMove, 1 + kBodyJoints + 2> moves;
    };

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnAskAhead(int step) const noexcept override;
    int Order() const override { return 1; }  // after the entity
    void _sample(double time);
    void _loopThroughCodec();
    void _play(double time);
    void _takeOldest();
    void _onLevelOfDetail(bool isVisible, int distance);
    bool _isSender() const;
    std::shared_ptr<Bytes> _freePacketBuffer();

    /// The frames still to play, oldest first, round a ring. Its array is kept from packet to packet, so that a
    /// running stream does not allocate for it, and a frame stays in its place until it is played.
    class FrameQueue {
    public:
        size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        AvatarTransportPacketFrame& front() { return _frames[_head]; }
        const AvatarTransportPacketFrame& front() const { return _frames[_head]; }
        void push_back(AvatarTransportPacketFrame&& frame);
        void pop_front();
        void clear();

    private:
        std::vector<AvatarTransportPacketFrame> _frames;
        size_t _head = 0, _count = 0;
    };

    // What playback reads in every frame comes first and together, so that a crowd of avatars reads little memory.
    Ref<AvatarEntity> _entity;
    bool _isWriting = false;
    bool _firstFrameReceived = false;
    /// Whether the skeleton was given the whole of the blend between these two frames, so that only what moves
    /// with the blend is left to drive.
    bool _blendDriven = false;
    /// Whether the skeleton holds what `_interpolatedModel` does, since the stream last started.
    bool _skeletonFollows = false;
    /// Whether the level of detail hides the avatar here, once it has been worked out.
    bool _isHidden = false;
    float _currentFrameDuration = 0;
    double _lastFrameTime = 0, _nextFrameTimestamp = 0;
    double _previousTime = 0, _now = 0;
    FrameQueue _playbackQueue;
    /// The hand joints of `_nextModel` that frames have changed since `_interpolatedModel` was last given them: a new
    /// frame copies only those, rather than the whole of both hands.
    PoseChanges _unseenJoints;
    AvatarDataModel _interpolatedModel, _nextModel;
    /// What moves between the two frames that playback is between; filled when the blend between them starts.
    BlendMoves _moves;
    /// The blend starts from the frame before `_nextModel`, of which only what it moves is kept. Only a new frame
    /// reads it.
    BlendStart _blendStart;
    /// Which hand joints of `_nextModel` are marked as carried by the frame last read into it, so that the next
    /// frame looks at no others of those it does not carry.
    MarkedJoints _nextMarked;

    Ref<scene::Component> _bodySync;
    Ref<AvatarLodController> _levelOfDetail;
    double _lastPacketTime = 0, _lastReceiveTime = 0;
    std::optional<double> _lastFullUpdate;
    AvatarTransportPacket _packet;
    /// The packet last read, whose array of frames the next one fills.
    AvatarTransportPacket _received;
    /// Received packets' bytes, each taken again once no frame of its packet is left to play, so that a running
    /// stream does not allocate for them.
    std::vector<std::shared_ptr<Bytes>> _packetBuffers;
    size_t _nextPacketBuffer = 0;
    AvatarDataModel _receivedModel, _previousSample;
    /// Buffers that the sender fills in place from sample to sample and from send to send.
    AvatarDataModel _sampled;
    Value _sent;
    uint16_t _sendSequence = 0;
};

}  // namespace atrium::avatar

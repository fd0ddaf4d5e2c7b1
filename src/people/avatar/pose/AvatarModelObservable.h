#pragma once

#include <deque>
#include <optional>

#include "people/avatar/pose/AvatarEntity.h"
#include "platform/relay/Stream.h"

namespace atrium::avatar {

/// Streams the local avatar's pose as packets of timed frames, and plays a remote one's back a little late, smoothly.
class AvatarModelObservable : public scene::Component, public relay::IObserved {
public:
    /// Frames between two full ones are deltas.
    bool onChangeOnly = true;
    float fullUpdateThreshold = 20;
    float updateRate = 0.03333f;
    int playbackBufferMs = 150;

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;

private:
    struct Frame {
        int32_t durationMs;
        Bytes data;
    };

    void OnCreate() override { _entity = Require<AvatarEntity>(); }
    void OnDisable() override;
    void OnUpdate() override;
    int Order() const override { return 1; }  // after the entity
    void _sample(double time);
    void _play(double time);
    void _decodeOldest();

    Ref<AvatarEntity> _entity;
    /// Waiting to be sent, or to be played.
    std::deque<Frame> _frames;
    AvatarDataModel _previous, _next;
    std::optional<double> _lastFullUpdate;
    double _packetTime = 0, _lastFrameTime = 0, _duration = 0;
    uint16_t _sequence = 0;
    bool _isWriting = false, _hasPose = false;
};

}  // namespace atrium::avatar

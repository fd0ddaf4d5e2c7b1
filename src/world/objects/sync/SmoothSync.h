#pragma once

#include <array>

#include "platform/physics/Body.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/views/ITransformSync.h"

namespace atrium::objects {

/// Streams a node's pose, scale and velocities from the client that controls its view. The others play the stream
/// back a little in the past, between the two states around that moment, or ahead of the last one by its velocity,
/// and ease their copy towards that. It has its view observe it.
class SmoothSync final : public room::RoomBehaviour, public relay::IObserved, public room::ITransformSync {
public:
    struct State {
        /// The owner's send, on the server's clock.
        double time = 0;
        Vec3 position;
        Quat rotation;
        Vec3 scale{1};
        Vec3 velocity;
        /// In radians a second.
        Vec3 angularVelocity;
    };

    /// The step by which a physics object's followers interpolate more, or extrapolate more.
    static constexpr float kDelayStep = 0.027f;

    /// How far a follower goes towards the stream in each frame: 0 stays, 1 jumps.
    float positionLerpSpeed = 0.85f, rotationLerpSpeed = 0.85f;
    /// The longest a follower runs ahead of the last state.
    float maxExtrapolationSeconds = 0.3f;
    /// While set, a follower whose body is not kinematic keeps that body's own velocity.
    bool maintainVelocity = false;

    /// The owner's body has come to rest.
    Event<> OnAtRest;

    void MarkAsPhysicsObject() { _isPhysicsObject = true; }
    bool IsPhysicsObject() const { return _isPhysicsObject; }
    /// Off: a newcomer gets the state only when asked for it (`SendTransformTo`).
    void SetUpdatesEnteringPlayers(bool updates) { _updatesEnteringPlayers = updates; }

    /// While off it neither writes nor takes in states, and a follower does not move by them.
    void SetSerialization(bool enabled);
    bool IsSerializing() const { return _isSerializing; }
    /// Drops the states received here; the flag stays until the view changes owner.
    void ClearBuffer();
    bool IsBufferCleared() const { return _isBufferCleared; }
    /// The owner makes the others jump to where the node stands now.
    void TeleportFromOwner();
    void SendTransformTo(int actor);

    void ResetDelayOffset() { _delayOffset = 0; }
    void ChangeDelayOffset(float seconds) { _delayOffset += seconds; }
    float DelayOffset() const { return _delayOffset; }
    /// One send interval and the ping in whole intervals, plus the offset; never below three intervals.
    float Delay() const;
    /// The round trip in milliseconds over 1500.
    float Latency() const;
    /// Zero before the first.
    const State& LastReceived() const { return _last; }
    int BufferedStates() const { return _count; }

    bool IsSyncEnabled() const override { return IsEnabled(); }
    void SetSyncEnabled(bool enabled) override { SetEnabled(enabled); }
    void UpdateState() override {}

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;
    bool IsStill() const override;
    /// Without a body that moves by itself, only a move or a switch of the serialization makes it write anew, and
    /// both stir the view.
    bool StirsItsView() const override { return !_body || _body->IsKinematic(); }
    void ListFields(Fields& fields) override;

private:
    static constexpr int kCapacity = 12;

    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnMoved() noexcept override { _stir(); }
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;

    void _stir() const noexcept;
    bool _isMine() const;
    bool _fromController(const relay::MessageInfo& info) const;
    State _current() const;
    void _add(const State& state);
    std::optional<Pose> _target(double time, Vec3* scale) const;
    void _receiveState(Vec3 position, Quat rotation, Vec3 scale, Vec3 velocity, Vec3 angularVelocity,
                       const relay::MessageInfo& info);
    void _receiveTeleport(Vec3 position, Quat rotation, Vec3 scale, const relay::MessageInfo& info);
    void _place(const Pose& pose);

    Ref<physics::Body> _body;
    /// The view that it has observe it.
    Ref<relay::View> _observer;
    /// Oldest first, from `_first` on.
    std::array<State, kCapacity> _states;
    int _first = 0, _count = 0;
    State _last;
    float _delayOffset = 0;
    bool _isPhysicsObject = false;
    bool _updatesEnteringPlayers = true;
    bool _isSerializing = true;
    bool _isBufferCleared = false;
    bool _wasAtRest = true;
    /// What the last write held, and whether there was one.
    std::optional<State> _written;
};

}  // namespace atrium::objects

#pragma once

#include "platform/physics/Body.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// Streams a body's pose, and on the other clients steers the body to where it should be by now.
/// It has its view observe it. Whoever overrides a hook calls this class's too.
class PhotonRigidbodyView : public RoomBehaviour, public relay::IObserved {
public:
    static constexpr float MaxVelocity = 50, MaxAngularVelocity = 25;

    bool m_SynchronizeVelocity = true;
    bool m_SynchronizeAngularVelocity = false;
    bool m_SynchronizeScale = false;
    bool m_TeleportEnabled = false;
    float m_TeleportIfDistanceGreaterThan = 3;

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;
    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override { _sendInit(player); }

    bool IsMine() const;

    Ref<physics::Body> m_Body;
    /// The body has had its first pose: its own on the client that made it, or else a received one.
    bool IsInitialized = false;

private:
    void _sendInit(relay::Address to);
    Task<> _syncRigidInit(Vec3 position, Quat rotation, Vec3 scale, relay::MessageInfo info);

    Vec3 m_NetworkPosition;
    Quat m_NetworkRotation;
    Vec3 m_networkedScale{1};
    /// From the body to the target, when that arrived.
    float m_Distance = 0, m_Angle = 0;
};

}  // namespace atrium::room

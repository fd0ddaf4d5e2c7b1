/*
 * Keeps a physics body in step between the client that controls it and the others. The controller
 * writes its pose to the stream; a receiver works out where the body should be by now, and the
 * fixed update moves it there in even steps. Until IsInitialized is set, nothing is written, read
 * or steered. The controller sets it for itself, while other clients wait for the controller's
 * init call, sent at its start and to players who enter.
 */
#include "world/room/views/PhotonRigidbodyView.h"

#include <cmath>

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"

namespace atrium::room {

namespace {

constexpr double kSettleSeconds = 0.5;

}  // namespace

void PhotonRigidbodyView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(m_SynchronizeVelocity, m_SynchronizeAngularVelocity, m_SynchronizeScale, m_TeleportEnabled,
                  m_TeleportIfDistanceGreaterThan);
}

void PhotonRigidbodyView::OnCreate() {
    m_Body = Require<physics::Body>();
    GetView()->Observe(*this);
    GetView()->Bind(model::remote_call::kRigidBodyInit, this, &PhotonRigidbodyView::_syncRigidInit);
}

void PhotonRigidbodyView::OnStart() {
    m_networkedScale = GetNode().LocalScale();
    m_Body->maxLinearVelocity = m_Body->maxDepenetrationVelocity = MaxVelocity;
    m_Body->maxAngularVelocity = MaxAngularVelocity;
    if (!IsMine()) return;
    IsInitialized = true;
    _sendInit(relay::Target::Others);
}

bool PhotonRigidbodyView::IsMine() const {
    return GetView()->IsMine();
}

void PhotonRigidbodyView::OnFixedUpdate() {
    if (IsMine()) {
        IsInitialized = true;
        // Clears any leftover target, so that the body does not chase an old one once control
        // passes to another client. The scale is kept current for the same reason.
        m_Distance = m_Angle = 0;
        m_networkedScale = GetNode().LocalScale();
        return;
    }
    if (!IsInitialized) return;
    const auto rate = float(relay::Client::Current().settings.serializationsPerSecond);
    // m_Distance is measured when a pose arrives and does not shrink on the way, so the steps are
    // equal: 2 units at 10 serializations a second make 0.2 per fixed step.
    if (m_Distance > 0) m_Body->SetPosition(MoveTowards(m_Body->Position(), m_NetworkPosition, m_Distance / rate));
    if (m_Angle > 0) m_Body->SetRotation(RotateTowards(m_Body->Rotation(), m_NetworkRotation, m_Angle / rate));
    if (m_SynchronizeScale && GetNode().LocalScale() != m_networkedScale) GetNode().SetLocalScale(m_networkedScale);
}

void PhotonRigidbodyView::WriteStream(relay::StreamWriter& stream) {
    if (!IsInitialized || !IsActiveAndEnabled()) return;
    // ReadStream takes the values in this order, and nothing in the stream tells which are
    // present, so the synchronize flags must match on both ends.
    stream.Write(m_Body->Position(), m_Body->Rotation());
    if (m_SynchronizeVelocity) stream.Write(m_Body->Velocity());
    // Sent in degrees, as the reader passes it to Euler.
    if (m_SynchronizeAngularVelocity) stream.Write(m_Body->AngularVelocity() * kRadToDeg);
    if (m_SynchronizeScale) stream.Write(GetNode().LocalScale());
}

void PhotonRigidbodyView::ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) {
    if (!IsInitialized || !IsActiveAndEnabled()) return;
    const Pose sent{stream.Read<Vec3>(), Normalized(stream.Read<Quat>())};
    const Vec3 velocity = m_SynchronizeVelocity ? stream.Read<Vec3>() : Vec3();
    const Vec3 spin = m_SynchronizeAngularVelocity ? stream.Read<Vec3>() : Vec3();
    if (m_SynchronizeScale) GetNode().SetLocalScale(m_networkedScale = stream.Read<Vec3>());

    // Jumps to the sent position before m_Distance is measured, so only the lead for the lag is
    // left to cover. With the limit at 3, a gap of 4 jumps and a gap of exactly 3 does not.
    if (m_TeleportEnabled && Distance(m_Body->Position(), sent.position) > m_TeleportIfDistanceGreaterThan) {
        m_Body->SetPosition(sent.position);
    }
    const auto lag = float(std::abs(relay::Client::Current().ServerTime() - info.sendTime));
    // Leads the sent position by the time it was under way: at 2 units a second and a lag of 0.1
    // seconds, the target lies 0.2 further on. A velocity that is not synchronized is zero and
    // adds no lead.
    m_NetworkPosition = sent.position + velocity * lag;
    m_NetworkRotation = Euler(spin * lag) * sent.rotation;
    m_Distance = Distance(m_Body->Position(), m_NetworkPosition);
    m_Angle = Angle(m_Body->Rotation(), m_NetworkRotation);
}

void PhotonRigidbodyView::_sendInit(relay::Address to) {
    if (!IsInitialized || !GetView()->IsNetworked()) return;
    GetView()->Call(to, model::remote_call::kRigidBodyInit, m_Body->Position(), m_Body->Rotation(),
                    GetNode().LocalScale());
}

Task<> PhotonRigidbodyView::_syncRigidInit(Vec3 position, Quat rotation, Vec3 scale, relay::MessageInfo info) {
    // Only the body's controller says where it starts.
    if (!IsEnabled() || info.senderActor != GetView()->ControllerActor()) co_return;
    if (!session::RestoreState::Current().isSpawningFinished) {
        // While a restore is still spawning, the pose is held back and applied only after a
        // further settling time.
        co_await Until([] { return session::RestoreState::Current().isSpawningFinished; });
        co_await Seconds(kSettleSeconds);
    }
    // Taken over meanwhile, the body is where its new owner has put it.
    if (IsMine()) co_return;
    m_Body->SetPosition(position);
    m_Body->SetRotation(Normalized(rotation));
    if (m_SynchronizeScale) GetNode().SetLocalScale(m_networkedScale = scale);
    // The body is at its place now, so no steering remains until the next pose arrives.
    m_Distance = m_Angle = 0;
    IsInitialized = true;
}

}  // namespace atrium::room

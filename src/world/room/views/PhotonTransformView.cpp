/*
 * Sends a node's pose from the client that controls its view and moves the copy on other clients
 * towards what arrives. The controller's path is WriteStream, which reads the node afresh through
 * SetTransform. A follower's path is ReadStream or _syncInit, which store a target, and then
 * OnUpdate, which closes the gap frame by frame. Both ends depend on the same switches and the
 * same localSpace, since the stream carries values without naming them. UpdateState tells the two
 * roles apart, and m_firstTake holds smoothing back until a pose has come.
 */
#include "world/room/views/PhotonTransformView.h"

#include <algorithm>
#include <cmath>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/room/views/RigidInterpolation.h"

namespace atrium::room {

namespace {

constexpr float kSnapDistance = 0.3f;
constexpr float kCloseEnough = 0.001f;
constexpr float kNewcomerDelay = 2.5f;
constexpr float kSmoothingDelay = 0.1f;

// Compares the largest single difference, not a length, so 0.001 means a millimetre along an axis
// or, for a turn about one axis from no rotation, roughly 0.11 degrees. OnUpdate stops placing the
// node once it is this near, where the exponential approach would otherwise go on without end.
bool IsClose(const Pose& a, const Pose& b) {
    // A quaternion and its negative are the same rotation.
    const Quat turn = a.rotation + (glm::dot(a.rotation, b.rotation) < 0 ? b.rotation : -b.rotation);
    const Vec3 move = glm::abs(a.position - b.position);
    return std::max({move.x, move.y, move.z, std::abs(turn.x), std::abs(turn.y), std::abs(turn.z), std::abs(turn.w)}) <=
           kCloseEnough;
}

}  // namespace

void PhotonTransformView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(localSpace, snapRotateThreshold, snapMoveThreshold, interpolationSmoothing, m_SynchronizePosition,
                  m_SynchronizeRotation, m_SynchronizeScale);
}

void PhotonTransformView::OnCreate() {
    WatchMoves();
    // A node already named through SetTransform is kept; otherwise the component follows its own
    // node.
    SetTransform(_transform ? *_transform : GetNode());
    if (Ref<relay::View> view = GetView()) {
        view->Observe(*this);
        _observer = view;
        view->Bind(model::remote_call::kTransformInit, this, &PhotonTransformView::_syncInit);
    }
}

void PhotonTransformView::OnEnable() {
    RoomBehaviour::OnEnable();
    WantUpdates(true);
    _stir();
    m_firstTake = true;
    UpdateState();
}

void PhotonTransformView::OnDisable() {
    RoomBehaviour::OnDisable();
    _stir();
    // Drops a greeting or a start of smoothing that is still waiting, so that neither acts on a
    // disabled component.
    CancelCalls();
}

// Takes the node's present pose as the target, so a follower given a new node does not pull it
// towards the old one's place.
void PhotonTransformView::SetTransform(scene::Node& node) {
    _stir();
    _transform = node;
    _target = _pose();
    m_StoredPosition = _target.position;
    m_networkedScale = node.LocalScale();
}

// Without a view the object counts as this client's own, and OnUpdate leaves it alone. The target
// is reset only on the change from mine to not mine; resetting it at every call would wipe out
// received targets.
void PhotonTransformView::UpdateState() {
    const Ref<relay::View> view = GetView();
    const bool wasMine = std::exchange(_isMine, !view || view->IsMine());
    // Until the new owner is heard from, the object stays where this client left it.
    if (wasMine && !_isMine && _transform) SetTransform(*_transform);
}

void PhotonTransformView::OnUpdate() {
    UpdateState();
    // The controller follows nobody: it leaves the updates until the news of the room, or a pose from another, may
    // have made it a follower.
    if (_isMine) return WantUpdates(false);
    if (m_firstTake || !_transform) return;

    const Pose pose = _pose();
    // A part that is not synchronized gets its present value as the goal, so interpolation leaves
    // it where it is.
    const Pose goal{m_SynchronizePosition ? _target.position : pose.position,
                    m_SynchronizeRotation ? _target.rotation : pose.rotation};
    if (_isTooFarToFollow(pose)) {
        _place(goal);
    } else if (!IsClose(pose, goal)) {
        // The share covered depends on elapsed time and not on the number of frames. With
        // smoothing 20, one frame of 0.02 s covers 1 - exp(-0.4), about 33 percent; two frames of
        // 0.01 s leave 0.819 * 0.819 = 0.67 of the way, which is the same.
        _place(RigidInterpolation::ScrewInterp(pose, goal, 1 - std::exp(-interpolationSmoothing * Time::Delta())));
    }
    if (m_SynchronizeScale && _transform->LocalScale() != m_networkedScale) _transform->SetLocalScale(m_networkedScale);
}

bool PhotonTransformView::_isTooFarToFollow(const Pose& pose) const {
    if (localSpace) return false;
    // The move threshold is only a switch: any value above 0 turns on the fixed 0.3 m limit. The
    // rotation threshold is itself the limit in use.
    return (snapMoveThreshold > 0 && Distance(pose.position, _target.position) > kSnapDistance) ||
           (snapRotateThreshold > 0 && Angle(pose.rotation, _target.rotation) > snapRotateThreshold);
}

void PhotonTransformView::WriteStream(relay::StreamWriter& stream) {
    // Cleared before the early return, so that IsStill answers false after a write that sent
    // nothing.
    _written = {};
    if (!_isStreaming()) return;
    // Has to be read before SetTransform, which overwrites m_StoredPosition. The difference is the
    // travel since the stored pose: from x = 1.0 to x = 1.2 it sends 0.2.
    const Vec3 lastPosition = m_StoredPosition;
    _hasMoved = false;
    // Reading where the node is asks for news of its next move.
    GetNode().WorldPose();
    SetTransform(*_transform);
    // The order here is the format: position, travel, rotation, scale. ReadStream has to take them
    // in the same order under the same switches.
    if (m_SynchronizePosition) stream.Write(_target.position, _target.position - lastPosition);
    if (m_SynchronizeRotation) stream.Write(_target.rotation);
    if (m_SynchronizeScale) stream.Write(m_networkedScale);
    _written = {m_SynchronizePosition, m_SynchronizeRotation, m_SynchronizeScale,
                m_SynchronizePosition || m_SynchronizeRotation || m_SynchronizeScale};
    if (m_SynchronizePosition && _target.position != lastPosition) _written.still = false;
}

bool PhotonTransformView::IsStill() const {
    // Another node's moves are not watched.
    if (!_written.still || _hasMoved || _transform != &GetNode() || !_isStreaming()) return false;
    // A switch flipped since the last write makes this unequal, so the next write carries the new
    // set of values.
    if (_written != Written{m_SynchronizePosition, m_SynchronizeRotation, m_SynchronizeScale, true}) return false;
    return !m_SynchronizeScale || _transform->LocalScale() == m_networkedScale;
}

void PhotonTransformView::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    if (!_isStreaming()) return;
    WantUpdates(true);
    // Comes before the target is copied, because losing control resets the target to the node's
    // present pose, and the parts not read below keep that value.
    UpdateState();
    Pose target = _target;
    if (m_SynchronizePosition) {
        target.position = stream.Read<Vec3>();
        m_Direction = stream.Read<Vec3>();
    }
    if (m_SynchronizeRotation) target.rotation = Normalized(stream.Read<Quat>());
    if (m_SynchronizeScale) _transform->SetLocalScale(m_networkedScale = stream.Read<Vec3>());
    _target = target;
    // The first pose is taken at once; gliding there from wherever the node was built would show
    // as a false movement.
    if (std::exchange(m_firstTake, false)) _place(_target);
}

void PhotonTransformView::OnPlayerEnteredRoom(relay::Player& player) {
    Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked() || !view->IsMine()) return;
    using enum relay::StreamMode;
    // In these modes an object at rest may send nothing more, so a newcomer has to be told its
    // pose separately.
    if (view->streamMode != ReliableOnChange && view->streamMode != UnreliableOnChange) return;
    CallAfter("SendInit", kNewcomerDelay,
              [this, newcomer = relay::Actor{player.ActorNumber()}] { _sendInit(newcomer); });
}

void PhotonTransformView::OnMasterClientSwitched(relay::Player&) {
    WantUpdates(true);
    _sendInit(relay::Target::Others);
}

void PhotonTransformView::OnOwnershipTransfered(Ref<relay::Player>) {
    WantUpdates(true);
    UpdateState();
    if (_isMine) return;
    Ref<toolkit::Interactable> held = Get<toolkit::Interactable>();
    if (held && held->IsGrabbed()) held->ForceRelease();
}

// Returns without sending unless this client controls a networked view, so callers may call it on
// every client. The pose is local or world according to localSpace, and _syncInit places it by the
// receiver's own setting.
void PhotonTransformView::_sendInit(relay::Address to) {
    Ref<relay::View> view = GetView();
    if (!_transform || !view || !view->IsNetworked() || !view->IsMine()) return;
    const Pose pose = _pose();
    view->Call(to, model::remote_call::kTransformInit, pose.position, pose.rotation, _transform->LocalScale());
}

void PhotonTransformView::SendInitBuffered(bool send) {
    Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return;
    // Removal comes first, so a repeated call replaces the buffered pose and does not add a second
    // one.
    view->RemoveBufferedCalls(model::remote_call::kTransformInit);
    if (send) _sendInit(relay::Target::OthersBuffered);
}

Task<> PhotonTransformView::_syncInit(Vec3 position, Quat rotation, Vec3 scale, relay::MessageInfo info) {
    // One who owned it when a newcomer came may greet them after it changed hands: the pose is then the old one.
    const Ref<relay::View> view = GetView();
    if (!IsEnabled() || !view || info.senderActor != view->ControllerActor()) co_return;
    // A tool that makes its view at run time names the node that it keeps in step a moment later.
    if (!_transform) co_await Until([this] { return bool(_transform); });
    WantUpdates(true);
    UpdateState();
    _target = {position, Normalized(rotation)};
    _place(_target);
    if (m_SynchronizeScale) _transform->SetLocalScale(m_networkedScale = scale);
    // While m_firstTake is still set, OnUpdate moves nothing. A streamed pose that arrives within
    // this 0.1 s is placed directly and ends the wait early.
    CallAfter("StartSmoothing", kSmoothingDelay, [this] { m_firstTake = false; });
}

bool PhotonTransformView::_isStreaming() const {
    return IsEnabled() && _transform && _transform->IsActive();
}

Pose PhotonTransformView::_pose() const {
    return localSpace ? _transform->LocalPose() : _transform->WorldPose();
}

// Starts from the node's own pose and replaces only the synchronized parts, so a local change to
// the others survives.
void PhotonTransformView::_place(const Pose& pose) {
    Pose next = _pose();
    if (m_SynchronizePosition) next.position = pose.position;
    if (m_SynchronizeRotation) next.rotation = pose.rotation;
    localSpace ? _transform->SetLocalPose(next) : _transform->SetWorldPose(next);
}

PhotonTransformView& AddTransformView(scene::Node& node) {
    // The view has to exist first, because OnCreate looks for one to observe and bind to.
    if (!node.Get<relay::View>()) node.Add<relay::View>().ownership = relay::Ownership::TakeOver;
    return node.Add<PhotonTransformView>();
}

}  // namespace atrium::room

/*
 * Sends a node's state from the client that controls it and plays it back on the others.
 * WriteStream sends the current state; ReadStream puts it into a ring of up to 12 states, from
 * which OnUpdate takes a pose at the server time minus Delay() and eases the node towards it.
 * Teleports and direct state messages use the same ring but can also place the node at once. The
 * serialization switch gates both the stream and the playback, and a change of owner empties the
 * ring.
 */
#include "world/objects/sync/SmoothSync.h"

#include <cmath>

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"

namespace atrium::objects {

namespace {

constexpr const char* kTeleport = "Receive_SmoothTeleport";
constexpr const char* kState = "Receive_SmoothState";

float SendInterval() {
    // The floor of 1 avoids a division by zero. Ten sends a second give 0.1 s.
    return 1.f / float(std::max(1, relay::Client::Current().settings.serializationsPerSecond));
}

bool IsZero(Vec3 v) {
    return glm::dot(v, v) < 1e-10f;
}

/// The turn that an angular velocity makes in that time.
Quat Spin(Vec3 angularVelocity, float seconds) {
    const float angle = glm::length(angularVelocity) * seconds;
    if (angle < 1e-7f) return Quat();
    return glm::angleAxis(angle, angularVelocity / glm::length(angularVelocity));
}

}  // namespace

void SmoothSync::ListFields(Fields& fields) {
    ATRIUM_FIELDS(positionLerpSpeed, rotationLerpSpeed, maxExtrapolationSeconds);
}

void SmoothSync::OnCreate() {
    WatchMoves();
    _body = Get<physics::Body>();
    // Until a state arrives, LastReceived() gives the node's own pose at creation.
    _last = _current();
    if (Ref<relay::View> view = GetView()) {
        view->Observe(*this);
        _observer = view;
        view->Bind(kTeleport, this, &SmoothSync::_receiveTeleport);
        view->Bind(kState, this, &SmoothSync::_receiveState);
    }
}

void SmoothSync::SetSerialization(bool enabled) {
    // Only a real change stirs the view. IsStill is false while nothing has been written, so
    // switching on leads to a new write.
    if (std::exchange(_isSerializing, enabled) != enabled) _stir();
}

void SmoothSync::_stir() const noexcept {
    if (relay::View* view = _observer.Get()) view->Stir();
}

// A node without a view counts as its own, so it never follows a stream.
bool SmoothSync::_isMine() const {
    const Ref<relay::View> view = GetView();
    return !view || view->IsMine();
}

// Messages from an actor other than the view's controller are ignored.
bool SmoothSync::_fromController(const relay::MessageInfo& info) const {
    const Ref<relay::View> view = GetView();
    return view && info.senderActor == view->ControllerActor();
}

SmoothSync::State SmoothSync::_current() const {
    const scene::Node& node = GetNode();
    State state{relay::Client::Current().ServerTime(), node.Position(), node.Rotation(), node.LocalScale()};
    // A kinematic body reports zero velocities, so followers do not run ahead of it.
    if (_body && !_body->IsKinematic()) {
        state.velocity = _body->Velocity();
        state.angularVelocity = _body->AngularVelocity();
    }
    return state;
}

// With ten sends a second and a ping of 160 ms, the base is 0.1 + 2 * 0.1 = 0.3 s. An offset of
// +0.027 gives 0.327 s, while -0.027 is lifted back to the floor of 0.3 s.
float SmoothSync::Delay() const {
    const float interval = SendInterval();
    const float ping = float(relay::Client::Current().RoundTripTime()) / 1000.f;
    const float base = interval + std::round(ping / interval) * interval;
    return std::max(base + _delayOffset, 3 * interval);
}

float SmoothSync::Latency() const {
    return float(relay::Client::Current().RoundTripTime()) / 1500.f;
}

// Only the ring is emptied: LastReceived() keeps its value, and OnUpdate leaves the node where it
// is until another state arrives.
void SmoothSync::ClearBuffer() {
    _first = _count = 0;
    _isBufferCleared = true;
}

void SmoothSync::WriteStream(relay::StreamWriter& stream) {
    // Reset before the check, so that a skipped write leaves nothing for IsStill to compare with.
    _written.reset();
    if (!_isSerializing) return;
    const State state = _current();
    // ReadStream reads these values in the same order; change both together.
    stream.Write(state.position, state.rotation, state.scale, state.velocity, state.angularVelocity);
    _written = state;
}

bool SmoothSync::IsStill() const {
    if (!_written || !_isSerializing) return false;
    const State now = _current();
    // Compares exactly and leaves out the time, which differs on every call.
    return now.position == _written->position && now.rotation == _written->rotation && now.scale == _written->scale &&
           now.velocity == _written->velocity && now.angularVelocity == _written->angularVelocity;
}

void SmoothSync::ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) {
    // Read in full either way, so that a malformed update is dropped whole.
    const auto position = stream.Read<Vec3>();
    const auto rotation = stream.Read<Quat>();
    const auto scale = stream.Read<Vec3>();
    const auto velocity = stream.Read<Vec3>();
    const auto angularVelocity = stream.Read<Vec3>();
    if (!_isSerializing || _isMine()) return;
    // Stamped with the send time, not the arrival, so uneven delivery does not distort the
    // playback.
    _add({info.sendTime, position, Normalized(rotation), scale, velocity, angularVelocity});
}

void SmoothSync::_receiveState(Vec3 position, Quat rotation, Vec3 scale, Vec3 velocity, Vec3 angularVelocity,
                               const relay::MessageInfo& info) {
    if (!_fromController(info) || _isMine()) return;
    const bool isFirst = _count == 0;
    _add({info.sendTime, position, Normalized(rotation), scale, velocity, angularVelocity});
    // With nothing buffered the node jumps to the state. Otherwise the state just joins the
    // playback, which avoids a visible jump.
    if (isFirst) {
        _place({position, Normalized(rotation)});
        GetNode().SetLocalScale(scale);
    }
}

void SmoothSync::_receiveTeleport(Vec3 position, Quat rotation, Vec3 scale, const relay::MessageInfo& info) {
    if (!_fromController(info) || _isMine()) return;
    // Older states go first, or the playback would glide from the old place to the new one. The
    // new state has zero velocity, so followers do not run past the spot.
    _first = _count = 0;
    _add({info.sendTime, position, Normalized(rotation), scale});
    _place({position, Normalized(rotation)});
    GetNode().SetLocalScale(scale);
}

void SmoothSync::_add(const State& state) {
    _last = state;
    // States that come out of order are dropped: the stream is unreliable.
    if (_count > 0 && state.time < _states[(_first + _count - 1) % kCapacity].time) return;
    // When full, the oldest state makes room: with _first at 11 it moves to 0, and the new state
    // lands in slot 11.
    if (_count == kCapacity) {
        _first = (_first + 1) % kCapacity;
        --_count;
    }
    _states[(_first + _count) % kCapacity] = state;
    ++_count;
}

// Does nothing unless this client controls a networked view. The velocities are not sent.
void SmoothSync::TeleportFromOwner() {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked() || !view->IsMine()) return;
    const State state = _current();
    view->Call(relay::Target::Others, kTeleport, state.position, state.rotation, state.scale);
}

void SmoothSync::SendTransformTo(int actor) {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked() || !view->IsMine()) return;
    const State state = _current();
    view->Call(relay::Actor{actor}, kState, state.position, state.rotation, state.scale, state.velocity,
               state.angularVelocity);
}

void SmoothSync::OnPlayerEnteredRoom(relay::Player& player) {
    if (_updatesEnteringPlayers && _isMine()) SendTransformTo(player.ActorNumber());
}

void SmoothSync::OnOwnershipTransfered(Ref<relay::Player>) {
    // Lets ClearBuffer's flag start afresh for the new owner, whose states must not be blended
    // with those of the previous one.
    _isBufferCleared = false;
    _first = _count = 0;
}

// Gives the pose at a moment on the server's clock, or nothing when the ring is empty. Past the
// newest state it runs ahead by velocity, before the oldest it holds that one, and in between it
// blends the two neighbours.
std::optional<Pose> SmoothSync::_target(double time, Vec3* scale) const {
    if (_count == 0) return std::nullopt;
    const State& newest = _states[(_first + _count - 1) % kCapacity];
    if (time >= newest.time) {
        // At the default limit of 0.3 s, a moment 0.5 s past the newest state moves a node with
        // speed 2 by 0.6, not 1.
        const float ahead = float(std::min(time - newest.time, double(maxExtrapolationSeconds)));
        *scale = newest.scale;
        return Pose{newest.position + newest.velocity * ahead,
                    Normalized(Spin(newest.angularVelocity, ahead) * newest.rotation)};
    }
    const State* before = &_states[_first];
    if (time <= before->time) {
        *scale = before->scale;
        return Pose{before->position, before->rotation};
    }
    for (int i = 1; i < _count; ++i) {
        const State& after = _states[(_first + i) % kCapacity];
        if (after.time >= time) {
            const double span = after.time - before->time;
            // For states at 10.0 and 10.1 s, the moment 10.075 gives 0.75.
            const float t = span > 0 ? float((time - before->time) / span) : 1.f;
            *scale = Lerp(before->scale, after.scale, t);
            return Pose{Lerp(before->position, after.position, t), Slerp(before->rotation, after.rotation, t)};
        }
        before = &after;
    }
    *scale = newest.scale;
    return Pose{newest.position, newest.rotation};
}

void SmoothSync::_place(const Pose& pose) {
    scene::Node& node = GetNode();
    if (_body && !_body->IsKinematic()) {
        if (maintainVelocity) return;
        // Left-over velocities would let the simulation carry the body off the pose set below.
        _body->SetVelocity({});
        _body->SetAngularVelocity({});
    }
    node.SetWorldPose(pose);
}

void SmoothSync::OnUpdate() {
    if (!_isSerializing || _count == 0 || _isMine()) return;
    Vec3 scale{1};
    const std::optional<Pose> target = _target(relay::Client::Current().ServerTime() - Delay(), &scale);
    if (!target) return;
    const scene::Node& node = GetNode();
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    // Eases from where the node stands now, so the gap shrinks each frame: at 0.85 a gap of 1
    // becomes 0.15, then 0.0225. The scale is not eased.
    const Pose goal{Lerp(position, target->position, positionLerpSpeed),
                    Slerp(rotation, target->rotation, rotationLerpSpeed)};
    // Without a change _place is not called, so the body's velocities stay as they are.
    if (goal.position != position || goal.rotation != rotation) _place(goal);
    if (GetNode().LocalScale() != scale) GetNode().SetLocalScale(scale);
}

void SmoothSync::OnFixedUpdate() {
    if (!_body || !_isMine()) return;
    // A body that the simulation moves changes its velocities without a move: one that was kinematic when its view
    // came to rest wakes the view.
    if (!_body->IsKinematic()) _stir();
    // A body with gravity on needs to be asleep to count: at the top of a throw its velocity can
    // be zero for a moment.
    const bool atRest = _body->IsKinematic() || _body->IsSleeping() ||
                        (IsZero(_body->Velocity()) && IsZero(_body->AngularVelocity()) && !_body->useGravity);
    // Fires once on coming to rest, not when the body turns kinematic. _wasAtRest starts true, so
    // a body that is still from the start raises nothing.
    if (atRest && !_wasAtRest && !_body->IsKinematic()) OnAtRest();
    _wasAtRest = atRest;
}

}  // namespace atrium::objects

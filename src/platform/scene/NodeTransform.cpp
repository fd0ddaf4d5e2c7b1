#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace atrium::scene {
namespace {

/// Under a scale of zero nothing can be recovered, and the result is zero.
Vec3 Unscaled(Vec3 v, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) v[axis] = std::abs(scale[axis]) < 1e-12f ? 0 : v[axis] / scale[axis];
    return v;
}

/// A rotation as it appears in a parent whose scale mirrors some axes.
Quat Mirrored(Quat q, Vec3 scale) {
    if (scale.x >= 0 && scale.y >= 0 && scale.z >= 0) return q;
    Vec3 sign(scale.x < 0 ? -1 : 1, scale.y < 0 ? -1 : 1, scale.z < 0 ? -1 : 1);
    return {q.w, q.x * sign.y * sign.z, q.y * sign.x * sign.z, q.z * sign.x * sign.y};
}

/// Leaves a rotation that is as good as normal untouched, so that it reads back as it was set.
Quat Tidied(Quat q) {
    return std::abs(glm::dot(q, q) - 1) < 1e-6f ? q : Normalized(q);
}

}  // namespace

bool Node::_accept(bool finite, const char* what) const {
    if (!finite) Log::Error("{} was given a {} that is not finite", Path(), what);
    return finite;
}

void Node::SetLocalPosition(Vec3 position) {
    if (position == _localPosition || !_accept(IsFinite(position), "position")) return;
    _localPosition = position;
    _moved();
}

void Node::SetLocalRotation(Quat rotation) {
    SetLocalPose({_localPosition, rotation});
}

void Node::SetLocalScale(Vec3 scale) {
    if (scale == _localScale || !_accept(IsFinite(scale), "scale")) return;
    _localScale = scale;
    _scaleChanged();
    _moved();
}

void Node::SetLocalPose(const Pose& pose) {
    _setLocalPose(pose, true);
}

void Node::_setLocalPose(const Pose& pose, bool heeded) {
    if (pose.position == _localPosition && pose.rotation == _localRotation) return;
    if (!_accept(IsFinite(pose.position) && IsFinite(pose.rotation), "pose")) return;
    _localPosition = pose.position;
    _localRotation = Tidied(pose.rotation);
    _moved(heeded);
}

Vec3 Node::Position() const {
    if (!_parent) return _localPosition;
    _refreshWorld();
    return _worldMatrix[3];
}

Quat Node::Rotation() const {
    _refreshWorld();
    return _worldRotation;
}

Vec3 Node::LossyScale() const {
    if (!_parent) return _localScale;
    _refreshWorld();
    const glm::mat4x3& m = _worldMatrix;
    return {Dot(m[0], Right()), Dot(m[1], Up()), Dot(m[2], Forward())};
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->PointToLocal(position) : position);
}
void Node::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? _parent->_mirrored(Inverse(_parent->Rotation()) * rotation) : rotation);
}
void Node::SetWorldPose(const Pose& pose) {
    SetLocalPose(_toLocal(pose));
}
void Node::SetWorldPoseUnheeded(const Pose& pose) {
    _setLocalPose(_toLocal(pose), false);
}

Pose Node::_toLocal(const Pose& world) const {
    if (!_parent) return world;
    return {_parent->PointToLocal(world.position), _parent->_mirrored(Inverse(_parent->Rotation()) * world.rotation)};
}

void Node::_keepWorld(const Pose& pose, Vec3 scale) {
    Pose local = _toLocal(pose);
    if (IsFinite(local.position)) _localPosition = local.position;
    _localRotation = Tidied(local.rotation);
    _localScale = Vec3(1);
    _scaleChanged();
    _worldIsStale = true;  // for the scale just below; the caller then marks all under it
    // Rounding must not creep into the scale of something that is picked up and put down all day.
    Vec3 inherited = LossyScale();
    _localScale = Near(inherited, Vec3(1)) ? scale : Unscaled(scale, inherited);
    _scaleChanged();
}

void Node::LookAt(Vec3 target, Vec3 up) {
    if (!Near(target, Position())) SetRotation(LookRotation(target - Position(), up));
}

void Node::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = AngleAxis(degrees, axis);
    SetWorldPose({point + turn * (Position() - point), turn * Rotation()});
}

Mat4 Node::WorldMatrix() const {
    _refreshWorld();
    return Mat4(_worldMatrix);
}

Vec3 Node::PointToWorld(Vec3 local) const {
    _refreshWorld();
    return _worldMatrix * Vec4(local, 1);
}

Vec3 Node::PointToLocal(Vec3 world) const {
    Vec3 inParent = _parent ? _parent->PointToLocal(world) : world;
    const Vec3 scaled = Inverse(_localRotation) * (inParent - _localPosition);
    return _unitScale ? scaled : Unscaled(scaled, _localScale);
}

uint32_t Node::MoveCount() const {
    uint32_t moves = _moveCount;
    for (const Node* above = _parent; above; above = above->_parent) moves += above->_moveCount;
    return moves;
}

void Node::_moved(bool heeded) {
    ++_moveCount;
    // A stale node has all below it stale already, so unless a watcher waits there that has not heard of a move since
    // it last read its place, there is no one to tell.
    if (_worldIsStale && (!_moveWatcherBelow || (heeded && _watchersTold))) return;
    _spreadMove(heeded);
}

/// A node that changes its parent moves once more than it had, with all below it.
void Node::_reparented(uint32_t movesBefore) {
    _moveCount = movesBefore + 1 - (_parent ? _parent->MoveCount() : 0);
    _spreadMove();
}

void Node::_spreadMove(bool heeded) {
    _worldIsStale = true;
    // A watcher that took no note of a move must hear of the next: until then this node counts as not told.
    _watchersTold = heeded;
    for (size_t i = 0; _hasMoveWatcher && i < _moveWatchers.size(); ++i) {
        if (_moveWatchers[i]->_created) _moveWatchers[i]->OnMoved();
    }
    // Those left out of the list are stale already, with all below them, and no watcher waits there. Once told, a
    // child stays in it only for a watcher below it; the others come back when their world pose is next read.
    Node** link = &_firstToTell;
    while (Node* child = *link) {
        // Each child lies apart from the others: the next one is asked for while this one's are gone through.
        __builtin_prefetch(child->_nextToTell);
        if (!child->_worldIsStale || (child->_moveWatcherBelow && !(heeded && child->_watchersTold))) {
            child->_spreadMove(heeded);
        }
        if (child->_moveWatcherBelow) {
            link = &child->_nextToTell;
        } else {
            *link = std::exchange(child->_nextToTell, nullptr);
            child->_listedForMoves = false;
        }
    }
}

void Node::_refreshWorld() const {
    if (!std::exchange(_worldIsStale, false)) return;
    _watchersTold = false;
    const Mat4 local = Compose(_localPosition, _localRotation, _unitScale ? Vec3(1) : _localScale);
    _worldRotation = _localRotation;
    if (!_parent) {
        _worldMatrix = glm::mat4x3(local);
        return;
    }
    _parent->_refreshWorld();
    _worldMatrix = _parent->_worldMatrix * local;
    _worldRotation = _parent->_worldRotation * _parent->_mirrored(_localRotation);
    _listForMoves();
}

void Node::_scaleChanged() {
    _unitScale = _localScale == Vec3(1);
    _mirrors = _localScale.x < 0 || _localScale.y < 0 || _localScale.z < 0;
}

Quat Node::_mirrored(Quat rotation) const {
    return _mirrors ? Mirrored(rotation, _localScale) : rotation;
}

void Node::_watcherArrived() {
    for (Node* node = this; node; node = node->_parent) node->_watchersTold = false;
}

void Node::_watcherLeft() {
    const auto leads = [](const Ref<Node>& child) { return child->_moveWatcherBelow; };
    for (Node* node = this; node && node->_moveWatcherBelow; node = node->_parent) {
        if (node->_hasMoveWatcher || std::ranges::any_of(node->_children, leads)) return;
        // Its place in its parent's list goes at the next move, unless its world pose is read before.
        node->_moveWatcherBelow = false;
    }
}

void Node::_listForMoves() const {
    if (!_parent || _listedForMoves) return;
    _nextToTell = std::exchange(_parent->_firstToTell, const_cast<Node*>(this));
    _listedForMoves = true;
}

void Node::_unlistForMoves() const {
    if (!_listedForMoves) return;
    // All its siblings go with it: end the list at once, not one child at a time.
    if (_parent->_dying) return _parent->_unlistChildrenForMoves();
    for (Node** link = &_parent->_firstToTell; *link; link = &(*link)->_nextToTell) {
        if (*link != this) continue;
        *link = std::exchange(_nextToTell, nullptr);
        break;
    }
    _listedForMoves = false;
}

void Node::_unlistChildrenForMoves() {
    for (Node* child = std::exchange(_firstToTell, nullptr); child;) {
        child->_listedForMoves = false;
        child = std::exchange(child->_nextToTell, nullptr);
    }
}

}  // namespace atrium::scene

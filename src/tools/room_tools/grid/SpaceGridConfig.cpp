/*
 * Holds the arithmetic behind a grid's settings and watches the origin node for changes.
 * SpaceGridOrigin compares the node with the pose and scale it last noted and raises an event for
 * each difference; SpaceGridConfig turns those events into its own OnChanged, on which the grid
 * places its objects again. The bounds measured by the origin feed the reach and, with
 * snapOutside, the cell size. Init has to bind an origin before these calculations have a size to
 * work from.
 */
#include "tools/room_tools/grid/SpaceGridConfig.h"

#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"

namespace atrium::room_tools {

namespace {

/// New over old on each axis; an axis whose old or new scale is 0 keeps its cells.
Vec3 ScaleRatio(Vec3 now, Vec3 before) {
    Vec3 ratio{1, 1, 1};
    for (int axis = 0; axis < 3; ++axis)
        if (now[axis] != 0 && before[axis] != 0) ratio[axis] = now[axis] / before[axis];
    return ratio;
}

}  // namespace

void SpaceGridConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(snapDistance, rotationSnapValues, maxDistance, minSnapDistance, maxSnapDistance, overlapThreshold,
                  originIsChangeable, changeSnapDistOnResize, matchRotation, snapPlane, autoCalculateDistances,
                  minDistance, colliderForMaxDistance, snapOutside, numObjPerDirection);
}

void SpaceGridConfig::Init(SpaceGridOrigin& origin) {
    // A grid that is restored binds its origin again: listeners of the earlier binding would double each change.
    if (const Ref<SpaceGridOrigin> before = _origin) {
        before->OnPositionChanged.RemoveAll(this);
        before->OnRotationChanged.RemoveAll(this);
        before->OnScaleChanged.RemoveAll(this);
    }
    _origin = origin;
    origin.OnPositionChanged.Add(this, &SpaceGridConfig::_raiseChanged);
    origin.OnRotationChanged.Add(this, &SpaceGridConfig::_raiseChanged);
    origin.OnScaleChanged.Add(this, &SpaceGridConfig::OriginScaleChanged);
    // The collider's bounds must be in place before the calculations below, which read the
    // origin's bounds.
    if (colliderForMaxDistance) origin.SetBounds(colliderForMaxDistance->WorldBounds());
    if (autoCalculateDistances) {
        CalculateMaxDistance();
        if (snapOutside) CalculateOutsideSnapDistances();
    }
}

void SpaceGridConfig::CopyValues(const SpaceGridConfig& source) {
    snapDistance = source.snapDistance;
    rotationSnapValues = source.rotationSnapValues;
    maxDistance = source.maxDistance;
    originIsChangeable = source.originIsChangeable;
    changeSnapDistOnResize = source.changeSnapDistOnResize;
    matchRotation = source.matchRotation;
    snapPlane = source.snapPlane;
    autoCalculateDistances = source.autoCalculateDistances;
    minDistance = source.minDistance;
    snapOutside = source.snapOutside;
    numObjPerDirection = source.numObjPerDirection;
}

// With originIsChangeable off this stays false, so the grid never reports itself ready for an
// update.
bool SpaceGridConfig::OriginHasChanged() const {
    return originIsChangeable && _origin && _origin->HasChanged();
}

void SpaceGridConfig::UpdateOrigin() {
    if (_origin) _origin->UpdateOrigin();
}

// The stored z is left alone, so switching plane snapping off brings the earlier depth back.
Vec3 SpaceGridConfig::GetSnapDistance() const {
    return snapPlane ? Vec3(snapDistance.x, snapDistance.y, 0) : snapDistance;
}

void SpaceGridConfig::SetSnapDistances(float x, float y, float z) {
    // At the default lower limit of 0.05, a request for 0 stays at 0.05, so a cell cannot shrink
    // to nothing here. The event is raised even when clamping leaves the size as it was.
    snapDistance = {Clamp(x, minSnapDistance.x, maxSnapDistance.x), Clamp(y, minSnapDistance.y, maxSnapDistance.y),
                    Clamp(z, minSnapDistance.z, maxSnapDistance.z)};
    OnChanged();
}

void SpaceGridConfig::ToggleSnapPlane() {
    snapPlane = !snapPlane;
    OnChanged();
}

void SpaceGridConfig::SetRotationValues(float x, float y, float z) {
    rotationSnapValues = {x, y, z};
    OnChanged();
}

// Without snapOutside each axis gets 1.1 times its extent, but at least minDistance: extents of
// 0.5, 0.1 and 1 give 0.55, 0.25 and 1.1. With it, the largest axis decides for all three: cells
// of 0.05 give (2 * 1 + 0.025) * 10 = 20.25.
void SpaceGridConfig::CalculateMaxDistance() {
    const Vec3 e = _origin ? _origin->GetBounds().Extents() : Vec3();
    if (!snapOutside) {
        for (int axis = 0; axis < 3; ++axis) maxDistance[axis] = std::max(std::abs(1.1f * e[axis]), minDistance);
        return;
    }
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis) reach = std::max(reach, 2 * e[axis] + 0.5f * snapDistance[axis]);
    reach *= float(numObjPerDirection);
    maxDistance = Vec3(reach);
}

void SpaceGridConfig::CalculateOutsideSnapDistances() {
    const Vec3 e = _origin ? _origin->GetBounds().Extents() : Vec3();
    // Extents are half sizes, hence the 2: a largest extent of 0.4 gives cells of 1.2 on all axes.
    snapDistance = Vec3(1.5f * 2 * std::max({e.x, e.y, e.z}));
}

void SpaceGridConfig::OriginScaleChanged(Vec3 ratio) {
    // The ratio is negative when the scale changes sign, and the absolute value keeps cell sizes
    // positive. Doubling the tool turns cells of 0.05 into 0.1.
    if (changeSnapDistOnResize) snapDistance *= glm::abs(ratio);
    OnChanged();
    CalculateMaxDistance();
}

// Notes the starting pose and clears the node's change flag, so that only later movement is
// reported.
void SpaceGridOrigin::OnCreate() {
    _renderer = GetNode().GetInParents<graphics::Renderer>(scene::Search::All);
    _hasRenderer = bool(_renderer);
    lastPosition = GetNode().Position();
    lastRotation = GetNode().Rotation();
    CalculateSize();
    GetNode().ClearChanged();
}

void SpaceGridOrigin::UpdateOrigin() {
    scene::Node& node = GetNode();
    const Ref<scene::Node> parent = node.Parent();
    if (!Near(node.Position(), lastPosition)) {
        // Noted before the event, because listeners read the noted pose: RotationChecks, for one,
        // takes the rotation from here while objects are being placed.
        lastPosition = node.Position();
        OnPositionChanged();
    }
    if (!Near(node.Rotation(), lastRotation)) {
        lastRotation = node.Rotation();
        OnRotationChanged();
    }
    // An origin that has measured nothing, such as the world grid's, has no scale to compare.
    if (parent && _scale != Vec3() && !Near(parent->LocalScale(), _scale)) {
        lastPosition = node.Position();
        // CalculateSize overwrites _scale, so the old value is kept for the ratio. Measuring comes
        // before the event because its listener computes the reach from the new bounds.
        const Vec3 before = _scale;
        CalculateSize();
        OnScaleChanged(ScaleRatio(_scale, before));
    }
    CalculateSize();
    // Cleared last, once the changes have been handled; otherwise HasChanged would keep asking for
    // updates.
    node.ClearChanged();
}

void SpaceGridOrigin::CalculateSize() {
    const Ref<scene::Node> parent = GetNode().Parent();
    // Without a renderer or a parent, the scale and the box keep their earlier values.
    if (!_hasRenderer || !_renderer || !parent) return;
    _scale = parent->LocalScale();
    // The renderer's box as if the parent stood unturned, so that it lies along the parent's own axes.
    const Mat4 unturned = Compose(parent->Position(), Quat(), parent->LossyScale());
    // The renderer's place relative to the parent, which is then put back without the parent's
    // turn. A tool with extents of 0.5 and 0.1, turned 45 degrees between those axes, would
    // otherwise measure about 0.42 on both.
    const Mat4 relative = glm::inverse(parent->WorldMatrix()) * _renderer->GetNode().WorldMatrix();
    _boundingBox = _renderer->LocalBounds().Transformed(unturned * relative);
}

}  // namespace atrium::room_tools

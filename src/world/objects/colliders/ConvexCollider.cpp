/*
 * Builds the one collider that stands in for an object, trying the source's mesh first and the box
 * of the bounds above the helper second. The helper node then moves under the source with an
 * identity local transform, so that a collider given in the source's space fits it. When both ways
 * fail the node destroys itself, so a caller must drop the helper after a false result.
 */
#include "world/objects/colliders/ConvexCollider.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/Colliders.h"

namespace atrium::objects {

void ConvexCollider::OnCreate() {
    GetNode().SetLayer(scene::layer::kTransparentFx);
    if (!_meshColliderSourceObject) _meshColliderSourceObject = GetNode();
}

bool ConvexCollider::TryCreateCollider() {
    if (!_meshColliderSourceObject) _meshColliderSourceObject = GetNode();
    if (!_tryProcessMeshCollider() && !_tryProcessBoxCollider()) {
        GetNode().Destroy();
        return false;
    }
    // Comes after the collider is made, because the box path finds the bounds through the present
    // parents and reads the present local scale, which this step resets to 1.
    _updateTransform();
    auto& tags = GetNode().Add<core::TagComponent>();
    for (const char* tag : {"Unsnappable", "Unpaintable", kPhysicsConvexColliderTag}) tags.AddTag(tag);
    return true;
}

bool ConvexCollider::_tryProcessMeshCollider() {
    const Ref<physics::MeshCollider> source = _meshColliderSourceObject->Get<physics::MeshCollider>();
    // A mesh whose data is not at hand makes no hull: the box stands in.
    if (!source || !source->GetMesh() || source->GetMesh()->positions.empty()) return false;
    _collider = &physics::AddMeshCollider(GetNode(), source->GetMesh(), true);
    return true;
}

bool ConvexCollider::_tryProcessBoxCollider() {
    const Ref<IDynamicBounds> dynamicBounds = GetNode().GetInParents<IDynamicBounds>();
    if (!dynamicBounds) return false;
    const Bounds bounds = dynamicBounds->GetBounds(true);
    // The box is all zero while no measurement has found anything.
    if (bounds.center == Vec3{} && bounds.size == Vec3{}) return false;
    // The box lies in the source's space, where the helper ends up with unit scale.
    const scene::Node& source = *_meshColliderSourceObject;
    // With the helper at local scale 1, a world size of 4 under a source scaled by 2 gives a box
    // of 2, which covers 4 again once the helper hangs there.
    const Vec3 size = bounds.size * GetNode().LocalScale() / source.LossyScale();
    _collider = &physics::AddBoxCollider(GetNode(), size, source.PointToLocal(bounds.center)).SetTrigger();
    return true;
}

void ConvexCollider::_updateTransform() {
    scene::Node& node = GetNode();
    // The copied mesh and the box are both in the source's space.
    if (_meshColliderSourceObject && _meshColliderSourceObject.Get() != &node)
        node.SetParent(_meshColliderSourceObject, scene::Keep::Local);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(Vec3{1});
}

bool ConvexCollider::TryCreateCollider(scene::Node& source) {
    SetMeshColliderSource(source);
    return TryCreateCollider();
}

void ConvexCollider::EnableCollider() {
    if (_collider) _collider->SetEnabled(true);
}

void ConvexCollider::DisableCollider() {
    if (_collider) _collider->SetEnabled(false);
}

Ref<ConvexCollider> CreateConvexColliderHelper(scene::Node& root) {
    auto& helper = root.AddChild("ConvexColliderHelper").Add<ConvexCollider>();
    helper.SetMeshColliderSource(root);
    // The helper node is destroyed already, so only an empty reference may leave here.
    if (!helper.TryCreateCollider()) return {};
    helper.DisableCollider();
    return helper;
}

}  // namespace atrium::objects

/*
 * Hands an author's box collider to the DynamicBounds at the root of the tree, in place of a
 * measured box. On start the collider's box is brought into the root's frame, marked as given and
 * stored, which also ends a running measurement. After that the collider and the provider's node
 * may be removed; every early return leaves both in place.
 */
#include "world/objects/bounds/CustomBoundsProvider.h"

#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

void CustomBoundsProvider::ListFields(Fields& fields) {
    ATRIUM_FIELDS(destroyColliderAfterApply, destroyComponentAfterApply, customBounds);
}

Bounds CustomBoundsProvider::ConvertToRootLocalBounds(const physics::BoxCollider& collider, const scene::Node& root) {
    const scene::Node& own = collider.GetNode();
    // At a root scaled by 2, an unscaled child's box of size 1 comes out as 2, which
    // SetPrecalculatedBounds divides back to 1.
    return {root.PointToLocal(own.PointToWorld(collider.Center())), collider.Size() * own.LossyScale()};
}

void CustomBoundsProvider::ApplyBoundsToParent() {
    scene::Node& root = GetNode().Root();
    if (!root.Get<IThreeDSnappable>()) return;
    const Ref<DynamicBounds> bounds = root.Get<DynamicBounds>();
    if (!bounds)
        return Log::Error("[{}] No DynamicBounds found in parent hierarchy. Has root: {}", "CustomBoundsProvider",
                          root.name);
    const Ref<physics::BoxCollider> collider = customBounds ? customBounds : Get<physics::BoxCollider>();
    if (!collider) return Log::Error("[CustomBoundsProvider] No BoxCollider found on {}", GetNode().name);

    DynamicBoundsData data;
    data.SetPrecalculatedBounds(ConvertToRootLocalBounds(*collider, bounds->GetNode()), bounds->GetNode());
    bounds->SetBoundsData(data);
    if (destroyColliderAfterApply) collider->Destroy();
    if (destroyComponentAfterApply) GetNode().Destroy();
}

}  // namespace atrium::objects

/*
 * Spawns a model under a grabbable object and shifts it so that the middle of its measured box
 * lies on the object's origin. `_init` keeps a fixed order: the model must exist before
 * `_generateCollider` can measure it, and `_moveChildItem` reads the `bounds` that this
 * measurement leaves. `Dispose` empties both references, so a second call finds nothing to
 * destroy.
 */
#include "people/editor/tools/BaseInteractable.h"

#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::editor {

void BaseInteractable::_init(const scene::Template* source) {
    if (const Ref<physics::Body> body = Get<physics::Body>()) body->SetKinematic(true);
    interactable = Get<toolkit::Interactable>();
    if (!source || !*source) return;
    scene::Node& asset = scene::Instantiate(*source, {.parent = GetNode()});
    spawnedAsset = asset;
    bounds = _generateCollider(asset);
    _moveChildItem(asset);
}

Bounds BaseInteractable::_generateCollider(scene::Node& asset) {
    std::vector<Ref<graphics::MeshRenderer>> plain, skinned;
    for (const Ref<graphics::MeshRenderer>& renderer : asset.GetAllInChildren<graphics::MeshRenderer>()) {
        if (!renderer->mesh) continue;
        (dynamic_cast<graphics::SkinnedMeshRenderer*>(renderer.Get()) ? skinned : plain).push_back(renderer);
    }
    Ref<physics::BoxCollider> made;
    const std::vector<Ref<physics::Collider>> own = asset.GetAllInChildren<physics::Collider>(scene::Search::All);
    if (!own.empty()) {
        // A model that brings its own box is measured by it, as the model stands by itself: in the world's space of
        // a model at the origin, so that the grab point comes to its middle and not to the world's.
        if (const Ref<physics::BoxCollider> box = asset.Get<physics::BoxCollider>())
            return {box->Center() * asset.LocalScale(), box->Size() * asset.LocalScale()};
    } else {
        // The size is a placeholder; the measured box replaces it further down. A model with
        // colliders of its own gets no box here, and `made` stays null.
        made = physics::AddBoxCollider(asset, Vec3(0.1f));
        made->SetTrigger();
        asset.SetLayer(scene::layer::kIgnoreRaycast);
    }
    Bounds measured;
    Vec3 reference{};
    bool first = true;
    // Plain meshes go first, so a skinned mesh supplies `reference` only when there is no plain
    // one.
    for (const auto* list : {&plain, &skinned}) {
        for (const Ref<graphics::MeshRenderer>& renderer : *list) {
            const Bounds& meshBounds = renderer->mesh->GetBounds();
            if (first) {
                measured = meshBounds;
                reference = renderer->GetNode().Position();
                first = false;
            } else {
                measured.Include(meshBounds);
            }
        }
    }
    // Moves the centre by the first renderer's place in the model. In an unscaled, unturned model,
    // a mesh centred at (0, 0.1, 0) on a node 0.2 up gives (0, 0.3, 0).
    measured.center += asset.PointToLocal(reference);
    if (made) {
        made->SetCenter(measured.center);
        made->SetSize(measured.size);
    }
    return measured;
}

void BaseInteractable::_moveChildItem(scene::Node& asset) {
    for (const Ref<scene::Node>& node : GetNode().Tree(scene::Search::All)) {
        if (node->name.find("head_JNT") == std::string::npos) continue;
        asset.SetLocalPose({});
        _rotationOffset = glm::inverse(GetNode().Rotation()) * asset.Rotation();
        asset.SetLocalRotation(_rotationOffset);
        break;
    }
    // Starting from a zero offset, a box centred at (0, 0.3, 0) puts the model at (0, -0.3, 0).
    _positionOffset -= bounds.center;
    asset.SetLocalPosition(_positionOffset);
}

void BaseInteractable::Dispose() {
    interactable = {};
    if (spawnedAsset) spawnedAsset->Destroy();
    spawnedAsset = {};
}

}  // namespace atrium::editor

// A 3D model's physics comes from the preset that its name names: the master reads it, and all apply it.

#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

constexpr const char* kConvexHelperTag = "ConvexCollisionHelper";

// An empty key or a missing parser gives no settings, which ApplyPhysicsPreset turns into
// defaults.
std::optional<PhysicPresetSettings> Parse(const std::string& key) {
    const auto& parse = PhysicCompanions::Current().parsePhysicsPreset;
    if (key.empty() || !parse) return std::nullopt;
    return parse(key);
}

// Outside a room there is no master to wait for, so a lone user decides as one.
bool IsMasterOrAlone() {
    const relay::Client& client = relay::Client::Current();
    return !client.InRoom() || client.IsMaster();
}

}  // namespace

// Only stores the key. It is applied when the 3D item reports that it is instantiated, so this has
// to run before that event, as BuiltInModel does. Without a name reader the key becomes empty; an
// object with fixed settings keeps the key it has.
void PhysicObject::CheckNameForPhysicPreset() {
    if (!IsMasterOrAlone() || hasFixedSettings) return;
    const auto& fromName = PhysicCompanions::Current().presetIdFromName;
    _presetKey = fromName ? fromName(RootObject().name) : std::string();
}

void PhysicObject::_initializeThreeDItem() {
    Get<IThreeDItem>()->Instantiated().Add(this, &PhysicObject::_onThreeDItemInstantiated);
}

void PhysicObject::_onThreeDItemInstantiated() {
    // Stands before the master check, so the limit does not depend on who reads the preset.
    LimitLinearVelocityOnPlainPhysicObject();
    if (!IsMasterOrAlone()) return;
    AssignPhysicPreset(_presetKey);
    if (_data.Sync) _data.Sync->Send_PhysicKey(_presetKey);
}

// The settings go in first, as they can switch the physics handler before the object is asked
// whether it is active. OnInitialized is cleared once fired, so a listener hears of one
// assignment, and a later key reaches only those added since.
void PhysicObject::AssignPhysicPreset(const std::string& presetKey) {
    _presetKey = presetKey;
    ApplyPhysicsPreset(Parse(presetKey));
    if (!IsActivePhysicsObject()) return;
    DisableSnapAndAlignOnInstantiation();
    _configurePhysics();
    OnInitialized();
    OnInitialized.Clear();
}

// The interaction has to come before the material, which picks the physics handler from the
// kinematic flag set there. A missing preset is passed on as empty parts, not skipped, so gravity,
// interpolation and detection return to their defaults.
void PhysicObject::ApplyPhysicsPreset(const std::optional<PhysicPresetSettings>& preset) {
    _updatePhysicInteraction(preset ? preset->physicInteraction : std::nullopt);
    _updatePhysicMaterial(preset ? preset->physicMaterialSettings : std::nullopt);
    _updateRigidBody(preset ? preset->rigidbodySettings : std::nullopt);
    _updateAdditionalSettings(preset ? preset->additionalSettings : std::nullopt);
}

void PhysicObject::_updatePhysicInteraction(const std::optional<PhysicPresetSettings::Interaction>& settings) {
    // No settings mean kinematic with gravity on. With isKinematic false and useGravity true, the
    // object is configured to be simulated and to fall.
    _isKinematicConfigured = !settings || settings->isKinematic;
    if (_data.Rigidbody) _data.Rigidbody->useGravity = !settings || settings->useGravity;
}

void PhysicObject::_updatePhysicMaterial(const std::optional<PhysicPresetSettings::Material>& settings) {
    std::shared_ptr<physics::Surface> surface;
    if (settings) surface = std::make_shared<physics::Surface>(settings->surface);
    // Runs without a material too, since the handler depends on the interaction alone. Fixed
    // settings outrank the preset's flag.
    _switchPhysicsHandlerBasedOnKinematicState(hasFixedSettings ? isFixedKinematic : _isKinematicConfigured);
    if (settings) {
        for (const Ref<physics::Collider>& collider :
             RootObject().GetAllInChildren<physics::Collider>(scene::Search::All))
            collider->SetSurface(surface);
        UpdateMass(0);
        UpdateDampingBasedOnCurrentScale(0);
    }
    // From here on only objects that are neither active nor fixed are handled: they lose their
    // button and their physics, and just these get convex meshes.
    if (IsActivePhysicsObject() || hasFixedSettings) return;
    _disablePhysicsButton();
    EnablePhysics(false);
    if (settings && settings->isConvex) UpdateMeshCollider(true);
}

void PhysicObject::_updateRigidBody(const std::optional<PhysicPresetSettings::Rigidbody>& settings) {
    if (!_data.Rigidbody) return;
    _data.Rigidbody->interpolation = settings ? settings->interpolation : physics::Interpolation::None;
    _data.Rigidbody->detection = settings ? settings->detection : physics::Detection::Discrete;
}

void PhysicObject::_updateAdditionalSettings(const std::optional<PhysicPresetSettings::Additional>& settings) {
    // Without settings nothing is added, but what an earlier preset added is not taken away here
    // either.
    const auto& add = PhysicCompanions::Current().addAdditionalComponents;
    if (settings && add) add(RootObject().Root(), *settings);
}

void PhysicObject::UpdateMeshCollider(bool convex) {
    for (const Ref<physics::MeshCollider>& collider :
         RootObject().GetAllInChildren<physics::MeshCollider>(scene::Search::All)) {
        // The helper's own collider is left alone, so that it keeps its trigger state and shape.
        if (core::TagComponent::HasTag(kConvexHelperTag, *collider)) continue;
        // Comes before the mesh check, so a collider that has no mesh yet stops being a trigger as
        // well.
        collider->SetTrigger(false);
        const std::shared_ptr<graphics::Mesh>& mesh = collider->GetMesh();
        if (!mesh) continue;
        if (mesh->positions.empty()) {
            // The mesh's data is not at hand, so no hull can be made of it.
            _data.SetPhysicsEnabled(false);
            _disablePhysicsButton();
        } else if (collider->IsConvex() != convex) {
            collider->SetConvex(convex);
        }
    }
}

// An item that is already there is handled at once, since its event may have fired before;
// otherwise the work waits for it.
void PhysicObject::DisableSnapAndAlignOnInstantiation() {
    const Ref<IThreeDItem> item = GetNode().Root().Get<IThreeDItem>();
    if (!item) return;
    if (item->IsInstantiated()) return _disableSnappingAndAlignment();
    item->Instantiated().Add(this, &PhysicObject::_disableSnappingAndAlignment);
}

void PhysicObject::_disableSnappingAndAlignment() {
    if (const Ref<IThreeDSnappable> snappable = Get<IThreeDSnappable>()) snappable->DisableSnapping();
    if (const Ref<IAlignable> alignable = Get<IAlignable>()) alignable->DisableAlignment();
    _isKinematicOnGrab = false;
    // The tag component is added when the root has none, so the tag is set either way.
    Ref<core::TagComponent> tags = RootObject().Get<core::TagComponent>();
    if (!tags) tags = RootObject().Add<core::TagComponent>();
    tags->AddTag("Unsnappable");
}

// An existing helper anywhere below the node, or an earlier DestroyConvexColliderHelper, keeps a
// second one from being made. A helper that makes its collider starts with it disabled.
void PhysicObject::_initializeConvexColliderHelper() {
    if (GetNode().GetInChildren<IConvexHelper>(scene::Search::All) || !_shouldCreateConvexCollider) return;
    const auto& add = PhysicCompanions::Current().addConvexHelper;
    if (!add) return;
    _convexHelperCollider = add(GetNode());
    if (!_convexHelperCollider) return;
    _convexHelperCollider->HelperNode().name = "Convex Collider";
    if (_convexHelperCollider->TryCreateCollider(RootObject())) _convexHelperCollider->SetColliderEnabled(false);
}

void PhysicObject::DestroyConvexColliderHelper() {
    if (_convexHelperCollider) {
        _convexHelperCollider->HelperNode().Destroy();
        _convexHelperCollider = {};
    } else {
        // Nothing has been made yet, so the request is remembered and a later
        // _initializeConvexColliderHelper makes none.
        _shouldCreateConvexCollider = false;
    }
}

void PhysicObject::_clearSmoothSyncBufferOnClients() {
    // Only a follower has streamed states to drop; the owner is left out.
    if (!IsMine() && _data.Sync) _data.Sync->GetSmoothSync()->ClearBuffer();
}

}  // namespace atrium::objects

/*
 * Makes this module known to the rest of the program in one call. It registers component types and
 * templates under names, sets up the physics presets and the name parser, listens for loaded
 * scenes, fills the hooks of physics objects and adds the physics and snapping tools. Nothing is
 * placed in a scene here; most of the work is storing names, types and builder functions for later
 * use.
 */
#include "world/objects/Register.h"

#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "world/objects/PhotonKillZone.h"
#include "world/objects/PhysicParts.h"
#include "world/objects/bounds/CustomBoundsProvider.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/colliders/AvoidCollision.h"
#include "world/objects/colliders/ConvexCollider.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/collision/PhysicRacket.h"
#include "world/objects/collision/PreCollisionCheck.h"
#include "world/objects/components/CollisionEvents.h"
#include "world/objects/components/MenuReach.h"
#include "world/objects/components/Respawnable.h"
#include "world/objects/components/RigidbodyContainer.h"
#include "world/objects/components/StickySurface.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/presets/PhysicManager.h"
#include "world/objects/presets/PhysicPresets.h"
#include "world/objects/presets/PhysicSuffixes.h"
#include "world/objects/presets/SuffixNameParser.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/objects/snapping/DynamicSnapSyncPhoton.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapSyncPhoton.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/objects/templates/PhysicsTools.h"
#include "world/objects/templates/SnapTools.h"

namespace atrium::objects {

// Meant to run once: a second call would add a second listener for loaded scenes.
void Register() {
    // The string is the registered name and does not follow the class: renaming the type in C++
    // leaves it unchanged, and changing the string changes the name under which the component is
    // known.
    scene::RegisterComponent<PhotonKillZone>("PhotonKillZone");
    scene::RegisterComponent<SmoothSync>("SmoothSync");
    scene::RegisterComponent<MenuReach>("MenuReach");
    scene::RegisterComponent<PhysicSync>("PhysicSync");
    scene::RegisterComponent<PhysicObject>("PhysicObject");
    scene::RegisterComponent<BuiltInModel>("BuiltInModel");
    // The builder is passed, not called. It takes the root node and adds the view, the collider
    // and the kill zone itself.
    scene::RegisterTemplate(PhotonKillZone::kTemplate, BuildKillZone);

    RegisterPhysicPresets();
    SuffixNameParser::Initialize();
    // Put off until a scene has loaded, and run again after each later load, since the listener is
    // not removed here. It ignores both arguments, so the scene and the load mode make no
    // difference.
    scene::SceneEvents::Current().OnLoaded.Add(
        [](scene::Scene&, scene::LoadMode) { PhysicSuffixes::InitializeOnStart(); });
    scene::RegisterComponent<PhysicManager>("PhysicManager");
    scene::RegisterComponent<PhysiscsConfig>("PhysiscsConfig");
    scene::RegisterComponent<ConvexCollider>("ConvexCollider");
    scene::RegisterComponent<AvoidCollision>("AvoidCollision");
    scene::RegisterComponent<TriggerCollider>("TriggerCollider");
    // StickySurface, AddConstantForce and RigidbodyContainer are also added directly by type in
    // AddAdditionalComponents, when a preset asks for them; the registration makes them available
    // by name too.
    scene::RegisterComponent<StickySurface>("StickySurface");
    scene::RegisterComponent<AddConstantForce>("AddConstantForce");
    scene::RegisterComponent<CollisionEvents>("CollisionEvents");
    scene::RegisterComponent<CollisionSoundPlayer>("CollisionSoundPlayer");
    scene::RegisterComponent<CustomCenterOfMass>("CustomCenterOfMass");
    scene::RegisterComponent<CustomSnapHandle>("CustomSnapHandle");
    // Both templates store a builder function under a constant name, as the kill zone's does.
    scene::RegisterTemplate(kPhysicsObjectTemplate, BuildPhysicsObject);
    scene::RegisterTemplate(kPhysicsBallTemplate, BuildPhysicsBall);
    scene::RegisterComponent<RigidbodyContainer>("RigidbodyContainer");
    scene::RegisterComponent<Respawnable>("Respawnable");
    scene::RegisterComponent<PreCollisionCheck>("PreCollisionCheck");
    scene::RegisterComponent<PhysicRacket>("PhysicRacket");
    scene::RegisterComponent<DynamicBounds>("DynamicBounds");
    scene::RegisterComponent<CustomBoundsProvider>("CustomBoundsProvider");
    scene::RegisterComponent<DynamicShadowPlaneController>("DynamicShadowPlaneController");
    scene::RegisterComponent<DynamicSnapSyncPhoton>("DynamicSnapSyncPhoton");
    scene::RegisterComponent<CanvasSnapSurface>("CanvasSnapSurface");
    scene::RegisterComponent<DynamicSnappableObject>("DynamicSnappableObject");
    scene::RegisterComponent<ThreeDSnappableObject>("ThreeDSnappableObject");
    // The hooks of physics objects are empty of this module's parts until this call, so physics
    // objects that rely on them should be created only after Register has run.
    InstallPhysicCompanions();
    RegisterPhysicsTools();

    scene::RegisterComponent<SnappableObject>("SnappableObject");
    scene::RegisterComponent<SnapSurface>("SnapSurface");
    scene::RegisterComponent<SnapSyncPhoton>("SnapSyncPhoton");
    scene::RegisterComponent<DynamicSnapManager>("DynamicSnapManager");
    RegisterSnapTools();
}

}  // namespace atrium::objects

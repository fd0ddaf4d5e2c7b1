/*
 * Hands the scene registry the names under which this module's components, resources and templates
 * can be asked for. Component types are passed as template arguments beside a string, while
 * resources and templates are passed as a name and a function that builds them. No call uses the
 * result of another, and nothing is kept here: all that results from it lives in the registry. The
 * long list of includes is there because each type and builder named below has to be declared
 * first.
 */
#include "world/interaction/Register.h"

#include "platform/scene/Resources.h"
#include "world/interaction/actions/ButtonEvent.h"
#include "world/interaction/actions/OnButton.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/actions/Watchers.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/BasicJoin.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/buttons/NetworkedControllable.h"
#include "world/interaction/buttons/UserRoleToggle.h"
#include "world/interaction/grab/GrabAttach.h"
#include "world/interaction/grab/GrabHelpers.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/interaction/input/ActionSchemeSwitcher.h"
#include "world/interaction/locomotion/ScreenshotCapture.h"
#include "world/interaction/pointer/AttachCameraToCanvas.h"
#include "world/interaction/pointer/TrackedRaycast.h"
#include "world/interaction/poses/PoseHand.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/interaction/rig/ControllerHelper.h"
#include "world/interaction/rig/FollowDevice.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/interaction/teleport/PersonalSpace.h"
#include "world/interaction/teleport/TeleportHelpers.h"
#include "world/interaction/walker/AvatarWalkerController.h"
#include "world/interaction/walker/ScreenInput.h"

namespace atrium::interaction {

// Must run before anything looks up one of these names. A new component needs its header above and
// a line here, or its name stays unknown to the registry. The function has no guard of its own, so
// each call hands over the whole list again.
void Register() {
    // Each component is entered under a string equal to its class name, but nothing ties the two
    // together. The compiler checks the type and not the text, so a misspelt string still builds,
    // and renaming a class leaves its string as it was. Whatever refers to a component by name
    // depends on the string, so that is the half to keep stable.
    scene::RegisterComponent<Button>("Button");
    scene::RegisterComponent<Toggle>("Toggle");
    scene::RegisterComponent<ToggleLamp>("ToggleLamp");
    scene::RegisterComponent<RadioGroup>("RadioGroup");
    scene::RegisterComponent<ButtonPointerTrigger>("ButtonPointerTrigger");
    scene::RegisterComponent<ButtonColorAppearance>("ButtonColorAppearance");
    scene::RegisterComponent<ButtonTransformAppearance>("ButtonTransformAppearance");
    scene::RegisterComponent<UserRoleToggle>("UserRoleToggle");
    // The prefix is part of both the class name and the string, so a lookup has to include it:
    // "TouchableObject" alone is not registered here. The Collider variants are separate types
    // with entries of their own.
    scene::RegisterComponent<VRTK_TouchableObject>("VRTK_TouchableObject");
    scene::RegisterComponent<ColliderTouchableObject>("ColliderTouchableObject");
    scene::RegisterComponent<VRTK_GrabbableObject>("VRTK_GrabbableObject");
    scene::RegisterComponent<ColliderGrabbableObject>("ColliderGrabbableObject");
    scene::RegisterComponent<SnapOnSpawn>("SnapOnSpawn");
    scene::RegisterComponent<CameraRigSpawnPoint>("CameraRigSpawnPoint");
    scene::RegisterComponent<NetworkedButtonPhoton>("NetworkedButtonPhoton");
    scene::RegisterComponent<NetworkedControllable>("NetworkedControllable");
    scene::RegisterComponent<DestinationPoint>("DestinationPoint");
    scene::RegisterComponent<PersonalSpaceCollider>("PersonalSpaceCollider");
    scene::RegisterComponent<ButtonEvent>("ButtonEvent");
    scene::RegisterComponent<OnButton>("OnButton");
    scene::RegisterComponent<TransformAction>("TransformAction");
    scene::RegisterComponent<SeatedAction>("SeatedAction");
    scene::RegisterComponent<OculusHotkey>("OculusHotkey");
    scene::RegisterComponent<ObjectGazeDetect>("ObjectGazeDetect");
    scene::RegisterComponent<TriggerPointer>("TriggerPointer");
    scene::RegisterComponent<AttachCameraToCanvas>("AttachCameraToCanvas");
    scene::RegisterComponent<FixedPointHitAdjustment>("FixedPointHitAdjustment");
    scene::RegisterComponent<FollowDevice>("FollowDevice");
    scene::RegisterComponent<ProximityTracker>("ProximityTracker");
    scene::RegisterComponent<ProximityPoint>("ProximityPoint");
    scene::RegisterComponent<UpdateMaterialPosition>("UpdateMaterialPosition");
    scene::RegisterComponent<VRTK_FollowObjectGrabAttach>("VRTK_FollowObjectGrabAttach");
    scene::RegisterComponent<GrabLayerSwitcher>("GrabLayerSwitcher");
    scene::RegisterComponent<VRTK_OvrGrabPose>("VRTK_OvrGrabPose");
    scene::RegisterComponent<VRTK_AnchorHandler>("VRTK_AnchorHandler");
    scene::RegisterComponent<VRTK_ConfigureInteractable>("VRTK_ConfigureInteractable");
    scene::RegisterComponent<VRTK_TeleportButton>("VRTK_TeleportButton");
    scene::RegisterComponent<VRTK_TeleportFixPhysics>("VRTK_TeleportFixPhysics");
    // These two names differ only in their ending and belong to different types. Swapping the
    // strings would still compile, and each name would then give the other's component.
    scene::RegisterComponent<ControllerHelper>("ControllerHelper");
    scene::RegisterComponent<ControllerHelp>("ControllerHelp");
    scene::RegisterComponent<HandPoseCreator>("HandPoseCreator");
    scene::RegisterComponent<ScreenshotCapture>("ScreenshotCapture");
    scene::RegisterComponent<BasicJoin>("BasicJoin");
    scene::RegisterComponent<AvatarWalkerController>("AvatarWalkerController");
    scene::RegisterComponent<AvatarCharacterInput>("AvatarCharacterInput");
    scene::RegisterComponent<AvatarCameraInput>("AvatarCameraInput");
    scene::RegisterComponent<VirtualJoystick>("VirtualJoystick");
    scene::RegisterComponent<ScreenInputManager>("ScreenInputManager");
    scene::RegisterComponent<TouchClickInputManager>("TouchClickInputManager");
    scene::RegisterComponent<TouchClickTeleport>("TouchClickTeleport");
    // Resources are named by path and not by type, so the type argument can't be told from the
    // string: "Input/XRInputActions" yields an InputActionAsset. The builder is passed without
    // being called, which leaves it to the registry when to run it.
    scene::RegisterResource<HandPoseDefinition>("Hands/DefaultGrabPose", MakeDefaultGrabPose);
    scene::RegisterResource<InputActionAsset>("Input/XRInputActions", MakeRigInputActions);
    // Templates are given by name and builder alone, with no type argument. "Hands/PoseHand"
    // shares its prefix with the grab pose above but is entered through a different call, so the
    // prefix does not tell a resource from a template.
    scene::RegisterTemplate("Rig", BuildRig);
    scene::RegisterTemplate("Hands/PoseHand", BuildPoseHand);
}

}  // namespace atrium::interaction

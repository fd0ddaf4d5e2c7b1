#include "world/interaction/Register.h"

#include "platform/scene/Resources.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/buttons/NetworkedControllable.h"
#include "world/interaction/buttons/UserRoleToggle.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::interaction {

void Register() {
    scene::RegisterComponent<Button>("Button");
    scene::RegisterComponent<Toggle>("Toggle");
    scene::RegisterComponent<ToggleLamp>("ToggleLamp");
    scene::RegisterComponent<RadioGroup>("RadioGroup");
    scene::RegisterComponent<ButtonPointerTrigger>("ButtonPointerTrigger");
    scene::RegisterComponent<ButtonColorAppearance>("ButtonColorAppearance");
    scene::RegisterComponent<ButtonTransformAppearance>("ButtonTransformAppearance");
    scene::RegisterComponent<UserRoleToggle>("UserRoleToggle");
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
    scene::RegisterTemplate("Rig", BuildRig);
}

}  // namespace atrium::interaction

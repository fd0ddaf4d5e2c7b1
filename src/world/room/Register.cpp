/*
 * Registers this module's components with the scene system, each under a string equal to its class
 * name. Some of the types, such as `SyncFloat` and `OwnershipRequester`, have no include of their
 * own here and arrive through the headers of related ones.
 */
#include "world/room/Register.h"

#include "platform/scene/Resources.h"
#include "world/room/location/AssetToggleState.h"
#include "world/room/location/PhotonViewGroupSetter.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/PhotonAnimatorView.h"
#include "world/room/views/PhotonRigidbodyView.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::room {

// The compiler does not compare the strings with the types. Renaming a class therefore leaves its
// registered name as it was, and a new component needs its own line here.
void Register() {
    scene::RegisterComponent<AssetToggleState>("AssetToggleState");
    scene::RegisterComponent<OwnershipRequester>("OwnershipRequester");
    scene::RegisterComponent<Parentable>("Parentable");
    scene::RegisterComponent<PhotonRigidbodyView>("PhotonRigidbodyView");
    scene::RegisterComponent<PhotonSyncFloatObservable>("PhotonSyncFloatObservable");
    scene::RegisterComponent<PhotonTransformView>("PhotonTransformView");
    scene::RegisterComponent<PhotonAnimatorView>("PhotonAnimatorView");
    scene::RegisterComponent<PhotonViewGroupSetter>("PhotonViewGroupSetter");
    scene::RegisterComponent<SyncFloat>("SyncFloat");
    scene::RegisterComponent<ToolInstance>("ToolInstance");
    scene::RegisterComponent<VRParentContainer>("VRParentContainer");
    scene::RegisterComponent<VRParentSyncPhoton>("VRParentSyncPhoton");
}

}  // namespace atrium::room

/*
 * Enters the core module's component classes in the scene platform's registry, each under a string
 * name, and then has the material converter register its old shaders. `Register` is the one entry
 * point; it takes nothing, returns nothing and keeps no state of its own. The headers are needed
 * because `RegisterComponent` takes the class as a template argument, so a new component needs
 * both its include and a line below.
 */
#include "foundation/core/Register.h"

#include "foundation/core/android/DeepLink.h"
#include "foundation/core/colliders/CollisionUtils.h"
#include "foundation/core/colliders/TagComponent.h"
#include "foundation/core/diagnostics/DebugToggler.h"
#include "foundation/core/flow_list/FlowListOld.h"
#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "foundation/core/input/HotKeyEvent.h"
#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/core/navigation/QVXDoozyNavigation.h"
#include "foundation/core/navigation/TextMeshLinkHandler.h"
#include "foundation/core/network/UDPDiscoveryClient.h"
#include "foundation/core/network/UDPDiscoveryServer.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "foundation/core/scene_tools/CloneCamera.h"
#include "foundation/core/scene_tools/CommandLineEvent.h"
#include "foundation/core/scene_tools/CrossfadeReflections.h"
#include "foundation/core/scene_tools/CustomRenderQueue.h"
#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/core/scene_tools/LightmapManager.h"
#include "foundation/core/scene_tools/ParentConstraint.h"
#include "foundation/core/scene_tools/ToggleAlpha.h"
#include "foundation/core/scene_tools/TriggerEvent.h"
#include "foundation/core/signals/SignalDispatcher.h"
#include "foundation/core/signals/SignalsModel.h"
#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/scene/Resources.h"

namespace atrium::core {

// The name is a plain string beside the type, so renaming a C++ class leaves its registered name
// as it was, and the compiler does not notice when the two drift apart. `AssetBundleLoader` is a
// component of this namespace but is not in this list: its header says that a download must not
// name local files.
void Register() {
    using scene::RegisterComponent;
    RegisterComponent<CloneCamera>("CloneCamera");
    RegisterComponent<CommandLineEvent>("CommandLineEvent");
    RegisterComponent<CrossfadeReflections>("CrossfadeReflections");
    RegisterComponent<CustomRenderQueue>("CustomRenderQueue");
    RegisterComponent<DebugToggler>("DebugToggler");
    RegisterComponent<DeepLinkLoader>("DeepLinkLoader");
    RegisterComponent<DelayEvent>("DelayEvent");
    RegisterComponent<FlowList>("FlowList");
    RegisterComponent<FlowListOld>("FlowListOld");
    RegisterComponent<GrabbableFlowList>("GrabbableFlowList");
    RegisterComponent<HotKeyEvent>("HotKeyEvent");
    RegisterComponent<IgnoreCollisionWithParent>("IgnoreCollisionWithParent");
    RegisterComponent<LightmapColor>("LightmapColor");
    RegisterComponent<LightmapManager>("LightmapManager");
    RegisterComponent<QVXDoozyNavigation>("QVXDoozyNavigation");
    RegisterComponent<QVXDoozyNavigationMenu>("QVXDoozyNavigationMenu");
    RegisterComponent<QVXDoozyNavigationModal>("QVXDoozyNavigationModal");
    RegisterComponent<QVXDoozyNavigationPage>("QVXDoozyNavigationPage");
    RegisterComponent<SignalDispatcher>("SignalDispatcher");
    RegisterComponent<SignalsModel>("SignalsModel");
    RegisterComponent<SimpleGameObjectPool>("SimpleGameObjectPool");
    RegisterComponent<TagComponent>("TagComponent");
    RegisterComponent<TextMeshLinkHandler>("TextMeshLinkHandler");
    RegisterComponent<ToggleAlpha>("ToggleAlpha");
    RegisterComponent<TransformChangeHandler>("TransformChangeHandler");
    RegisterComponent<TriggerEvent>("TriggerEvent");
    RegisterComponent<UDPDiscoveryClient>("UDPDiscoveryClient");
    RegisterComponent<UDPDiscoveryServer>("UDPDiscoveryServer");
    // The one name here that differs from its class: whatever refers to this component by its
    // registered name must include "Tools." too.
    RegisterComponent<ParentConstraint>("Tools.ParentConstraint");

    // A static call, not a component registration; it runs on each call of `Register`, after the
    // components are in.
    URPMaterialRuntimeConverter::RegisterOldShaders();
}

}  // namespace atrium::core

/*
 * Makes the rendering components known to the scene system under names taken from their C++ types.
 * A single call to Register does it all: the water set has a function of its own, and the rest go
 * through one template in groups. Nothing is returned or kept here.
 */
#include "foundation/rendering/Register.h"

#include "foundation/rendering/animation/AnimatorSetters.h"
#include "foundation/rendering/diagnostics/Instancing.h"
#include "foundation/rendering/frames/RectTransformFrame.h"
#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/rendering/frustum/CullingManager.h"
#include "foundation/rendering/lighting/SceneLightMeterVR.h"
#include "foundation/rendering/lod/GenericLodController.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/rendering/materials/MaterialProperties.h"
#include "foundation/rendering/materials/UvScroller.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "platform/scene/Resources.h"

namespace atrium::rendering {
namespace {

// The fold over the comma operator makes one RegisterComponent call per type, from left to right.
// The name comes from typeid, so renaming a class also changes the name it is registered under. An
// empty list would compile and do nothing.
template <class... T>
void RegisterComponents() {
    (scene::RegisterComponent<T>(scene::TypeName(typeid(T))), ...);
}

}  // namespace

void Register() {
    RegisterWater();
    RegisterComponents<Occludable, OcclusionSystem, OcclusionCullingCameraAttach, frustum::CullingManager,
                       frustum::CullHandler, frustum::CullMesh, GenericLodController>();
    RegisterComponents<LocationPerformanceController, OptimizePerformance, OptimizeByCombine, OptimizeByHierarchy,
                       SetOptimizerCamera, PostEffectsController, DepthTextureFeature, LodManager, TogglePostEffects,
                       SpecularProbeLight, SpecularProbeRenderer>();
    RegisterComponents<MaterialPropertiesSetter, EnableGpuInstancing, UvScroller, RoundedPlaneMesh, RectTransformFrame,
                       TextMeshProFrame, LayoutElementMatchSize>();
    RegisterComponents<SceneLightMeterVR, InstancingDebugger, InstancingColorTest, QuickInstancingTest,
                       ShaderPropertyInspector>();
    // AnimatorSetBase and AnimatorSetParameters are not in the list, as they serve here as bases
    // of the setters. A new setter needs its own entry.
    RegisterComponents<AnimatorSetBool, AnimatorSetBoolGeneric, AnimatorSetInt, AnimatorSetFloat,
                       AnimatorSetLayerWeight, SequencedClipsAnimCtrlCreator>();
}

}  // namespace atrium::rendering

#pragma once

#include "platform/base/Cancellation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scenes.h"

namespace atrium::view {

/// Stands in a location's main scene: makes it the active one, and keeps its lighting in force when other scenes
/// bring their own. Without one, a location never fades in.
class SetActiveScene : public scene::Component {
public:
    static bool MainSceneLightmapsLoaded();

private:
    void OnCreate() override;
    void OnEnable() override { _initFirstTime(); }
    void OnDestroy() override;
    Task<> _initFirstTime();
    Task<> _initLighting();
    /// Once the scene loader has it, when it is still loading.
    Task<> _setSceneActive();
    void _onSceneLoaded(scene::Scene& loaded, scene::LoadMode mode);

    CancelSource _cancellation;
};

/// Gathers the light probes of all loaded scenes, whenever the scene loader has finished.
class UpdateLightprobes : public scene::Component {
public:
    static void DoUpdate();

private:
    void OnStart() override;
};

}  // namespace atrium::view

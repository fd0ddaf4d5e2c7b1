#pragma once

#include "platform/base/Tasks.h"
#include "world/assets/bundles/BundleBase.h"

namespace atrium::assets {

/// A bundle that holds a scene. It opens or closes one copy of it at a time.
class BundleScene : public BundleBase {
public:
    using OnScene = Action<scene::Scene&>;

    explicit BundleScene(model::UrlObject url, std::vector<model::UrlObject> dependencyUrls = {});

    /// A failure goes to `OnError` instead of the callback.
    Task<> LoadSceneAsync(scene::LoadMode mode, OnScene onSceneLoaded = {});
    /// Only a scene that this address opened.
    Task<> UnloadSceneAsync(Ref<scene::Scene> scene);
    /// Closes the scene it opened last; and the bundle, when forced or when the address has no scene left.
    void Unload(bool force) override;

private:
    virtual void _onSceneLoaded(scene::Scene& loaded) {}

    Semaphore _oneAtATime{1};
    Ref<scene::Scene> _loadedScene;
};

/// A workspace's location: its scene becomes the active one.
class BundleLocation final : public BundleScene {
public:
    using BundleScene::BundleScene;

private:
    void _onSceneLoaded(scene::Scene& loaded) override { scene::SetActiveScene(loaded); }
};

/// The scene of a load; or `Cancelled`, and the scene is unloaded when it arrives.
Task<Ref<scene::Scene>> ClaimScene(std::shared_ptr<scene::SceneLoad> load, CancelToken token);

}  // namespace atrium::assets

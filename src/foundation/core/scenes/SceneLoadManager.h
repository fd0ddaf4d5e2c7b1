#pragma once

#include <deque>

#include "foundation/core/scenes/SceneLoadManagerConfigSo.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Loads and unloads built-in scenes beside its own. A request first unloads what has to go, then cleans up, then
/// loads, dependencies first. One that comes while another runs waits for its turn.
///
/// A name that is not configured, or a circle of dependencies, throws and changes nothing.
class SceneLoadManager : public scene::Component {
public:
    std::shared_ptr<const SceneLoadManagerConfigSo> configSo;

    // For every request but a plain unload.
    Event<> onStartCallback, onCompleteCallback;
    Event<const SceneLoadManagerConfigObject&> onSceneLoadedCallback;
    Event<float> onProgressCallback;

    static Ref<SceneLoadManager>& Instance() { return Slot<Ref<SceneLoadManager>>(); }
    /// For any scene, configured or not.
    static bool IsSceneLoaded(std::string_view sceneName);

    void LoadScenes(const std::vector<std::string>& scenes, Action<> onComplete = {}, Action<float> onProgress = {},
                    bool unloadUnusedAssets = false, bool forceReload = false);
    void LoadScene(const std::string& scene, Action<> onComplete = {}, Action<float> onProgress = {},
                   bool unloadUnusedAssets = false, bool forceReload = false);
    void UnloadScenes(const std::vector<std::string>& scenes, bool forceUnload = false,
                      bool unloadUnusedAssets = false);
    void UnloadScene(const std::string& scene, bool forceUnload = false, bool unloadUnusedAssets = false);
    /// Unloads all configured scenes, persistent ones too, and loads those of the start again.
    void Restart(Action<> onComplete = {}, Action<float> onProgress = {}, bool unloadUnusedAssets = false);

    /// Of the current request, from 0 to 1.
    float Progress() const { return _progress; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(configSo); }

private:
    using Config = SceneLoadManagerConfigObject;
    struct Request {
        std::vector<const Config*> toUnload, toLoad;
        bool force = false;
        bool unloadUnusedAssets = false;
        bool isLoad = true;
        Action<> onComplete;
        Action<float> onProgress;
    };

    void OnCreate() override;
    void OnStart() override;

    const std::vector<Config>& _scenes() const;
    const Config& _find(const std::string& name) const;
    void _collectUnloads(const Config& scene, Request& request) const;
    void _collectDependencies(const Config& scene, Request& request, size_t depth = 0) const;

    void _submit(Request request);
    Task<> _work();
    Task<> _unload(const Config* scene, bool force);
    Task<> _load(const Config* scene, size_t index);
    void _report(float scenesDone);

    /// The first one is running.
    std::deque<Request> _requests;
    bool _isWorking = false;
    float _progress = 0;
};

}  // namespace atrium::core

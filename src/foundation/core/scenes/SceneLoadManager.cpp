/*
 * Turns each call into a request with a complete list of scenes to unload and to load, and works
 * through the requests one at a time in a coroutine. The lists are built before anything is
 * queued, so a name that throws leaves the queue as it was. What is loaded can change while a
 * request waits, so _unload and _load look again when their turn comes. Progress and callbacks
 * belong to the request at the front of the queue.
 */
#include "foundation/core/scenes/SceneLoadManager.h"

#include <algorithm>

#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "platform/scene/Scenes.h"

namespace atrium::core {

namespace {

// Compares addresses, not names. The pointers lead into the config's own list, which must
// therefore stay unchanged while requests wait or run.
void AppendOnce(std::vector<const SceneLoadManagerConfigObject*>& list, const SceneLoadManagerConfigObject& scene) {
    if (std::ranges::count(list, &scene) == 0) list.push_back(&scene);
}

}  // namespace

void SceneLoadManager::OnCreate() {
    Instance() = this;
    // Without a config the list of scenes counts as empty, so asking for any name throws.
    if (!configSo) Log::Error("You must define a config for the SceneLoadManager!");
}

void SceneLoadManager::OnStart() {
    std::vector<std::string> names;
    for (const Config& scene : _scenes()) {
        if (scene.loadOnStart) names.push_back(scene.name);
    }
    if (!names.empty()) LoadScenes(names);
}

bool SceneLoadManager::IsSceneLoaded(std::string_view sceneName) {
    return bool(scene::FindScene(sceneName));
}

// The request is submitted even when nothing needs loading, so onComplete is still reached.
void SceneLoadManager::LoadScenes(const std::vector<std::string>& scenes, Action<> onComplete, Action<float> onProgress,
                                  bool unloadUnusedAssets, bool forceReload) {
    Request request{.force = forceReload,
                    .unloadUnusedAssets = unloadUnusedAssets,
                    .onComplete = std::move(onComplete),
                    .onProgress = std::move(onProgress)};
    for (const std::string& name : scenes) {
        const Config& scene = _find(name);
        _collectUnloads(scene, request);
        // Dependencies go in before the scene itself, as the order of toLoad is the order of
        // loading.
        _collectDependencies(scene, request);
        if (forceReload) AppendOnce(request.toUnload, scene);
        // A running request may yet unload it.
        if (forceReload || _isWorking || !IsSceneLoaded(name)) AppendOnce(request.toLoad, scene);
    }
    _submit(std::move(request));
}

void SceneLoadManager::LoadScene(const std::string& scene, Action<> onComplete, Action<float> onProgress,
                                 bool unloadUnusedAssets, bool forceReload) {
    LoadScenes({scene}, std::move(onComplete), std::move(onProgress), unloadUnusedAssets, forceReload);
}

void SceneLoadManager::UnloadScenes(const std::vector<std::string>& scenes, bool forceUnload, bool unloadUnusedAssets) {
    Request request{.force = forceUnload, .unloadUnusedAssets = unloadUnusedAssets, .isLoad = false};
    for (const std::string& name : scenes) {
        const Config& scene = _find(name);
        // While a request runs, the present state says little about the state at this one's turn,
        // so the scene is listed anyway.
        if (_isWorking || IsSceneLoaded(name)) AppendOnce(request.toUnload, scene);
    }
    if (!request.toUnload.empty()) _submit(std::move(request));
}

void SceneLoadManager::UnloadScene(const std::string& scene, bool forceUnload, bool unloadUnusedAssets) {
    UnloadScenes({scene}, forceUnload, unloadUnusedAssets);
}

void SceneLoadManager::Restart(Action<> onComplete, Action<float> onProgress, bool unloadUnusedAssets) {
    // The force flag lets persistent scenes go as well.
    Request request{.force = true,
                    .unloadUnusedAssets = unloadUnusedAssets,
                    .onComplete = std::move(onComplete),
                    .onProgress = std::move(onProgress)};
    for (const Config& scene : _scenes()) {
        if (_isWorking || IsSceneLoaded(scene.name)) AppendOnce(request.toUnload, scene);
        if (!scene.loadOnStart) continue;
        _collectDependencies(scene, request);
        AppendOnce(request.toLoad, scene);
    }
    _submit(std::move(request));
}

const std::vector<SceneLoadManagerConfigObject>& SceneLoadManager::_scenes() const {
    static const std::vector<Config> kNone;
    return configSo ? configSo->scenes : kNone;
}

// The result refers into the config's list. If a name occurs twice, the first entry wins.
const SceneLoadManagerConfigObject& SceneLoadManager::_find(const std::string& name) const {
    auto found = std::ranges::find(_scenes(), name, &Config::name);
    if (found == _scenes().end()) throw std::out_of_range(fmt::format("The scene '{}' is not configured", name));
    return *found;
}

void SceneLoadManager::_collectUnloads(const Config& scene, Request& request) const {
    for (const std::string& name : scene.scenesToUnload) {
        // Persistent scenes are left out here, so even a forced request does not unload them on
        // this account.
        if (const Config& other = _find(name); !other.persistent) AppendOnce(request.toUnload, other);
    }
}

// Goes down before it appends: if A needs B and B needs C, the list gets C, then B, and the caller
// adds A. Dependencies are listed even if they are loaded already; _load then skips the loading
// but still reports them.
void SceneLoadManager::_collectDependencies(const Config& scene, Request& request, size_t depth) const {
    // Without a circle, a chain visits each scene at most once. Among three scenes it gets no
    // deeper than 2, whereas a circle reaches 4 and throws.
    if (depth > _scenes().size()) throw std::logic_error(fmt::format("The scene '{}' depends on itself", scene.name));
    for (const std::string& name : scene.dependentScenes) {
        const Config& dependency = _find(name);
        _collectDependencies(dependency, request, depth + 1);
        _collectUnloads(dependency, request);
        AppendOnce(request.toLoad, dependency);
    }
}

void SceneLoadManager::_submit(Request request) {
    _requests.push_back(std::move(request));
    // Only the request that finds the manager idle starts the worker; later ones are picked up by
    // its loop.
    if (!std::exchange(_isWorking, true)) _work();
}

Task<> SceneLoadManager::_work() {
    // The request is removed only after it is finished, because _report reads it from the front.
    // Adding to the end of a deque leaves references to its elements valid, so new requests may
    // arrive during the waits.
    for (; !_requests.empty(); _requests.pop_front()) {
        const Request& request = _requests.front();
        if (request.isLoad) {
            _progress = 0;
            onStartCallback();
        }
        for (const Config* scene : request.toUnload) co_await _unload(scene, request.force);
        // Comes between unloading and loading, and is skipped if no scene was listed for
        // unloading.
        if (request.unloadUnusedAssets && !request.toUnload.empty()) OptimizeMemory::UnloadAllUnusedAssets();
        for (size_t i = 0; i < request.toLoad.size(); ++i) co_await _load(request.toLoad[i], i);
        if (request.isLoad) {
            onCompleteCallback();
            Guarded(request.onComplete);
        }
    }
    _isWorking = false;
}

Task<> SceneLoadManager::_unload(const Config* scene, bool force) {
    Ref<scene::Scene> loaded = scene::FindScene(scene->name);
    // The scene may never have been loaded, or an earlier request has already removed it.
    if (!loaded) co_return;
    if (scene->persistent && !force) {
        Log::Warning("{} is persistent and can not be unloaded", scene->name);
    } else {
        co_await scene::UnloadScene(loaded);
    }
}

Task<> SceneLoadManager::_load(const Config* scene, size_t index) {
    if (!IsSceneLoaded(scene->name)) {
        std::shared_ptr<scene::SceneLoad> load = scene::LoadScene(scene->name, scene::LoadMode::Additive);
        while (load->done.IsRunning()) {
            _report(float(index) + load->progress);
            co_await NextFrame();
        }
    }
    _report(float(index + 1));
    // A scene that failed to load still counts towards the progress, but is not announced as
    // loaded.
    if (IsSceneLoaded(scene->name)) onSceneLoadedCallback(*scene);
}

// Called only from _load, so toLoad has at least one entry and the division is sound. With four
// scenes, the second one half loaded gives 1.5 / 4 = 0.375.
void SceneLoadManager::_report(float scenesDone) {
    const Request& request = _requests.front();
    _progress = scenesDone / float(request.toLoad.size());
    onProgressCallback(_progress);
    Guarded([&] { request.onProgress(_progress); });
}

}  // namespace atrium::core

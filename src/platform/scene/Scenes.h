#pragma once

#include "platform/base/Event.h"
#include "platform/base/Task.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

// Loading, unloading and searching the current app's scenes.
namespace atrium::scene {

/// The children that `build` gives its node become the scene's roots. Registering a name again replaces it.
void RegisterScene(std::string name, Builder build, int index = -1);
void UnregisterScene(std::string_view name);
bool CanLoadScene(std::string_view name);

enum class LoadMode { Alone, Additive };

/// A load under way. Loads take a few frames, and finish in the order they were asked for.
struct SceneLoad {
    /// While false, the progress holds at 0.9, and later loads wait.
    bool allowActivation = true;
    float progress = 0;
    /// Gives the scene, or an empty reference (and an error in the log) when there is no such scene.
    Task<Ref<Scene>> done;
};

std::shared_ptr<SceneLoad> LoadScene(std::string name, LoadMode mode = LoadMode::Alone);
std::shared_ptr<SceneLoad> LoadScene(int index, LoadMode mode = LoadMode::Alone);
/// In the next frame, also when the caller stops waiting for it. False when the scene is gone already.
Task<bool> UnloadScene(Ref<Scene> scene);
/// An empty scene, at once.
Scene& CreateScene(std::string name);

/// In the order they were loaded.
std::vector<Ref<Scene>> LoadedScenes();
Ref<Scene> FindScene(std::string_view name);
/// Where new roots go. There always is one.
Scene& ActiveScene();
void SetActiveScene(Scene& scene);
/// Makes the node a root that no load or unload destroys.
void KeepAcrossLoads(Node& node);

struct SceneEvents {
    /// After the scene's components were created and enabled, and before they start.
    Event<Scene&, LoadMode> OnLoaded;
    Event<const std::string&> OnUnloaded;
    Event<Scene&> OnActiveChanged;

    static SceneEvents& Current();
};

/// The roots of all scenes, and those that are kept across loads.
std::vector<Ref<Node>> AllRoots();
/// The first node of that name, or at that path from a node of the first name.
Ref<Node> FindNode(std::string_view path, Search search = Search::Active);
std::vector<Ref<Node>> FindNodesByTag(std::string_view tag);

template <class T>
std::vector<Ref<T>> FindAll(Search search = Search::Active) {
    std::vector<Ref<T>> all;
    for (const Ref<Node>& root : AllRoots()) {
        if (search == Search::Active && !root->IsActive()) continue;
        for (Ref<T>& each : root->GetAllInChildren<T>(search)) all.push_back(std::move(each));
    }
    return all;
}

template <class T>
Ref<T> FindFirst(Search search = Search::Active) {
    for (const Ref<Node>& root : AllRoots()) {
        if (search == Search::Active && !root->IsActive()) continue;
        if (Ref<T> found = root->GetInChildren<T>(search)) return found;
    }
    return {};
}

}  // namespace atrium::scene

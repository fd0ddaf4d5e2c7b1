/*
 * Loads scenes from registered builders, unloads them, and searches the nodes of those that are
 * loaded. A load is a coroutine that waits for the load asked for before it and for permission to
 * activate, then removes the old scenes if it is to stand alone, and has the builder fill a
 * temporary node whose children become the roots. The catalogue of builders is separate from the
 * loaded scenes, which belong to the current world. The world's `kept` scene is not in that list,
 * so its nodes outlive a load that replaces everything.
 */
#include "platform/scene/Scenes.h"

#include <algorithm>
#include <limits>

#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/scene/World.h"

namespace atrium::scene {
namespace {

constexpr float kProgressBeforeActivation = 0.9f;

struct Catalogue {
    struct Entry {
        Builder build;
        int index;
    };

    OrderedMap<std::string, Entry> scenes;
    // Weak, so that the catalogue does not keep a finished load alive; the next load holds it
    // while waiting.
    std::weak_ptr<SceneLoad> lastLoad;
};

Task<Ref<Scene>> Load(std::string name, LoadMode mode, std::shared_ptr<SceneLoad> load,
                      std::shared_ptr<SceneLoad> before) {
    const Catalogue::Entry* found = Slot<Catalogue>().scenes.Find(name);
    // Copied before the first wait, so registering or removing the name later does not change a
    // load already asked for.
    std::optional<Catalogue::Entry> entry = found ? std::optional(*found) : std::nullopt;
    co_await NextFrame();
    // An empty `before` means there is nothing to wait for.
    co_await Until([&] { return !before || before->done.IsDone(); });
    if (!entry) {
        Log::Error("Scene '{}' cannot be loaded: there is no such scene", name);
        co_return nullptr;
    }
    load->progress = kProgressBeforeActivation;
    co_await NextFrame();
    co_await Until([&] { return load->allowActivation; });

    World& world = World::Current();
    if (mode == LoadMode::Alone) world.RemoveScenes(LoadedScenes());
    Ref<Scene> scene = world.AddScene(name, entry->index);
    // Made active before it is filled, so that parentless nodes the builder creates with no scene
    // given land in the new scene and not in a removed one.
    if (mode == LoadMode::Alone) SetActiveScene(*scene);
    world.FillScene(*scene, entry->build);
    load->progress = 1;
    SceneEvents::Current().OnLoaded(*scene, mode);
    co_return scene;
}

}  // namespace

Scene& World::AddScene(std::string name, int index) {
    return *scenes.emplace_back(new Scene(std::move(name), index));
}

void World::FillScene(Scene& scene, const Builder& build) {
    // A temporary parent for whatever the builder makes. Being under construction, it holds back
    // its children's activation until they are linked as roots.
    Node& scaffold = NewNode(scene.Name(), nullptr, &scene, true);
    try {
        build(scaffold);
    } catch (...) {
        // A builder that throws does not fail the load: what it made up to then still becomes the
        // scene.
        Log::CurrentException("scene " + scene.Name());
    }

    // Every client builds the same nodes in the same order, and so gives them the same ids.
    Random ids(uint32_t(StableHash(scene.Name())));
    // The ids depend on the scene's name and the order of the tree, so a builder whose node order
    // varies between clients breaks the match.
    for (const Ref<Node>& node : scaffold.Tree())
        node->_id = ids.Range(kFirstNodeId, std::numeric_limits<int32_t>::max());

    std::vector<Ref<Component>> components;
    scaffold._unlistChildrenForMoves();
    // Takes the list away first, so the scaffold no longer owns these nodes when it is destroyed
    // below.
    for (const Ref<Node>& root : std::exchange(scaffold._children, {})) {
        const uint32_t moves = root->MoveCount();
        root->_link(nullptr, &scene);
        root->_reparented(moves);
        root->_spreadActivity(components);
    }
    scaffold.DestroyNow();
    // One refresh for all roots, after the scaffold is gone, so hooks find the whole scene linked
    // and no temporary parent.
    Refresh(std::move(components));
}

void World::RemoveScenes(std::vector<Ref<Scene>> leaving) {
    // Collected anew on each pass, because hooks that run during destruction may add roots to a
    // leaving scene.
    auto roots = [&] {
        std::vector<Ref<Node>> all;
        for (const Ref<Scene>& scene : leaving) all.insert(all.end(), scene->_roots.begin(), scene->_roots.end());
        return all;
    };
    for (const Ref<Scene>& scene : leaving) scene->_unloading = true;
    while (!roots().empty()) DestroyTrees(roots());

    // Copied now, since erasing below frees the scenes and the events still need their names.
    std::vector<std::string> names;
    for (const Ref<Scene>& scene : leaving) names.push_back(scene->Name());
    for (const Ref<Scene>& scene : leaving) {
        std::erase_if(scenes, [gone = scene.Get()](const auto& each) { return each.get() == gone; });
    }
    for (const std::string& name : names) SceneEvents::Current().OnUnloaded(name);
}

Scene& World::ActiveScene() {
    // Falls back to the first scene in the list, or makes an "Untitled" one, so that a new root
    // has somewhere to go.
    if (!active) active = scenes.empty() ? AddScene("Untitled", -1) : *scenes.front();
    return *active;
}

void World::Move(Node& node, Scene& scene) {
    node.SetParent(nullptr);
    if (node._dying) return;
    node._unlink();
    node._link(nullptr, &scene);
}

void Scene::Adopt(Node& node) {
    World::Current().Move(node, *this);
}

void RegisterScene(std::string name, Builder build, int index) {
    Slot<Catalogue>().scenes[name] = {std::move(build), index};
}
void UnregisterScene(std::string_view name) {
    Slot<Catalogue>().scenes.Remove(name);
}
bool CanLoadScene(std::string_view name) {
    return Slot<Catalogue>().scenes.Contains(name);
}

std::shared_ptr<SceneLoad> LoadScene(std::string name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    // The exchange makes this load the last one and yields its predecessor in one step, which
    // chains the loads in the order of the calls.
    load->done = Load(std::move(name), mode, load, std::exchange(Slot<Catalogue>().lastLoad, load).lock());
    return load;
}

std::shared_ptr<SceneLoad> LoadScene(int index, LoadMode mode) {
    for (const auto& [name, entry] : Slot<Catalogue>().scenes) {
        // Scenes without a number carry -1, so a negative index must not match.
        if (index >= 0 && entry.index == index) return LoadScene(name, mode);
    }
    // Index 7 with no scene becomes the name "#7", so the failure takes the usual path: an error
    // in the log and an empty result.
    return LoadScene(fmt::format("#{}", index), mode);
}

namespace {
Task<bool> Unload(Ref<Scene> scene) {
    co_await NextFrame();
    // Checked after the wait, as the scene may have gone in the meantime. The scene of kept nodes
    // cannot be unloaded.
    if (!scene || scene == &World::Current().kept) co_return false;
    World::Current().RemoveScenes({scene});
    co_return true;
}
}  // namespace

Task<bool> UnloadScene(Ref<Scene> scene) {
    // An unload that was asked for happens: it goes on when the one who asked stops waiting for it.
    Task<bool> unloading = Unload(std::move(scene));
    unloading.Detach();
    return unloading;
}

Scene& CreateScene(std::string name) {
    return World::Current().AddScene(std::move(name), -1);
}

std::vector<Ref<Scene>> LoadedScenes() {
    std::vector<Ref<Scene>> loaded;
    for (const auto& scene : World::Current().scenes) loaded.push_back(scene.get());
    return loaded;
}

Ref<Scene> FindScene(std::string_view name) {
    for (const auto& scene : World::Current().scenes) {
        if (scene->Name() == name) return scene.get();
    }
    return {};
}

Scene& ActiveScene() {
    return World::Current().ActiveScene();
}

void SetActiveScene(Scene& scene) {
    // Setting the scene that is already active raises no event.
    if (std::exchange(World::Current().active, scene) != &scene) SceneEvents::Current().OnActiveChanged(scene);
}

void KeepAcrossLoads(Node& node) {
    World::Current().kept.Adopt(node);
}

SceneEvents& SceneEvents::Current() {
    return Slot<SceneEvents>();
}

std::vector<Ref<Node>> AllRoots() {
    std::vector<Ref<Node>> roots;
    auto append = [&](const Scene& scene) { roots.insert(roots.end(), scene.Roots().begin(), scene.Roots().end()); };
    for (const auto& scene : World::Current().scenes) append(*scene);
    append(World::Current().kept);
    return roots;
}

namespace {

/// The path's end below a node named as its first step, the first of them in the order of `Node::Tree`. The walk
/// stops there, and keeps no list of the tree: tests and tools look nodes up by path every frame.
Ref<Node> FindBelow(const Node& node, std::string_view first, std::string_view rest, Search search, bool deep) {
    // A node with the right name but without the rest of the path does not end the search; it goes
    // on below that node.
    if (node.name == first) {
        Ref<Node> found = node.Find(rest);
        if (found && (search == Search::All || found->IsActive())) return found;
    }
    if (!deep) return {};
    for (const Ref<Node>& child : node.Children()) {
        if (search != Search::All && !child->IsActive()) continue;
        if (Ref<Node> found = FindBelow(*child, first, rest, search, deep)) return found;
    }
    return {};
}

}  // namespace

Ref<Node> FindNode(std::string_view path, Search search) {
    bool fromRoot = path.starts_with('/');
    path.remove_prefix(fromRoot);
    // "/Ship/Engine/Left" looks at roots only, with "Ship" as the first step and "Engine/Left" as
    // the rest. Without the leading slash, "Ship" may be at any depth.
    std::string_view first = path.substr(0, path.find('/'));
    // The limit matters for a single name: "Ship" has 4 characters, and a start of 5 would make
    // `substr` throw.
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    for (const Ref<Node>& root : AllRoots()) {
        if (Ref<Node> found = FindBelow(*root, first, rest, search, !fromRoot)) return found;
    }
    return {};
}

std::vector<Ref<Node>> FindNodesByTag(std::string_view tag) {
    std::vector<Ref<Node>> found;
    for (const Ref<Node>& root : AllRoots()) {
        for (const Ref<Node>& node : root->Tree(Search::Active)) {
            if (node->tag == tag && node->IsActive()) found.push_back(node);
        }
    }
    return found;
}

}  // namespace atrium::scene

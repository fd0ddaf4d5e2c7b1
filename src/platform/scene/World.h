#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Scenes.h"

namespace atrium::scene {

/// Ids of nodes start here, far above the ids of network views.
inline constexpr int32_t kFirstNodeId = 1 << 28;

/// Owns an app's scenes, nodes and components, and calls their hooks. Private to this module.
class World : public Object {
public:
    enum FrameHook { kFixedUpdate, kUpdate, kLateUpdate, kEndOfFrame, kFrameHookCount };

    World();
    ~World() override;
    static World& Current() { return Slot<World>(); }

    // Making trees.
    Node& NewNode(std::string name, Node* parent, Scene* scene, bool underConstruction);
    Node& Build(std::string name, const Builder& build, const Placement& placement);
    static void CopyTree(const Node& source, Node& copy);

    // Hooks.
    /// Lets components catch up with their nodes' activity, in their order.
    static void Refresh(std::vector<Ref<Component>> components);
    void Enlist(Component& component);
    void Delist(Component& component);
    void DropHook(Component& component, FrameHook hook);
    /// A hook that a component does without for a while, and takes again.
    void SetHookWanted(Component& component, FrameHook hook, bool wanted);

    // Ending things.
    void DestroyLater(Object& nodeOrComponent, float seconds);
    void DestroyTrees(std::vector<Ref<Node>> roots);
    void DestroyComponent(Component& component);

    // Scenes.
    Scene& AddScene(std::string name, int index);
    void FillScene(Scene& scene, const Builder& build);
    void RemoveScenes(std::vector<Ref<Scene>> scenes);
    Scene& ActiveScene();
    void Move(Node& node, Scene& scene);

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene kept{"Kept", -1};
    Ref<Scene> active;

private:
    struct HookList {
        struct Entry {
            Component* component;  // null once it has left
            int order;
            bool asksAhead;
        };
        std::vector<Entry> entries;
        bool untidy = false;
    };
    struct Doom {
        Ref<Object> target;
        double time;
    };

    void _startNewcomers();
    template <void (Component::*kHook)()>
    void _runHook(FrameHook hook);
    void _leave(Component& component, FrameHook hook);
    void _tidy(FrameHook hook);
    void _tellAll(const std::function<void(Component&)>& tell);
    void _cleanUp();
    void _shutDown();
    static void _retire(const std::vector<Ref<Component>>& components);
    void _bury(Component& component);
    void _bury(Node& node);

    HookList _hooks[kFrameHookCount];
    std::vector<Ref<Component>> _newcomers;
    std::vector<Doom> _doomed;
    // Memory is freed only when the frame ends, so that a running callback can always finish.
    std::vector<std::unique_ptr<Object>> _graveyard;
};

}  // namespace atrium::scene

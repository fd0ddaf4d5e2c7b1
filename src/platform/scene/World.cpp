/*
 * Runs component hooks from the app's phases and takes trees apart in stages. A component waits
 * among the newcomers until it starts, then holds a numbered place in one list per frame hook.
 * Leaving blanks the place, and the list is compacted, sorted and renumbered just before its next
 * run. Destruction goes through `_retire`, which calls the last hooks, and `_bury`, which unlinks
 * the objects and hands them to the graveyard that `_cleanUp` empties.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/detail/TimeState.h"
#include "platform/scene/ComponentChanges.h"

namespace atrium::scene {

World::World() {
    App& app = App::Current();
    app.On(Phase::Start).Add(this, &World::_startNewcomers);
    app.On(Phase::FixedUpdate).Add(this, [this] { _runHook<&Component::OnFixedUpdate>(kFixedUpdate); });
    app.On(Phase::Update).Add(this, [this] { _runHook<&Component::OnUpdate>(kUpdate); });
    app.On(Phase::LateUpdate).Add(this, [this] { _runHook<&Component::OnLateUpdate>(kLateUpdate); });
    app.On(Phase::EndOfFrame).Add(this, [this] { _runHook<&Component::OnEndOfFrame>(kEndOfFrame); });
    app.On(Phase::CleanUp).Add(this, &World::_cleanUp);

    app.OnPauseChanged.Add(this, [this](bool paused) { _tellAll([&](Component& each) { each.OnPause(paused); }); });
    app.OnFocusChanged.Add(this, [this](bool focused) { _tellAll([&](Component& each) { each.OnFocus(focused); }); });
    app.OnLowMemory.Add(this, [this] { _tellAll(&Component::OnLowMemory); });
    // `&=` does not short-circuit, so a refusal stands and the remaining components are still
    // asked.
    app.OnQuitRequested.Add(
        this, [this](bool& allowed) { _tellAll([&](Component& each) { allowed &= each.OnQuitRequest(); }); });
    app.OnQuit.Add(this, [this] { _tellAll(&Component::OnQuit); });
    app.OnShutDown.Add(this, &World::_shutDown);
}

World::~World() {
    _shutDown();
}

void World::Refresh(std::vector<Ref<Component>> components) {
    std::ranges::stable_sort(components, {}, [](const Ref<Component>& each) { return each->Order(); });
    for (const Ref<Component>& component : components) {
        // A refresh can run hooks that destroy a component further on, so each reference is tested
        // at its turn.
        if (component) component->_refresh();
    }
}

void World::Enlist(Component& component) {
    // `_startNewcomers` calls this again once `_started` is set. Being queued twice does no harm,
    // as the second turn finds it started.
    if (!component._started) return _newcomers.push_back(component);
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        const uint8_t bit = 1 << hook;
        if (!(component._frameHooks & bit) || (component._unwantedHooks & bit) || component._places[hook] >= 0)
            continue;
        auto& [entries, untidy] = _hooks[hook];
        int order = component.Order();
        // Only an order below the last one calls for sorting: after 0 and 5, a 3 does, another 5
        // does not.
        untidy |= !entries.empty() && entries.back().order > order;
        component._places[hook] = int32_t(entries.size());
        entries.push_back({&component, order, component._asksAhead});
    }
}

void World::Delist(Component& component) {
    for (int hook = 0; hook < kFrameHookCount; ++hook) _leave(component, FrameHook(hook));
}

void World::DropHook(Component& component, FrameHook hook) {
    component._frameHooks &= ~(1 << hook);
    _leave(component, hook);
}

void World::SetHookWanted(Component& component, FrameHook hook, bool wanted) {
    const uint8_t bit = 1 << hook;
    if (wanted == !(component._unwantedHooks & bit)) return;
    component._unwantedHooks ^= bit;
    if (!wanted) return _leave(component, hook);
    if (component._running && component._started) Enlist(component);
}

void World::_leave(Component& component, FrameHook hook) {
    int32_t place = std::exchange(component._places[hook], -1);
    if (place < 0) return;
    // Blanked, not erased: a running `_runHook` goes by index, and the places kept by other
    // components must stay true.
    _hooks[hook].entries[place].component = nullptr;
    _hooks[hook].untidy = true;
}

void World::_tidy(FrameHook hook) {
    auto& [entries, untidy] = _hooks[hook];
    if (!std::exchange(untidy, false)) return;
    std::erase_if(entries, [](const HookList::Entry& entry) { return !entry.component; });
    if (!std::ranges::is_sorted(entries, {}, &HookList::Entry::order))
        std::ranges::stable_sort(entries, {}, &HookList::Entry::order);
    for (int32_t place = 0; const auto& entry : entries) entry.component->_places[hook] = place++;
}

void World::_startNewcomers() {
    // `OnStart` may bring in more components, so batches are taken until none is left. Swapping
    // the queue out keeps those additions away from the batch being walked.
    while (!_newcomers.empty()) {
        std::vector<Ref<Component>> batch = std::exchange(_newcomers, {});
        std::erase(batch, nullptr);
        std::ranges::stable_sort(batch, {}, [](const Ref<Component>& each) { return each->Order(); });
        for (const Ref<Component>& each : batch) {
            Component* component = each.Get();
            // The order of the tests matters: one that is not running leaves the queue with
            // `_started` still false, so it can be queued and started later.
            if (!component || !component->_running || std::exchange(component->_started, true)) continue;
            // Comes before `OnStart`, because `Enlist` does not look at `_running`: one that
            // turned itself off in `OnStart` would otherwise be listed afterwards.
            Enlist(*component);
            component->_call(&Component::OnStart);
        }
    }
}

template <void (Component::*kHook)()>
void World::_runHook(FrameHook hook) {
    _startNewcomers();
    _tidy(hook);
    const auto& entries = _hooks[hook].entries;
    // With two ask steps, `kAhead` is 9: entry 9 is prefetched at i = 0, asked for step 1 at i = 3
    // and for step 0 at i = 6, and runs at i = 9.
    constexpr size_t kAskStride = 3, kAhead = kAskStride * (Component::kAskSteps + 1);
    // The count is fixed here, so components enlisted by a hook wait for the next run. Indexing
    // stays valid if their arrival reallocates the list.
    for (size_t i = 0, count = entries.size(); i < count; ++i) {
        // What the hook reads first lies apart for each component: ask for it a few components ahead. One that reads
        // much asks for the rest itself, step by step as what it asked for comes.
        if (i + kAhead < count) __builtin_prefetch(entries[i + kAhead].component);
        for (int step = Component::kAskSteps - 1; step >= 0; --step) {
            const size_t next = i + kAskStride * size_t(step + 1);
            if (next >= count || !entries[next].asksAhead) continue;
            if (const Component* asked = entries[next].component) asked->OnAskAhead(step);
        }
        Component* component = entries[i].component;
        // Read at its turn, since an earlier hook in this run may have blanked the entry.
        if (!component) continue;
        try {
            (component->*kHook)();
        } catch (...) {
            component->_logException();
        }
    }
}

void World::_tellAll(const std::function<void(Component&)>& tell) {
    for (const Ref<Component>& component : FindAll<Component>()) {
        if (component && component->_created) Guarded([&] { tell(*component); });
    }
}

void World::DestroyLater(Object& nodeOrComponent, float seconds) {
    _doomed.push_back({nodeOrComponent, Time::Now() + seconds - base::detail::kTimeSlack});
}

void World::_cleanUp() {
    // Hooks may call `DestroyLater` and grow the list, so the size is read afresh and what is
    // already due goes in the same pass.
    for (size_t i = 0; i < _doomed.size(); ++i) {
        if (_doomed[i].time > Time::Now()) continue;
        // A copy, as an entry itself may move when the list grows.
        Ref<Object> target = _doomed[i].target;
        if (Ref<Node> node = target.As<Node>()) node->DestroyNow();
        if (Ref<Component> component = target.As<Component>()) component->DestroyNow();
    }
    std::erase_if(_doomed, [](const Doom& doom) { return !doom.target; });
    while (!_graveyard.empty()) std::exchange(_graveyard, {});
}

void World::_shutDown() {
    // Gathered anew for each round, because destroying trees alters the scenes' own lists and
    // hooks may create further roots.
    auto roots = [this] {
        std::vector<Ref<Node>> all = kept._roots;
        for (const auto& scene : scenes) all.insert(all.end(), scene->_roots.begin(), scene->_roots.end());
        return all;
    };
    while (!roots().empty()) DestroyTrees(roots());
    _cleanUp();
}

/// All are disabled before any is destroyed, and all are destroyed before any reference to them lapses.
void World::_retire(const std::vector<Ref<Component>>& components) {
    for (const Ref<Component>& component : components) {
        if (!component) continue;
        component->_dying = true;
        component->_refresh();
    }
    for (const Ref<Component>& component : components) {
        if (component && std::exchange(component->_created, false)) component->_call(&Component::OnDestroy);
    }
}

void World::DestroyComponent(Component& component) {
    if (component._dying) return;
    _retire({component});
    // An `OnDestroy` hook may have destroyed the whole tree, and this component was then buried
    // with it.
    if (component.IsAlive()) _bury(component);
}

void World::DestroyTrees(std::vector<Ref<Node>> roots) {
    // Hooks may add to the trees, so this goes on until nothing new turns up.
    while (true) {
        std::vector<Ref<Component>> components;
        std::erase(roots, nullptr);
        for (const Ref<Node>& root : roots) {
            for (const Ref<Node>& node : root->Tree()) {
                node->_dying = true;
                for (Component* component : node->_components) {
                    // Also takes a dying one whose `OnDestroy` is still due, as when a disable
                    // hook destroys the tree. After `_retire` neither condition holds, which ends
                    // the loop.
                    if (!component->_dying || component->_created) components.push_back(component);
                }
            }
        }
        if (components.empty()) break;
        _retire(components);
    }
    for (const Ref<Node>& root : roots) {
        // A root listed together with its ancestor has already been buried along with it.
        if (!root) continue;
        // Read before the burial, which unlinks the node.
        Ref<Node> parent = root->_parent;
        _bury(*root);
        if (parent && !parent->_dying) parent->_tell(&Component::OnChildrenChanged);
    }
}

void World::_bury(Component& component) {
    std::erase(component._node->_components, &component);
    ++ComponentChanges();
    if (component._watchesMoves) std::erase(component._node->_moveWatchers, &component);
    // The graveyard owns the memory from here on, while `Expire` makes references lapse at once.
    _graveyard.emplace_back(&component);
    component.Expire();
}

void World::_bury(Node& node) {
    while (!node._children.empty()) _bury(*node._children.back());
    while (!node._components.empty()) _bury(*node._components.back());
    // A second entry in the graveyard would free the node twice.
    if (!node.IsAlive()) return;
    node._unlink();
    node._active = false;
    _graveyard.emplace_back(&node);
    node.Expire();
}

}  // namespace atrium::scene

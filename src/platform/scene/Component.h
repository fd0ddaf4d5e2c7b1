#pragma once

#include <typeinfo>

#include "platform/base/Event.h"
#include "platform/base/Fields.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Task.h"
#include "platform/base/Time.h"
#include "platform/scene/Node.h"

namespace atrium::scene {

/// A piece of behaviour or data on a node. It is made by `Node::Add`, without arguments; its public fields are set
/// by whoever builds the node, before its first hook runs.
class Component : public Object {
public:
    /// How often one that asks ahead is asked before each of its hooks.
    static constexpr int kAskSteps = 3;

    /// Not in the constructor: use `OnCreate`.
    Node& GetNode() const { return *_node; }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    bool IsActiveAndEnabled() const { return _enabled && _node->IsActive(); }
    bool HasStarted() const { return _started; }

    /// Destroys this component alone, when the frame ends or after a delay.
    void Destroy(float afterSeconds = 0);
    void DestroyNow();

    /// The fields that copies keep and bundles store.
    virtual void ListFields(Fields& fields) {}

    /// Another component on the same node, or an empty reference.
    template <class T>
    Ref<T> Get() const {
        return _node->Get<T>();
    }
    /// Another component on the same node; throws when there is none.
    template <class T>
    Ref<T> Require() const {
        Ref<T> found = Get<T>();
        if (!found) _throwMissing(typeid(T));
        return found;
    }

    /// Makes one of this component's tasks a routine, which also ends when the node is deactivated.
    Task<> Run(Task<> routine);
    using Object::StopRoutines;

    // Timed calls, in game time. They stack, never run in the frame they were made, and also fire while disabled.
    /// `callback` is a lambda or `{this, &Door::_close}`.
    void CallAfter(std::string_view name, float seconds, Action<> callback);
    void CallEvery(std::string_view name, float firstAfter, float period, Action<> callback);
    /// Drops all calls of that name; without a name, all of this component's.
    void CancelCalls(std::string_view name = {});
    bool IsCallPending(std::string_view name) const;

    /// Components come from runs of their own, by size: those of a tree that is built at once lie together.
    static void* operator new(size_t size);
    static void operator delete(void* component, size_t size);

protected:
    Component() = default;

    /// Asks for `OnMoved`, or no longer.
    void WatchMoves();
    void StopWatchingMoves();
    /// Asks for `OnAskAhead`.
    void AskAhead() { _asksAhead = true; }
    /// For one that has nothing to do in its update for a while: false leaves the hook until true takes it again.
    void WantUpdates(bool wanted);

private:
    friend class Node;
    friend class World;

    // The hooks, in the order they run. A throw is logged and costs only that call.
    // A frame hook that is not overridden finds out at its first call, and costs nothing from then on.

    /// Once, when the node is first active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first frame in which it is enabled.
    virtual void OnStart() {}
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnEndOfFrame();
    /// A little before each of its frame hooks, while the components before it still run: it may ask the memory for
    /// what the hook will read, and changes nothing. It is asked `kAskSteps` times, each some components nearer the
    /// hook, with `step` counting down to 0: at each it may read what it asked for at the one before, and so follow
    /// pointers without waiting for memory.
    virtual void OnAskAhead(int step) const noexcept {}
    virtual void OnDisable() {}
    /// Only after `OnCreate`. References to the component and its node still work here.
    virtual void OnDestroy() {}

    // News of the app, for created components on active nodes.
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnLowMemory() {}
    /// False refuses the request.
    virtual bool OnQuitRequest() { return true; }
    virtual void OnQuit() {}

    // News of the node, for created components.
    /// It, or one of its ancestors, got another parent.
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}
    /// Its world transform changed. Called inside the write: only take note, and neither move nor destroy anything.
    /// Once told, a watcher hears of further moves only after its node's world pose has been read: it reads it to
    /// learn where it went, and until then there is nothing new to tell.
    virtual void OnMoved() noexcept {}

    /// Lower runs earlier: among components created together, and in every frame hook.
    virtual int Order() const { return 0; }

    void _refresh();
    void _call(void (Component::*hook)());
    void _logException() const;
    [[noreturn]] void _throwMissing(const std::type_info& type) const;

    Node* _node = nullptr;
    detail::ComponentMaker _make = nullptr;
    int32_t _places[4] = {-1, -1, -1, -1};  // in the world's list for each frame hook
    uint8_t _frameHooks = 0b1111;
    uint8_t _unwantedHooks = 0;
    bool _enabled = true;
    bool _ready = false;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _dying = false;
    bool _watchesMoves = false;
    bool _asksAhead = false;
};

/// "Lamp" for `atrium::room::Lamp`.
std::string TypeName(const std::type_info& type);

}  // namespace atrium::scene

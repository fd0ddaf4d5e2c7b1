/*
 * Runs the life of components: their memory, their hooks and their timed calls. Changes of state
 * end in _refresh, which compares the flags with what was last reported and calls the hooks that
 * are due, each through _call so that a throw is logged. Timed calls of all components share one
 * TimedCalls object, which fires them in the animation phase. Frame hooks are run by the World;
 * the empty versions here only take themselves off its lists.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/base/App.h"
#include "platform/base/detail/SlabPool.h"
#include "platform/base/detail/TimeState.h"
#include "platform/scene/World.h"

namespace atrium::scene {
namespace {

/// The timed calls of all components. A frame looks only at when each is due, which lies in one array; a call is
/// looked at, and one whose owner is gone is dropped, once it is due.
class TimedCalls : public Object {
public:
    struct Call {
        Ref<Component> owner;  // empty once the call is over
        std::string name;
        Action<> callback;
        std::optional<float> period;
        int64_t madeInFrame = Time::Frame();
    };

    TimedCalls() { App::Current().On(Phase::Animation).Add(this, &TimedCalls::_fire); }

    void Add(double due, Call call) { _calls.push_back({due, std::make_unique<Call>(std::move(call))}); }

    /// Ends the calls of `owner` that go by `name`, or all of them for an empty name.
    void Cancel(const Component& owner, std::string_view name) {
        // Only the owner is emptied, since this may be called from a callback while _fire goes
        // through the array. Erasing here would shift the entries under that loop.
        for (const Entry& entry : _calls) {
            Call& call = *entry.call;
            if (call.owner == &owner && (name.empty() || call.name == name)) call.owner = nullptr;
        }
        _tidy = true;
    }

    bool IsPending(const Component& owner, std::string_view name) const {
        // An empty name matches only calls whose name is empty; it does not stand for all of them,
        // as it does in Cancel.
        return std::ranges::any_of(
            _calls, [&](const Entry& entry) { return entry.call->owner == &owner && entry.call->name == name; });
    }

private:
    struct Entry {
        double due;
        // Held by pointer, so that a call stays in place while its own callback adds others and
        // the array moves.
        std::unique_ptr<Call> call;
    };

    void _fire() {
        const double now = Time::Now();
        const int64_t frame = Time::Frame();
        // A call may make more: the array may grow while it is gone through, so it is held by place, not by reference.
        for (size_t i = 0; i < _calls.size(); ++i) {
            if (_calls[i].due > now + base::detail::kTimeSlack) continue;
            Call& call = *_calls[i].call;
            if (!call.owner) {
                _tidy = true;
                continue;
            }
            // Leaves new calls for a later frame. Without this, a callback that makes another with
            // no delay could keep the loop going forever.
            if (call.madeInFrame == frame) continue;
            if (call.period) {
                // Counted from the last due time, so that small delays do not add up. Missed
                // periods are not made up one by one: with a period of 1, a call due at 5 and run
                // at 8.3 is next due at 8.3, not 6.
                _calls[i].due = std::max(_calls[i].due + *call.period, now);
            } else {
                // Ended before the callback runs, so inside it the call no longer counts as
                // pending, and the same name can be used for a new one. The entry itself survives
                // until the loop is over.
                call.owner = nullptr;
                _tidy = true;
            }
            try {
                call.callback();
            } catch (...) {
                Log::CurrentException(call.name);
            }
        }
        if (std::exchange(_tidy, false)) std::erase_if(_calls, [](const Entry& entry) { return !entry.call->owner; });
    }

    std::vector<Entry> _calls;
    bool _tidy = false;
};

}  // namespace

namespace {

constexpr size_t kSizeStep = 64, kPooledSizes = 24;  // up to 1.5 KB; larger ones come from the heap

template <size_t... Steps>
constexpr auto PoolsBySize(std::index_sequence<Steps...>) {
    using Take = void* (*)();
    using Give = void (*)(void*);
    // Entry i of both arrays belongs to the pool for blocks of (i + 1) * 64 bytes, so memory taken
    // through one index must go back through the same one.
    return std::pair{
        std::array<Take, sizeof...(Steps)>{&base::detail::SlabPool<(Steps + 1) * kSizeStep, 64, 128>::Take...},
        std::array<Give, sizeof...(Steps)>{&base::detail::SlabPool<(Steps + 1) * kSizeStep, 64, 128>::Give...}};
}
constexpr auto kPools = PoolsBySize(std::make_index_sequence<kPooledSizes>());

}  // namespace

void* Component::operator new(size_t size) {
    // Rounds up: 65 bytes give step 2, the pool of 128 bytes at index 1.
    const size_t step = (size + kSizeStep - 1) / kSizeStep;
    if (step == 0 || step > kPooledSizes) return ::operator new(size);
    return kPools.first[step - 1]();
}

void Component::operator delete(void* component, size_t size) {
    if (!component) return;
    // Must be the same sum as in operator new, or a block would go back to the wrong pool. It
    // relies on receiving the size of the full object, which deletion through a base class gives
    // only with a virtual destructor.
    const size_t step = (size + kSizeStep - 1) / kSizeStep;
    if (step == 0 || step > kPooledSizes) return ::operator delete(component);
    kPools.second[step - 1](component);
}

void Component::SetEnabled(bool enabled) {
    // Hooks that become due run inside this call, before it returns.
    _enabled = enabled;
    _refresh();
}

void Component::Destroy(float afterSeconds) {
    World::Current().DestroyLater(*this, afterSeconds);
}
void Component::DestroyNow() {
    World::Current().DestroyComponent(*this);
}

Task<> Component::Run(Task<> routine) {
    if (routine.IsRunning()) routine.State()->MakeRoutineOf(*this);
    // Keeps to the rule that _refresh enforces on deactivation: routines do not run on an inactive
    // node.
    if (!_node->IsActive()) routine.Cancel();
    return routine;
}

void Component::CallAfter(std::string_view name, float seconds, Action<> callback) {
    Slot<TimedCalls>().Add(Time::Now() + seconds, {this, std::string(name), std::move(callback)});
}

void Component::CallEvery(std::string_view name, float firstAfter, float period, Action<> callback) {
    Slot<TimedCalls>().Add(Time::Now() + firstAfter, {this, std::string(name), std::move(callback), period});
}

void Component::CancelCalls(std::string_view name) {
    Slot<TimedCalls>().Cancel(*this, name);
}

bool Component::IsCallPending(std::string_view name) const {
    return Slot<TimedCalls>().IsPending(*this, name);
}

void Component::WatchMoves() {
    // Registers only once, however often it is called, so that StopWatchingMoves has a single
    // entry to take out.
    if (!std::exchange(_watchesMoves, true)) _node->_moveWatchers.push_back(this);
    _node->_hasMoveWatcher = true;
    _node->_watcherArrived();
    // Marks this node and its ancestors as having a watcher at or below them. The walk stops at
    // the first marked node, which relies on everything above a marked node being marked too.
    for (Node* node = _node; node && !node->_moveWatcherBelow; node = node->_parent) {
        node->_moveWatcherBelow = true;
        node->_listForMoves();
    }
}

void Component::WantUpdates(bool wanted) {
    World::Current().SetHookWanted(*this, World::kUpdate, wanted);
}

void Component::StopWatchingMoves() {
    if (!std::exchange(_watchesMoves, false)) return;
    std::erase(_node->_moveWatchers, this);
    // Another component on the same node may still be watching, so the flag follows the list.
    _node->_hasMoveWatcher = !_node->_moveWatchers.empty();
    _node->_watcherLeft();
}

// Reached when a class does not override the hook, and gives up the hook at that first call. An
// override must not call this base version, or it would lose its own hook; the same goes for the
// three below.
void Component::OnFixedUpdate() {
    World::Current().DropHook(*this, World::kFixedUpdate);
}
void Component::OnUpdate() {
    World::Current().DropHook(*this, World::kUpdate);
}
void Component::OnLateUpdate() {
    World::Current().DropHook(*this, World::kLateUpdate);
}
void Component::OnEndOfFrame() {
    World::Current().DropHook(*this, World::kEndOfFrame);
}

/// Calls whichever hooks are due for the present state. Any hook may change that state, and so come here again.
void Component::_refresh() {
    // Until the component is ready, changes to its flags are only recorded and no hook runs.
    if (!_ready) return;
    if (!_node->IsActive()) StopRoutines();
    if (!_created && !_dying && _node->IsActive()) {
        // Set before the hook, which may lead back here and must not be created twice.
        _created = true;
        _call(&Component::OnCreate);
    }
    // Worked out after OnCreate, which may have disabled or destroyed something.
    bool running = _created && !_dying && IsActiveAndEnabled();
    // The new state is stored before the hooks run. If OnEnable disables the component, the nested
    // call sees it as running, takes it off the World's lists and calls OnDisable.
    if (std::exchange(_running, running) == running) return;
    if (running) {
        World::Current().Enlist(*this);
        _call(&Component::OnEnable);
    } else {
        World::Current().Delist(*this);
        _call(&Component::OnDisable);
    }
}

void Component::_call(void (Component::*hook)()) {
    try {
        (this->*hook)();
    } catch (...) {
        _logException();
    }
}

void Component::_logException() const {
    Log::CurrentException(fmt::format("{} of {}", TypeName(typeid(*this)), _node->Path()));
}

void Component::_throwMissing(const std::type_info& type) const {
    throw MissingReference(fmt::format("Missing reference: {} has no {}", _node->Path(), TypeName(type)));
}

std::string TypeName(const std::type_info& type) {
    // The demangled name is allocated with malloc, hence free as the deleter. If demangling fails,
    // the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                     std::free);
    std::string_view name = full ? full.get() : type.name();
    // Searching backwards from the first '<' skips scopes inside template arguments:
    // "a::Box<b::Lamp>" becomes "Box<b::Lamp>".
    size_t scopeEnd = name.rfind("::", name.find('<'));
    return std::string(scopeEnd == std::string_view::npos ? name : name.substr(scopeEnd + 2));
}

}  // namespace atrium::scene

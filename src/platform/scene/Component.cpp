#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/detail/TimeState.h"
#include "platform/scene/World.h"

namespace atrium::scene {
namespace {

/// The timed calls of all components.
class TimedCalls : public Object {
public:
    struct Call {
        Ref<Component> owner;  // empty once the call is over
        std::string name;
        Action<> callback;
        double due;
        std::optional<float> period;
        int64_t madeInFrame = Time::Frame();
    };

    TimedCalls() { App::Current().On(Phase::Animation).Add(this, &TimedCalls::_fire); }

    std::vector<std::unique_ptr<Call>> calls;

private:
    void _fire() {
        double now = Time::Now();
        for (size_t i = 0; i < calls.size(); ++i) {
            Call& call = *calls[i];
            if (call.due > now + base::detail::kTimeSlack || !call.owner || call.madeInFrame == Time::Frame()) continue;
            if (call.period) {
                call.due = std::max(call.due + *call.period, now);
            } else {
                call.owner = nullptr;
            }
            try {
                call.callback();
            } catch (...) {
                Log::CurrentException(call.name);
            }
        }
        std::erase_if(calls, [](const auto& call) { return !call->owner; });
    }
};

void Schedule(TimedCalls::Call call) {
    Slot<TimedCalls>().calls.push_back(std::make_unique<TimedCalls::Call>(std::move(call)));
}

}  // namespace

void Component::SetEnabled(bool enabled) {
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
    if (!_node->IsActive()) routine.Cancel();
    return routine;
}

void Component::CallAfter(std::string_view name, float seconds, Action<> callback) {
    Schedule({this, std::string(name), std::move(callback), Time::Now() + seconds});
}

void Component::CallEvery(std::string_view name, float firstAfter, float period, Action<> callback) {
    Schedule({this, std::string(name), std::move(callback), Time::Now() + firstAfter, period});
}

void Component::CancelCalls(std::string_view name) {
    for (auto& call : Slot<TimedCalls>().calls) {
        if (call->owner == this && (name.empty() || call->name == name)) call->owner = nullptr;
    }
}

bool Component::IsCallPending(std::string_view name) const {
    return std::ranges::any_of(Slot<TimedCalls>().calls,
                               [&](const auto& call) { return call->owner == this && call->name == name; });
}

void Component::WatchMoves() {
    _watchesMoves = _node->_hasMoveWatcher = true;
    for (Node* node = _node; node && !node->_moveWatcherBelow; node = node->_parent) {
        node->_moveWatcherBelow = true;
        node->_listForMoves();
    }
}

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
    if (!_ready) return;
    if (!_node->IsActive()) StopRoutines();
    if (!_created && !_dying && _node->IsActive()) {
        _created = true;
        _call(&Component::OnCreate);
    }
    bool running = _created && !_dying && IsActiveAndEnabled();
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
    std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                     std::free);
    std::string_view name = full ? full.get() : type.name();
    size_t scopeEnd = name.rfind("::", name.find('<'));
    return std::string(scopeEnd == std::string_view::npos ? name : name.substr(scopeEnd + 2));
}

}  // namespace atrium::scene

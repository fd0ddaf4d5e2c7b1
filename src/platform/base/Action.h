#pragma once

#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/base/Ref.h"

namespace atrium::inline base {

/// A callback that lapses with its owner: calling an empty or lapsed one does nothing.
///
///     {this, &Door::_open}                   a method; two of these compare equal
///     {this, [this](bool on) { ... }}        a lambda that needs its owner
///     {frame, [&done] { done = true; }}     a lambda that refers into a coroutine's frame: `co_await ThisFrame()`
///     [](bool on) { ... }                    a lambda that needs nobody
///
/// A lambda whose captures point into the frame of a coroutine that runs (`[&done]`, `[p = &done]`) lapses with that
/// frame as well, with an owner or without: it is made so, whether or not it was written with the frame's lifeline.
///
/// The callee may leave out all the arguments, and may be a coroutine method.
template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<F, Action> && (std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>))
    Action(F function) : _frame(_frameOf(function)) {
        _call = _adapt(std::move(function));
    }

    template <class Owner, class F>
    Action(Owner* owner, F function) : _owner(detail::ObjectOf(owner)->Lifeline()) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            std::memcpy(_method, &function, sizeof function);
            _call = [owner, function](Args... args) {
                if constexpr (std::is_invocable_v<F, Owner*, Args...>) {
                    (owner->*function)(std::forward<Args>(args)...);
                } else {
                    (owner->*function)();
                }
            };
        } else {
            _frame = _frameOf(function);
            _call = _adapt(std::move(function));
        }
    }
    /// Lapses when the lifeline is cut: that of a coroutine's frame, from `ThisFrame`.
    template <class F>
        requires(std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>)
    Action(detail::Lifeline lifeline, F function) : _call(_adapt(std::move(function))), _owner(std::move(lifeline)) {}
    template <class Owner, class F>
    Action(const Ref<Owner>& owner, F function) : Action(&*owner, std::move(function)) {}

    void operator()(Args... args) const {
        if (*this) _call(std::forward<Args>(args)...);
    }
    explicit operator bool() const {
        return _call && (!_owner.WasStarted() || _owner.IsAlive()) && (!_frame.WasStarted() || _frame.IsAlive());
    }

    bool IsOwnedBy(const Object& object) const { return _owner == object.Lifeline(); }
    bool operator==(const Action& other) const {
        return _method[0] && _owner == other._owner && _method[0] == other._method[0] && _method[1] == other._method[1];
    }

private:
    template <class F>
    static detail::Lifeline _frameOf(const F& function) {
        if constexpr (std::is_class_v<F> && !std::is_empty_v<F>) {
            return detail::FrameReferredBy(&function, sizeof function);
        } else {
            return {};
        }
    }
    template <class F>
    static std::function<void(Args...)> _adapt(F function) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            return function;
        } else {
            return [function = std::move(function)](Args...) mutable { function(); };
        }
    }

    std::function<void(Args...)> _call;
    detail::Lifeline _owner;
    // The frame that the lambda refers into, if any.
    detail::Lifeline _frame;
    uintptr_t _method[2] = {};
};

}  // namespace atrium::inline base

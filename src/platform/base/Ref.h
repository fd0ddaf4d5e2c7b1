#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>

#include "platform/base/Object.h"

namespace atrium::inline base {

/// Thrown when an empty `Ref` is used. The frame loop logs it and goes on.
class MissingReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
[[noreturn]] void ThrowMissingReference(const char* where, bool destroyed);

/// The object behind a pointer to a class or to an interface that it implements.
template <class T>
const Object* ObjectOf(const T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        return dynamic_cast<const Object*>(pointer);
    }
}
}  // namespace detail

/// The only way to keep hold of a node, a component or another `Object`. It owns nothing, reads as empty once its
/// target is destroyed, and throws when an empty one is used. `T` may be an interface, or only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (const Object* object = detail::ObjectOf(target)) _lifeline = object->Lifeline();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : _target(other.Get()), _lifeline(other._lifeline) {}

    /// Null when empty. The pointer is good until the frame ends.
    T* Get() const { return _lifeline.IsAlive() ? _target : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!_lifeline.IsAlive()) detail::ThrowMissingReference(__PRETTY_FUNCTION__, _lifeline.WasStarted());
        return *_target;
    }
    explicit operator bool() const { return _lifeline.IsAlive(); }

    /// The same target as another type; empty when it is none.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    /// Asks the memory for what `Get` reads, and for the target's first line, ahead of a use: a hint that changes
    /// nothing, and safe on an empty reference.
    void AskAhead() const noexcept {
        _lifeline.AskAhead();
        __builtin_prefetch(_target);
    }

    /// A key for maps and sets that does not change when the target is destroyed.
    const void* Key() const { return _target; }
    bool operator<(const Ref& other) const { return std::less<>()(Key(), other.Key()); }

private:
    template <class>
    friend class Ref;

    T* _target = nullptr;
    detail::Lifeline _lifeline;
};

}  // namespace atrium::inline base

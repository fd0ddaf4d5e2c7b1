#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/Ref.h"

namespace atrium::inline base {

namespace detail {
struct SlotType {
    size_t index;
    void* (*make)();
    void (*destroy)(void*);
};
size_t NextSlotIndex();
void* FindSlot(const SlotType& type);

template <class Interface>
struct PortSlot {
    std::shared_ptr<Interface> port;
};
}  // namespace detail

/// The current app's one `T`, made on first use. This is where static state lives: it outlasts scene loads and ends
/// with the app, the youngest first.
///
///     static Ref<Fader>& Instance() { return Slot<Ref<Fader>>(); }
template <class T>
T& Slot() {
    static const detail::SlotType type{detail::NextSlotIndex(), []() -> void* { return new T(); },
                                       [](void* slot) { delete static_cast<T*>(slot); }};
    return *static_cast<T*>(detail::FindSlot(type));
}

/// Plugs in what stands behind an interface in the current app: the outside world, or a module higher up.
template <class Interface>
void Provide(std::shared_ptr<Interface> port) {
    Slot<detail::PortSlot<Interface>>().port = std::move(port);
}

/// Null when nothing was provided.
template <class Interface>
Interface* FindPort() {
    return Slot<detail::PortSlot<Interface>>().port.get();
}

/// Throws when nothing was provided.
template <class Interface>
Interface& Port() {
    Interface* port = FindPort<Interface>();
    if (!port) detail::ThrowMissingReference(__PRETTY_FUNCTION__, false);
    return *port;
}

}  // namespace atrium::inline base

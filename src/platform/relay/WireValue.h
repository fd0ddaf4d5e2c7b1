#pragma once

#include <any>
#include <functional>
#include <typeinfo>

#include "platform/base/Fields.h"

// How typed values become what travels in calls, events and streams, and back.
namespace atrium::relay {

namespace detail {
struct CustomType {
    uint8_t code;
    const std::type_info* type;
    std::function<Bytes(const void*)> write;
    std::function<std::any(ByteView)> read;
};
bool AddCustomType(CustomType type);
Value PackCustom(const std::type_info& type, const void* object);
std::any UnpackCustom(const std::type_info& type, const Value& value);

template <class T>
concept HasCoder = requires { sizeof(Coder<T>); };
}  // namespace detail

/// Gives a type an encoding of its own in the current app. `read` throws `ValueError` on malformed bytes.
/// False when the code or the type is taken.
template <class T>
bool RegisterCustomType(uint8_t code, std::function<Bytes(const T&)> write, std::function<T(ByteView)> read) {
    return detail::AddCustomType({code, &typeid(T),
                                  [write](const void* object) { return write(*static_cast<const T*>(object)); },
                                  [read](ByteView bytes) { return std::any(read(bytes)); }});
}

/// Throws `ValueError` for a type that is not registered.
template <class T>
Value PackCustom(const T& object) {
    return detail::PackCustom(typeid(T), &object);
}

/// Throws `ValueError` for anything but that type.
template <class T>
T UnpackCustom(const Value& value) {
    return std::any_cast<T>(detail::UnpackCustom(typeid(T), value));
}

/// Anything that can be a field travels as such; any other type must be a registered one.
template <class T>
Value ToWire(const T& object) {
    if constexpr (std::is_convertible_v<T, std::string_view> || std::is_null_pointer_v<T>) {
        return Value(object);
    } else if constexpr (detail::HasCoder<T>) {
        return ToValue(object, Dialect::Wire);
    } else {
        return PackCustom(object);
    }
}

/// Throws `ValueError` unless the value has exactly that type, and its numbers are finite.
template <class T>
T FromWire(const Value& value) {
    if constexpr (detail::HasCoder<T>) {
        return FromValue<T>(value, Dialect::Wire);
    } else {
        return UnpackCustom<T>(value);
    }
}

/// A mixed array: `client.Raise(187, Pack(viewId, value))`.
template <class... T>
Value::Array Pack(const T&... items) {
    Value::Array array;
    array.reserve(sizeof...(T));
    (array.push_back(ToWire(items)), ...);
    return array;
}

}  // namespace atrium::relay

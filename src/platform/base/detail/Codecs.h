/*
 * Turns fields into a Value and back, choosing a Coder specialization at compile time from the
 * field's type. Containers, optionals and pointers call the Coder of what they hold, so nested
 * types are worked through recursively, with the same Coding passed down. That Coding carries the
 * dialect, which decides how a missing value is written, and the links through which assets and
 * object references are coded. Relink is a separate pass that points references already read at
 * other objects.
 */
#pragma once

#include <array>
#include <map>
#include <optional>

#include "platform/base/Codec.h"
#include "platform/base/Color.h"
#include "platform/base/DateTime.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

// The coders of everything that is not a record.
namespace atrium::inline base {

namespace detail {
template <class T, class... Any>
concept OneOf = (std::is_same_v<T, Any> || ...);

template <class T>
concept Plain =
    OneOf<T, bool, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float, double, std::string, Bytes,
          Vec2, Vec3, Vec4, Quat, Color, Pose, Bounds, Rect, DateTime, Value, Value::Custom>;

// Only FromValue is tested here, but the Coder chosen by this concept also calls ToValue, so a
// type needs both.
template <class T>
concept HasOwnForm = requires(T object, Value value) { object.FromValue(value); };

/// An array that is typed when its items are plain and all of one kind.
Value MakeArray(Value::Array items, bool typed);
/// Reads the items of an array; null has none. An error names the item at fault.
void ReadItems(const Value& array, const std::function<void(size_t, const Value&)>& read);

template <class List>
struct ListCoder {
    using Item = typename List::value_type;

    static Value Write(const List& list, const Coding& coding) {
        Value::Array items;
        items.reserve(list.size());
        for (const Item& item : list) items.push_back(Coder<Item>::Write(item, coding));
        // A list of Value may mix kinds, so it is the one list for which no typed array is asked.
        return MakeArray(std::move(items), !std::is_same_v<Item, Value>);
    }
    static void Read(List& list, const Value& value, const Coding& coding) {
        // Items go into a fresh list that replaces the old one at the end, so an error halfway
        // leaves the field as it was.
        List read{};
        // A `std::array` has no `resize` and keeps its length: two items read into an array of
        // three leave the last at its default, and a fourth item throws.
        if constexpr (requires { read.resize(0); }) read.resize(value.Size());
        ReadItems(value, [&](size_t index, const Value& each) {
            if (index >= read.size()) throw ValueError("too many items");
            // The item is read apart and then moved in, because `std::vector<bool>` has no real
            // `bool` elements that a reference could bind to.
            Item item{};
            Coder<Item>::Read(item, each, coding);
            read[index] = std::move(item);
        });
        list = std::move(read);
    }
    static void Relink(List& list, Links& links) {
        // Numbers, enums and bare pointers cannot contain a Ref, so lists of them are not walked.
        if constexpr (std::is_class_v<Item>) {
            for (Item& item : list) detail::Relink(item, links);
        }
    }
};

template <class Map, class Item>
struct MapCoder {
    static Value Write(const Map& map, const Coding& coding) {
        Value::Map entries;
        for (const auto& [key, item] : map) entries.Append(key, Coder<Item>::Write(item, coding));
        return entries;
    }
    static void Read(Map& map, const Value& value, const Coding& coding) {
        // Clearing comes before the null check, so null gives an empty map and old keys never
        // survive a read.
        map.clear();
        if (value.IsNull()) return;
        for (const auto& [key, item] : value.AsMap()) Coder<Item>::Read(map[key], item, coding);
    }
};

/// What stands for a missing `T`.
template <class T>
Value WriteMissing(const Coding& coding) {
    // In the plain dialect an empty optional string is written as "" and an empty pointer to a
    // record as that record with its defaults. Types that are no class, such as the `int` of an
    // optional, are null in either case.
    if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T>) {
        if (coding.dialect == Dialect::Plain) return Coder<T>::Write(T(), coding);
    }
    return {};
}
}  // namespace detail

template <class T>
struct PlainCoder {
    static Value Write(const T& field, const Coding& coding);
    static void Read(T& field, const Value& value, const Coding& coding);
};

template <detail::Plain T>
struct Coder<T> : PlainCoder<T> {};

// Bytes satisfies Plain too; a full specialization goes before any partial one that would also
// match, so the choice stays unambiguous.
template <>
struct Coder<Bytes> : PlainCoder<Bytes> {};

template <class T>
    requires std::is_enum_v<T>
struct Coder<T> {
    using Number = std::underlying_type_t<T>;

    static Value Write(T field, const Coding& coding) { return Coder<Number>::Write(Number(field), coding); }
    static void Read(T& field, const Value& value, const Coding& coding) {
        Number number{};
        Coder<Number>::Read(number, value, coding);
        // The range is checked only against the underlying type, so a number that no enumerator
        // has is still taken over.
        field = T(number);
    }
};

template <detail::HasOwnForm T>
struct Coder<T> {
    static Value Write(const T& field, const Coding&) { return field.ToValue(); }
    static void Read(T& field, const Value& value, const Coding&) { field.FromValue(value); }
};

template <class T>
struct Coder<std::vector<T>> : detail::ListCoder<std::vector<T>> {};
template <class T, size_t N>
struct Coder<std::array<T, N>> : detail::ListCoder<std::array<T, N>> {};
template <class T>
struct Coder<OrderedMap<std::string, T>> : detail::MapCoder<OrderedMap<std::string, T>, T> {};
template <class T>
struct Coder<std::map<std::string, T>> : detail::MapCoder<std::map<std::string, T>, T> {};

template <class T>
struct Coder<std::optional<T>> {
    static Value Write(const std::optional<T>& field, const Coding& coding) {
        return field ? Coder<T>::Write(*field, coding) : detail::WriteMissing<T>(coding);
    }
    static void Read(std::optional<T>& field, const Value& value, const Coding& coding) {
        if (value.IsNull()) return field.reset();
        // A value that is already there is read over in place, so whatever its Coder does not
        // touch stays.
        if (!field) field = T{};
        Coder<T>::Read(*field, value, coding);
    }
};

template <class T>
struct Coder<std::shared_ptr<T>> {
    using Plain = std::remove_const_t<T>;

    static Value Write(const std::shared_ptr<T>& field, const Coding& coding) {
        if constexpr (std::is_base_of_v<Asset, Plain>) {
            return field && coding.links ? coding.links->WriteAsset(field) : Value();
        } else {
            return field ? Coder<Plain>::Write(*field, coding) : detail::WriteMissing<Plain>(coding);
        }
    }
    static void Read(std::shared_ptr<T>& field, const Value& value, const Coding& coding) {
        if (value.IsNull()) return field.reset();
        if constexpr (std::is_base_of_v<Asset, Plain>) {
            // An asset of another type than `T` becomes null through the cast. Without links the
            // field keeps what it had.
            if (coding.links) field = std::dynamic_pointer_cast<T>(coding.links->ReadAsset(value, typeid(T)));
        } else {
            std::shared_ptr<Plain> made;
            // A type with a MakeFor picks the object to make from the value itself, and may return
            // null, which leaves the field empty. In both branches the object is new, so other
            // holders of the old one see no change.
            if constexpr (requires { made = Plain::MakeFor(value); }) {
                made = Plain::MakeFor(value);
            } else {
                made = std::make_shared<Plain>();
            }
            if (made) Coder<Plain>::Read(*made, value, coding);
            field = std::move(made);
        }
    }
};

template <class T>
struct Coder<Ref<T>> {
    static Value Write(const Ref<T>& field, const Coding& coding) {
        return field && coding.links ? coding.links->WriteObject(*detail::ObjectOf(field.Get())) : Value();
    }
    static void Read(Ref<T>& field, const Value& value, const Coding& coding) {
        // Unlike an asset, a reference is cleared when there are no links. An object that is no
        // `T` also gives null.
        field = coding.links && !value.IsNull() ? dynamic_cast<T*>(coding.links->ReadObject(value)) : nullptr;
    }
    static void Relink(Ref<T>& field, Links& links) {
        // An empty reference stays empty; one whose counterpart is null or no `T` is cleared.
        if (field) field = dynamic_cast<T*>(links.Counterpart(const_cast<Object*>(detail::ObjectOf(field.Get()))));
    }
};

}  // namespace atrium::inline base

#pragma once

#include "platform/base/detail/Codecs.h"

// A type lists its fields once, and that list serves JSON, the wire, copies of node trees and bundles.
//
//     struct Role {
//         std::string name;
//         std::optional<std::string> color;            // may be null
//         ATRIUM_RECORD(name, color)
//     };
//     void Guest::ListFields(Fields& fields) {
//         User::ListFields(fields);                    // the base first
//         ATRIUM_FIELDS(host, expires);
//         fields("tid", toolId);                       // a key that differs from the member's name
//     }
//
// Fields may be numbers, enums, texts, vectors, colours, dates, `Value`s, `Ref`s, assets, other records, and
// optionals, shared pointers, vectors, arrays and text-keyed maps of those. Two hooks cover the rest:
//   - `Value ToValue() const` with `void FromValue(const Value&)` gives a type a form of its own;
//   - `static std::shared_ptr<T> MakeFor(const Value&)` picks the derived record to read into.

#define ATRIUM_FIELDS(...) fields.Named(#__VA_ARGS__, __VA_ARGS__)
#define ATRIUM_RECORD(...)                      \
    void ListFields(::atrium::Fields& fields) { \
        ATRIUM_FIELDS(__VA_ARGS__);             \
    }

namespace atrium::inline base {

class Fields {
public:
    struct Field {
        std::string_view key;
        void* address;
        const Codec* codec;
    };

    template <class T>
    void operator()(std::string_view key, T& member) {
        Add(key, &member, kCodec<T>);
    }
    /// A field that is written and read in a way of its own.
    void Add(std::string_view key, void* address, const Codec& codec);

    template <class... T>
    void Named(std::string_view keys, T&... members) {
        (Add(_nextKey(keys), &members, kCodec<T>), ...);
    }

    const std::vector<Field>& List() const { return _fields; }
    Value Write(const Coding& coding) const;
    /// Skips unknown keys and leaves fields without a key as they are.
    void Read(const Value& map, const Coding& coding) const;
    /// Assigns each field from the same list of another object.
    void CopyFrom(const Fields& source) const;
    void Relink(Links& links) const;

private:
    static std::string_view _nextKey(std::string_view& keys);

    std::vector<Field> _fields;
};

template <class T>
Value ToValue(const T& object, Dialect dialect = Dialect::Mapper) {
    return Coder<T>::Write(object, {dialect});
}

/// Reads over what the object holds already. Throws `ValueError`, which names the field at fault.
template <class T>
void ReadValue(const Value& value, T& object, Dialect dialect = Dialect::Mapper) {
    Coder<T>::Read(object, value, {dialect});
}

template <class T>
T FromValue(const Value& value, Dialect dialect = Dialect::Mapper) {
    T object{};
    ReadValue(value, object, dialect);
    return object;
}

template <class T>
    requires requires(T record, Fields fields) { record.ListFields(fields); } && (!detail::HasOwnForm<T>)
struct Coder<T> {
    static Value Write(const T& record, const Coding& coding) { return _list(const_cast<T&>(record)).Write(coding); }
    static void Read(T& record, const Value& value, const Coding& coding) { _list(record).Read(value, coding); }
    static void Relink(T& record, Links& links) { _list(record).Relink(links); }

private:
    static Fields _list(T& record) {
        Fields fields;
        record.ListFields(fields);
        return fields;
    }
};

}  // namespace atrium::inline base

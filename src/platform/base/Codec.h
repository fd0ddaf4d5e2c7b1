#pragma once

#include <typeinfo>

#include "platform/base/Asset.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace atrium::inline base {

enum class Dialect {
    /// Null is written as null; keys are matched exactly, and then ignoring case.
    Mapper,
    /// A missing text is written as "", a missing list as [] and a missing record as an empty one.
    Plain,
    /// For what peers send: numbers and vectors must have their exact kind, and be finite.
    Wire,
};

/// Stands between fields and the things they point to, while a node tree is copied, packed or unpacked.
class Links {
public:
    virtual ~Links() = default;
    /// What a copy should point to in place of `original`.
    virtual Object* Counterpart(Object* original) { return original; }
    virtual Value WriteObject(const Object& object) { return {}; }
    virtual Object* ReadObject(const Value& link) { return nullptr; }
    virtual Value WriteAsset(const std::shared_ptr<const Asset>& asset) { return {}; }
    virtual std::shared_ptr<Asset> ReadAsset(const Value& link, const std::type_info& type) { return nullptr; }
};

struct Coding {
    Dialect dialect = Dialect::Mapper;
    Links* links = nullptr;
};

/// How values of one type are written and read. Specialise it with static `Write` and `Read`, and with `Relink`
/// when the type holds references.
template <class T>
struct Coder;

/// A `Coder` with its type erased.
struct Codec {
    Value (*write)(const void* field, const Coding& coding);
    void (*read)(void* field, const Value& value, const Coding& coding);
    void (*assign)(void* field, const void* source);
    void (*relink)(void* field, Links& links);
};

namespace detail {
template <class T, class C = Coder<T>>
void Relink(T& field, Links& links) {
    if constexpr (requires { C::Relink(field, links); }) C::Relink(field, links);
}
}  // namespace detail

/// The codec of a type, or of another coder for it: `fields.Add("pos", &position, kCodec<Vec3, ShortVector>)`.
template <class T, class C = Coder<T>>
inline constexpr Codec kCodec{
    [](const void* field, const Coding& coding) { return C::Write(*static_cast<const T*>(field), coding); },
    [](void* field, const Value& value, const Coding& coding) { C::Read(*static_cast<T*>(field), value, coding); },
    [](void* field, const void* source) { *static_cast<T*>(field) = *static_cast<const T*>(source); },
    [](void* field, Links& links) { detail::Relink<T, C>(*static_cast<T*>(field), links); },
};

}  // namespace atrium::inline base

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"
#include "platform/base/OrderedMap.h"

namespace atrium::inline base {

/// Data that is not what its reader expected: a wrong type, a number out of range, malformed JSON.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The one dynamic value, for JSON and for the wire. Every read is checked and throws `ValueError`.
/// Copies are cheap: texts, arrays and maps are shared until one side changes them.
class Value {
public:
    enum class Kind : uint8_t {
        Null,
        Bool,
        Byte,
        Int32,
        Int64,
        Float,
        Double,
        Text,
        Vector2,
        Vector3,
        Quaternion,
        Bytes,
        Array,
        Map,
        Custom,
    };
    using Array = std::vector<Value>;
    using Map = OrderedMap<std::string, Value>;
    /// A type that both ends have registered under a code, in its own encoding.
    struct Custom {
        uint8_t code = 0;
        Bytes data;
        bool operator==(const Custom&) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::same_as<bool> auto value) : _kind(Kind::Bool) { _scalar.integer = value; }
    Value(uint8_t value);
    Value(int32_t value);
    Value(int64_t value);
    Value(float value);
    Value(double value);
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(Vec2 value);
    Value(Vec3 value);
    Value(Quat value);
    Value(Bytes bytes);
    /// A mixed array.
    Value(Array items);
    Value(Map entries);
    Value(Custom custom);
    /// An array whose items all have one kind, which the wire writes only once.
    static Value TypedArray(Kind itemKind, Array items);

    Kind GetKind() const { return _kind; }
    bool Is(Kind kind) const { return _kind == kind; }
    bool IsNull() const { return Is(Kind::Null); }
    bool IsNumber() const { return _kind >= Kind::Byte && _kind <= Kind::Double; }
    /// The kind of a typed array's items; `Null` for a mixed one.
    Kind ItemKind() const { return _itemKind; }

    // Exact reads: the value must be of that very kind.
    bool AsBool() const;
    uint8_t AsByte() const;
    int32_t AsInt32() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsText() const;
    Vec2 AsVector2() const;
    Vec3 AsVector3() const;
    Quat AsQuaternion() const;
    const Bytes& AsBytes() const;
    const Array& AsArray() const;
    const Map& AsMap() const;
    const Custom& AsCustom() const;

    // Converting reads, since JSON gives back only int64 and double: any number that fits.
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    float ToFloat() const;
    double ToDouble() const;

    /// An array's item; throws past the end.
    const Value& At(size_t index) const;
    /// A map's entry; null when there is none, or when this is null itself.
    const Value& operator[](std::string_view key) const;
    /// The number of items or entries; 0 for anything else.
    size_t Size() const;

    /// These turn a null value into an empty array, map or block first. What is shared is copied first; what is not
    /// is changed in place, without allocating.
    Array& EditArray();
    Map& EditMap();
    Bytes& EditBytes();

    /// Same kind and same content.
    bool operator==(const Value& other) const;

private:
    template <class T>
    const T& _held(Kind kind) const;
    template <class T>
    T& _edit(Kind kind);
    void _expect(Kind kind) const;

    Kind _kind = Kind::Null;
    Kind _itemKind = Kind::Null;
    union {
        int64_t integer;
        double real;
        float parts[4] = {};
    } _scalar;
    std::shared_ptr<void> _heap;
};

const char* KindName(Value::Kind kind);

}  // namespace atrium::inline base

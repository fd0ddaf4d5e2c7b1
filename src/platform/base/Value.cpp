/*
 * Stores one value of a kind chosen at run time and checks that kind on each read. Numbers, bools,
 * vectors and quaternions sit in the `_scalar` union; texts, bytes, arrays, maps and custom data
 * sit in a block behind `_heap`, which copies of the value share. `_held` is the one way to read
 * such a block and `_edit` the one way to change it, copying it first if it is shared.
 */
#include "platform/base/Value.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>
#include <utility>

namespace atrium::inline base {

const char* KindName(Value::Kind kind) {
    // Indexed by the enum's number, so the names must stay in the order of `Value::Kind`.
    constexpr const char* kNames[] = {"null",    "bool",    "byte",       "int32", "int64", "float", "double", "text",
                                      "vector2", "vector3", "quaternion", "bytes", "array", "map",   "custom"};
    return size_t(kind) < std::size(kNames) ? kNames[size_t(kind)] : "unknown";
}

Value::Value(uint8_t value) : _kind(Kind::Byte), _scalar{.integer = value} {}
Value::Value(int32_t value) : _kind(Kind::Int32), _scalar{.integer = value} {}
Value::Value(int64_t value) : _kind(Kind::Int64), _scalar{.integer = value} {}
Value::Value(float value) : _kind(Kind::Float), _scalar{.parts = {value}} {}
Value::Value(double value) : _kind(Kind::Double), _scalar{.real = value} {}
Value::Value(const char* text) : Value(std::string(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
// `_heap` is a `shared_ptr<void>`, yet it destroys the block properly, because `make_shared`
// recorded the real type. `_kind` alone tells which type to cast back to.
Value::Value(std::string text) : _kind(Kind::Text), _heap(std::make_shared<std::string>(std::move(text))) {}
Value::Value(Vec2 v) : _kind(Kind::Vector2), _scalar{.parts = {v.x, v.y}} {}
Value::Value(Vec3 v) : _kind(Kind::Vector3), _scalar{.parts = {v.x, v.y, v.z}} {}
Value::Value(Quat q) : _kind(Kind::Quaternion), _scalar{.parts = {q.x, q.y, q.z, q.w}} {}
Value::Value(Bytes bytes) : _kind(Kind::Bytes), _heap(std::make_shared<Bytes>(std::move(bytes))) {}
Value::Value(Array items) : _kind(Kind::Array), _heap(std::make_shared<Array>(std::move(items))) {}
Value::Value(Map entries) : _kind(Kind::Map), _heap(std::make_shared<Map>(std::move(entries))) {}
Value::Value(Custom custom) : _kind(Kind::Custom), _heap(std::make_shared<Custom>(std::move(custom))) {}

Value Value::TypedArray(Kind itemKind, Array items) {
    for (const Value& item : items) {
        // `Null` as the item kind means a mixed array, so nothing is checked. Otherwise the first
        // item of another kind throws before the array is built.
        if (itemKind != Kind::Null) item._expect(itemKind);
    }
    Value array(std::move(items));
    array._itemKind = itemKind;
    return array;
}

void Value::_expect(Kind kind) const {
    if (_kind != kind) throw ValueError(fmt::format("expected {}, found {}", KindName(kind), KindName(_kind)));
}

// A value that was moved from keeps its kind but loses its block. It then reads as an empty `T`
// instead of following a null pointer.
template <class T>
const T& Value::_held(Kind kind) const {
    _expect(kind);
    static const T kMovedAway;
    return _heap ? *static_cast<const T*>(_heap.get()) : kMovedAway;
}

// A count of 1 means no other value sees the block, so it is changed in place; a count of 0, after
// a move, gets a fresh empty one. The copy is one level deep, since nested values go on sharing
// their own blocks. Once this value has been copied, call the edit method again: a reference from
// before would write into the block both now share.
template <class T>
T& Value::_edit(Kind kind) {
    if (IsNull()) *this = T();
    const T& held = _held<T>(kind);
    if (_heap.use_count() != 1) _heap = std::make_shared<T>(held);
    _itemKind = Kind::Null;  // whatever is put in, the array stays true to its kind
    return *static_cast<T*>(_heap.get());
}

bool Value::AsBool() const {
    _expect(Kind::Bool);
    return _scalar.integer != 0;
}
uint8_t Value::AsByte() const {
    _expect(Kind::Byte);
    return uint8_t(_scalar.integer);
}
int32_t Value::AsInt32() const {
    _expect(Kind::Int32);
    return int32_t(_scalar.integer);
}
int64_t Value::AsInt64() const {
    _expect(Kind::Int64);
    return _scalar.integer;
}
float Value::AsFloat() const {
    _expect(Kind::Float);
    return _scalar.parts[0];
}
double Value::AsDouble() const {
    _expect(Kind::Double);
    return _scalar.real;
}
Vec2 Value::AsVector2() const {
    _expect(Kind::Vector2);
    return {_scalar.parts[0], _scalar.parts[1]};
}
Vec3 Value::AsVector3() const {
    _expect(Kind::Vector3);
    return {_scalar.parts[0], _scalar.parts[1], _scalar.parts[2]};
}
Quat Value::AsQuaternion() const {
    _expect(Kind::Quaternion);
    // `parts` keeps w last, while `Quat` takes it first.
    return {_scalar.parts[3], _scalar.parts[0], _scalar.parts[1], _scalar.parts[2]};
}
const std::string& Value::AsText() const {
    return _held<std::string>(Kind::Text);
}
const Bytes& Value::AsBytes() const {
    return _held<Bytes>(Kind::Bytes);
}
const Value::Array& Value::AsArray() const {
    return _held<Array>(Kind::Array);
}
const Value::Map& Value::AsMap() const {
    return _held<Map>(Kind::Map);
}
const Value::Custom& Value::AsCustom() const {
    return _held<Custom>(Kind::Custom);
}
Value::Array& Value::EditArray() {
    return _edit<Array>(Kind::Array);
}
Value::Map& Value::EditMap() {
    return _edit<Map>(Kind::Map);
}
Bytes& Value::EditBytes() {
    return _edit<Bytes>(Kind::Bytes);
}

int32_t Value::ToInt32() const {
    int64_t number = ToInt64();
    if (!std::in_range<int32_t>(number)) throw ValueError(fmt::format("{} is out of range", number));
    return int32_t(number);
}

int64_t Value::ToInt64() const {
    // Integers skip the way through double, which would round those beyond 2^53.
    if (Is(Kind::Byte) || Is(Kind::Int32) || Is(Kind::Int64)) return _scalar.integer;
    double number = ToDouble();
    // 3.0 passes and 2.5 throws. NaN fails the first test because it equals nothing, and infinity
    // fails the second.
    if (number != std::trunc(number) || std::abs(number) >= 0x1p63)
        throw ValueError(fmt::format("{} is no integer", number));
    return int64_t(number);
}

float Value::ToFloat() const {
    double number = ToDouble();
    // A finite 1e39 would turn into infinity and throws, but a real infinity or NaN passes. Lost
    // precision is no error.
    if (std::isfinite(number) && std::isinf(float(number))) throw ValueError(fmt::format("{} is out of range", number));
    return float(number);
}

double Value::ToDouble() const {
    if (!IsNumber()) throw ValueError(fmt::format("expected a number, found {}", KindName(_kind)));
    return Is(Kind::Double) ? _scalar.real : Is(Kind::Float) ? double(_scalar.parts[0]) : double(_scalar.integer);
}

const Value& Value::At(size_t index) const {
    if (index >= AsArray().size()) throw ValueError(fmt::format("no item {} among {}", index, Size()));
    return AsArray()[index];
}

const Value& Value::operator[](std::string_view key) const {
    // A missing key gives this lasting null, and looking up a key in null gives null again, so
    // `value["a"]["b"]` works without "a". Any other kind that is not a map throws.
    static const Value kNull{};
    const Value* found = IsNull() ? nullptr : AsMap().Find(key);
    return found ? *found : kNull;
}

size_t Value::Size() const {
    return Is(Kind::Array) ? AsArray().size() : Is(Kind::Map) ? AsMap().size() : 0;
}

// Int32 1 and Int64 1 differ, as kinds are compared first. `_itemKind` is left out, so a typed
// array equals a mixed one with the same items.
bool Value::operator==(const Value& other) const {
    if (_kind != other._kind) return false;
    switch (_kind) {
        case Kind::Null: return true;
        case Kind::Bool:
        case Kind::Byte:
        case Kind::Int32:
        case Kind::Int64: return _scalar.integer == other._scalar.integer;
        case Kind::Float:
        case Kind::Double: return ToDouble() == other.ToDouble();
        case Kind::Text: return AsText() == other.AsText();
        case Kind::Vector2: return AsVector2() == other.AsVector2();
        case Kind::Vector3: return AsVector3() == other.AsVector3();
        case Kind::Quaternion: return AsQuaternion() == other.AsQuaternion();
        case Kind::Bytes: return AsBytes() == other.AsBytes();
        case Kind::Array: return AsArray() == other.AsArray();
        case Kind::Map: return AsMap() == other.AsMap();
        case Kind::Custom: return AsCustom() == other.AsCustom();
    }
    return false;
}

}  // namespace atrium::inline base

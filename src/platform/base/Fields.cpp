#include "platform/base/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

using Kind = Value::Kind;

/// Runs a read, and puts the name of what was read in front of its error.
void Naming(const auto& name, auto read) {
    try {
        read();
    } catch (const ValueError& error) {
        throw ValueError(fmt::format("{}: {}", name, error.what()));
    }
}

// The plain types that are written as a map of their parts.
void ListParts(Fields& fields, Vec2& v) {
    fields.Named("x, y", v.x, v.y);
}
void ListParts(Fields& fields, Vec3& v) {
    fields.Named("x, y, z", v.x, v.y, v.z);
}
void ListParts(Fields& fields, Vec4& v) {
    fields.Named("x, y, z, w", v.x, v.y, v.z, v.w);
}
void ListParts(Fields& fields, Quat& q) {
    fields.Named("x, y, z, w", q.x, q.y, q.z, q.w);
}
void ListParts(Fields& fields, Color& c) {
    fields.Named("r, g, b, a", c.r, c.g, c.b, c.a);
}
void ListParts(Fields& fields, Pose& p) {
    fields.Named("position, rotation", p.position, p.rotation);
}
void ListParts(Fields& fields, Bounds& b) {
    fields.Named("center, size", b.center, b.size);
}
void ListParts(Fields& fields, Rect& r) {
    fields.Named("x, y, width, height", r.x, r.y, r.width, r.height);
}

template <class T>
Fields PartsOf(T& field) {
    Fields fields;
    ListParts(fields, field);
    return fields;
}

void ExpectFiniteOnWire(bool finite, const Coding& coding) {
    if (!finite && coding.dialect == Dialect::Wire) throw ValueError("the number is not finite");
}

template <std::integral T>
T ReadInteger(const Value& value, const Coding& coding) {
    Kind exact = PlainCoder<T>::Write(0, coding).GetKind();
    if (coding.dialect == Dialect::Wire && !value.Is(exact)) {
        throw ValueError(fmt::format("expected {}, found {}", KindName(exact), KindName(value.GetKind())));
    }
    int64_t number = value.ToInt64();
    if (!std::in_range<T>(number) && !std::is_same_v<T, uint64_t>)
        throw ValueError(fmt::format("{} is out of range", number));
    return T(number);
}

template <std::floating_point T>
T ReadReal(const Value& value, const Coding& coding) {
    constexpr bool kSingle = std::is_same_v<T, float>;
    if (coding.dialect == Dialect::Wire) {
        T number = kSingle ? T(value.AsFloat()) : T(value.AsDouble());
        ExpectFiniteOnWire(std::isfinite(number), coding);
        return number;
    }
    if (value.Is(Kind::Text)) {  // how JSON carries "NaN" and "Infinity"
        std::optional<double> special = ParseDouble(value.AsText());
        if (special && !std::isfinite(*special)) return T(*special);
    }
    return kSingle ? T(value.ToFloat()) : T(value.ToDouble());
}

template <class T>
void ReadVector(T& field, const Value& value, const Coding& coding, T (Value::*exact)() const) {
    if (value.Is(Kind::Map) && coding.dialect != Dialect::Wire) return PartsOf(field).Read(value, coding);
    T read = (value.*exact)();
    for (int i = 0; i < read.length(); ++i) ExpectFiniteOnWire(std::isfinite(read[i]), coding);
    field = read;
}

template <class T>
T Parsed(std::optional<T> parsed, const char* what) {
    if (!parsed) throw ValueError(fmt::format("the text is no {}", what));
    return std::move(*parsed);
}

}  // namespace

template <class T>
Value PlainCoder<T>::Write(const T& field, const Coding& coding) {
    if constexpr (detail::OneOf<T, int16_t, uint16_t>) {
        return int32_t(field);
    } else if constexpr (detail::OneOf<T, uint32_t, uint64_t>) {
        return int64_t(field);
    } else if constexpr (detail::OneOf<T, Vec4, Color, Pose, Bounds, Rect>) {
        return PartsOf(const_cast<T&>(field)).Write(coding);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return field.ToIso();
    } else {
        return field;
    }
}

template <class T>
void PlainCoder<T>::Read(T& field, const Value& value, const Coding& coding) {
    if constexpr (std::is_same_v<T, bool>) {
        field = value.AsBool();
    } else if constexpr (std::integral<T>) {
        field = ReadInteger<T>(value, coding);
    } else if constexpr (std::floating_point<T>) {
        field = ReadReal<T>(value, coding);
    } else if constexpr (std::is_same_v<T, std::string>) {
        field = value.IsNull() ? "" : value.AsText();
    } else if constexpr (std::is_same_v<T, Bytes>) {
        field = value.IsNull()         ? Bytes()
                : value.Is(Kind::Text) ? Parsed(FromBase64(value.AsText()), "Base64")
                                       : value.AsBytes();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        ReadVector(field, value, coding, &Value::AsVector2);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        ReadVector(field, value, coding, &Value::AsVector3);
    } else if constexpr (std::is_same_v<T, Quat>) {
        ReadVector(field, value, coding, &Value::AsQuaternion);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        field = Parsed(DateTime::Parse(value.AsText()), "date");
    } else if constexpr (std::is_same_v<T, Value::Custom>) {
        field = value.AsCustom();
    } else if constexpr (std::is_same_v<T, Value>) {
        field = value;
    } else {
        PartsOf(field).Read(value, coding);
    }
}

template struct PlainCoder<bool>;
template struct PlainCoder<uint8_t>;
template struct PlainCoder<int16_t>;
template struct PlainCoder<uint16_t>;
template struct PlainCoder<int32_t>;
template struct PlainCoder<uint32_t>;
template struct PlainCoder<int64_t>;
template struct PlainCoder<uint64_t>;
template struct PlainCoder<float>;
template struct PlainCoder<double>;
template struct PlainCoder<std::string>;
template struct PlainCoder<Bytes>;
template struct PlainCoder<Vec2>;
template struct PlainCoder<Vec3>;
template struct PlainCoder<Vec4>;
template struct PlainCoder<Quat>;
template struct PlainCoder<Color>;
template struct PlainCoder<Pose>;
template struct PlainCoder<Bounds>;
template struct PlainCoder<Rect>;
template struct PlainCoder<DateTime>;
template struct PlainCoder<Value>;
template struct PlainCoder<Value::Custom>;

Value detail::MakeArray(Value::Array items, bool typed) {
    Kind kind = items.empty() ? Kind::Null : items.front().GetKind();
    typed = typed && kind < Kind::Bytes && std::ranges::all_of(items, [&](const Value& item) { return item.Is(kind); });
    return Value::TypedArray(typed ? kind : Kind::Null, std::move(items));
}

void detail::ReadItems(const Value& array, const std::function<void(size_t, const Value&)>& read) {
    if (array.IsNull()) return;
    for (size_t index = 0; const Value& item : array.AsArray()) {
        Naming(index, [&] { read(index, item); });
        ++index;
    }
}

void Fields::Add(std::string_view key, void* address, const Codec& codec) {
    _fields.push_back({key, address, &codec});
}

std::string_view Fields::_nextKey(std::string_view& keys) {
    std::string_view key = keys.substr(0, keys.find_first_of(", "));
    keys.remove_prefix(std::min(keys.find_first_not_of(", ", key.size()), keys.size()));
    return key;
}

Value Fields::Write(const Coding& coding) const {
    Value::Map entries;
    for (const Field& field : _fields)
        entries.Append(std::string(field.key), field.codec->write(field.address, coding));
    return entries;
}

void Fields::Read(const Value& map, const Coding& coding) const {
    if (map.IsNull()) return;
    for (const auto& [key, value] : map.AsMap()) {
        auto field = std::ranges::find(_fields, key, &Field::key);
        if (field == _fields.end() && coding.dialect == Dialect::Mapper) {
            field = std::ranges::find_if(_fields, [&](const Field& each) { return EqualsIgnoringCase(each.key, key); });
        }
        if (field != _fields.end()) Naming(key, [&] { field->codec->read(field->address, value, coding); });
    }
}

void Fields::CopyFrom(const Fields& source) const {
    for (size_t i = 0; i < _fields.size(); ++i)
        _fields[i].codec->assign(_fields[i].address, source._fields.at(i).address);
}

void Fields::Relink(Links& links) const {
    for (const Field& field : _fields) field.codec->relink(field.address, links);
}

}  // namespace atrium::inline base

#include "foundation/core/json/JsonConverters.h"

#include <algorithm>
#include <cmath>

namespace atrium::core {

namespace {

/// Truncated toward zero to whole `factor` parts. Past the range of a 32-bit count of parts the cut is the same,
/// where a saturated count would move the value.
float Cut(float number, float factor) {
    if (factor <= 0) return number;
    const float cut = std::trunc(number * factor) / factor;
    return std::isfinite(cut) ? cut + 0.f : number;  // adding zero turns -0 into 0
}

/// Whether a value is a map of floats under exactly these one-letter keys.
bool HasShape(const Value& value, std::string_view keys) {
    return value.Is(Value::Kind::Map) && value.Size() == keys.size() &&
           std::ranges::all_of(keys, [&](char key) { return value[{&key, 1}].Is(Value::Kind::Float); });
}

/// A copy in which `convert` has replaced the values that it recognises.
Value Rewrite(Value value, const std::function<std::optional<Value>(const Value&)>& convert) {
    if (std::optional<Value> converted = convert(value)) return *converted;
    if (value.Is(Value::Kind::Array)) {
        Value::Array items = value.AsArray();
        for (Value& item : items) item = Rewrite(item, convert);
        return items;
    }
    if (value.Is(Value::Kind::Map)) {
        for (auto& [key, item] : value.EditMap()) item = Rewrite(item, convert);
    }
    return value;
}

template <class T>
T ReadPresent(const Value& value) {
    if (value.IsNull()) throw ValueError("expected an object, found null");
    return FromValue<T>(value);
}

}  // namespace

std::string SimpleVector3::ToString() const {
    return fmt::format("( {}, {}, {} )", x, y, z);
}

std::string SimpleColor::ToString() const {
    return fmt::format("({},{},{},{})", r, g, b, a);
}

bool Vector3Converter::CanConvert(const Value& value) {
    return value.Is(Value::Kind::Vector3) || HasShape(value, "xyz");
}

Value Vector3Converter::WriteJson(Vec3 v) const {
    const SimpleVector3 simple{Cut(v.x, _factor), Cut(v.y, _factor), Cut(v.z, _factor)};
    return ToValue(simple);
}

Vec3 Vector3Converter::ReadJson(const Value& value) {
    return ReadPresent<Vec3>(value);
}

Value Vector3Converter::Apply(const Value& document) const {
    return Rewrite(document, [this](const Value& value) -> std::optional<Value> {
        if (CanConvert(value)) return WriteJson(ReadJson(value));
        return std::nullopt;
    });
}

bool ColorConverter::CanConvert(const Value& value) {
    return HasShape(value, "rgba");
}

Value ColorConverter::WriteJson(Color c) const {
    const SimpleColor simple{Cut(c.r, _factor), Cut(c.g, _factor), Cut(c.b, _factor), Cut(c.a, _factor)};
    return ToValue(simple);
}

Color ColorConverter::ReadJson(const Value& value) {
    return ReadPresent<Color>(value);
}

Value ColorConverter::Apply(const Value& document) const {
    return Rewrite(document, [this](const Value& value) -> std::optional<Value> {
        if (CanConvert(value)) return WriteJson(ReadJson(value));
        return std::nullopt;
    });
}

}  // namespace atrium::core

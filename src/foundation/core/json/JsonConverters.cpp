#include "foundation/core/json/JsonConverters.h"

#include <algorithm>
#include <cmath>

namespace atrium::core {

namespace {

float Cut(float number, int precision) {
    if (precision < 0) return number;
    float factor = float(std::pow(10.0, precision));
    float cut = std::trunc(number * factor) / factor;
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

Value Vector3Converter::WriteJson(Vec3 v) const {
    return Value::Map{{"x", Cut(v.x, _precision)}, {"y", Cut(v.y, _precision)}, {"z", Cut(v.z, _precision)}};
}

Vec3 Vector3Converter::ReadJson(const Value& value) {
    return ReadPresent<Vec3>(value);
}

Value Vector3Converter::Apply(const Value& document) const {
    return Rewrite(document, [this](const Value& value) -> std::optional<Value> {
        if (value.Is(Value::Kind::Vector3) || HasShape(value, "xyz")) return WriteJson(ReadJson(value));
        return std::nullopt;
    });
}

Value ColorConverter::WriteJson(Color c) const {
    return Value::Map{{"r", Cut(c.r, _precision)},
                      {"g", Cut(c.g, _precision)},
                      {"b", Cut(c.b, _precision)},
                      {"a", Cut(c.a, _precision)}};
}

Color ColorConverter::ReadJson(const Value& value) {
    return ReadPresent<Color>(value);
}

Value ColorConverter::Apply(const Value& document) const {
    return Rewrite(document, [this](const Value& value) -> std::optional<Value> {
        if (HasShape(value, "rgba")) return WriteJson(ReadJson(value));
        return std::nullopt;
    });
}

}  // namespace atrium::core

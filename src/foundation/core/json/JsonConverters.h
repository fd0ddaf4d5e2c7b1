#pragma once

#include <array>
#include <string>

#include "platform/base/Json.h"

namespace atrium::core {

/// A vector as it stands in a document.
struct SimpleVector3 {
    float x = 0, y = 0, z = 0;
    ATRIUM_RECORD(x, y, z)

    /// "( x, y, z )".
    std::string ToString() const;
};

/// A colour as it stands in a document.
struct SimpleColor {
    float r = 0, g = 0, b = 0, a = 0;
    ATRIUM_RECORD(r, g, b, a)

    /// "(r,g,b,a)".
    std::string ToString() const;
};

/// Writes vectors as {"x", "y", "z"}, cut (not rounded) to a number of decimals; a negative number cuts nothing.
///
///     std::string json = Vector3Converter(3).Serialize(savedTools);    // read it back with `FromJson`
class Vector3Converter {
public:
    explicit constexpr Vector3Converter(int precision = -1) : _factor(FactorOf(precision)) {}

    /// Whether a value is a vector: one of the wire's, or a map of numbers under "x", "y" and "z" alone.
    static bool CanConvert(const Value& value);
    Value WriteJson(Vec3 vector) const;
    /// Throws `ValueError`, also for null.
    static Vec3 ReadJson(const Value& value);

    /// Cuts every vector in a document.
    Value Apply(const Value& document) const;
    template <class T>
    std::string Serialize(const T& object, JsonLayout layout = JsonLayout::Compact) const {
        return base::WriteJson(Apply(ToValue(object)), layout);
    }

    /// 10 to the power of the precision, or -1 for none.
    static constexpr float FactorOf(int precision) {
        if (precision < 0) return -1;
        int32_t factor = 1;
        for (int i = 0; i < precision; ++i) factor *= 10;
        return float(factor);
    }

private:
    float _factor;
};

/// The same for colours, as {"r", "g", "b", "a"}.
class ColorConverter {
public:
    explicit constexpr ColorConverter(int precision = -1) : _factor(Vector3Converter::FactorOf(precision)) {}

    static bool CanConvert(const Value& value);
    Value WriteJson(Color color) const;
    static Color ReadJson(const Value& value);
    Value Apply(const Value& document) const;

private:
    float _factor;
};

struct JsonHelper {
    /// The converters of the serializer that the app uses where nothing else is said: vectors to 4 decimals.
    static constexpr std::array<Vector3Converter, 1> Settings{Vector3Converter(4)};
    /// Writes with `Settings`.
    static constexpr const Vector3Converter& JsonSerializer = Settings[0];
};

/// Deep copies by way of JSON.
struct ObjectExtensions {
    template <class T>
    static T CloneObjectJson(const T& source) {
        return FromJson<T>(ToJson(source));
    }
    /// Missing texts, lists and records come out as empty ones.
    template <class T>
    static T CloneObjectEngineJson(const T& source) {
        return FromJson<T>(ToJson(source, Dialect::Plain), Dialect::Plain);
    }
};

}  // namespace atrium::core

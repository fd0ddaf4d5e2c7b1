#pragma once

#include "platform/base/Json.h"

namespace atrium::core {

/// Writes vectors as {"x", "y", "z"}, cut (not rounded) to a number of decimals; a negative number cuts nothing.
///
///     std::string json = Vector3Converter(3).Serialize(savedTools);    // read it back with `FromJson`
class Vector3Converter {
public:
    explicit constexpr Vector3Converter(int precision = -1) : _precision(precision) {}

    Value WriteJson(Vec3 vector) const;
    /// Throws `ValueError`, also for null.
    static Vec3 ReadJson(const Value& value);

    /// Cuts every vector in a document.
    Value Apply(const Value& document) const;
    template <class T>
    std::string Serialize(const T& object, JsonLayout layout = JsonLayout::Compact) const {
        return base::WriteJson(Apply(ToValue(object)), layout);
    }

private:
    int _precision;
};

/// The same for colours, as {"r", "g", "b", "a"}.
class ColorConverter {
public:
    explicit constexpr ColorConverter(int precision = -1) : _precision(precision) {}

    Value WriteJson(Color color) const;
    static Color ReadJson(const Value& value);
    Value Apply(const Value& document) const;

private:
    int _precision;
};

struct JsonHelper {
    /// What the app uses where nothing else is said.
    static constexpr Vector3Converter kJsonSerializer{4};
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

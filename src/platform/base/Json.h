#pragma once

#include "platform/base/Fields.h"

namespace atrium::inline base {

enum class JsonLayout { Compact, Indented, Ascii };

/// Gives null, bool, int64, double, text, arrays and maps. Throws `ValueError`, with the place of the fault, on
/// malformed text and on nesting deeper than 64.
Value ParseJson(std::string_view text);
/// Floats take their shortest form, with ".0" on whole numbers; vectors become {"x", "y", "z"} and bytes Base64.
/// `Ascii` is compact, with every other character escaped.
std::string WriteJson(const Value& value, JsonLayout layout = JsonLayout::Compact);

template <class T>
std::string ToJson(const T& object, Dialect dialect = Dialect::Mapper, JsonLayout layout = JsonLayout::Compact) {
    return WriteJson(ToValue(object, dialect), layout);
}

/// Throws `ValueError`.
template <class T>
T FromJson(std::string_view text, Dialect dialect = Dialect::Mapper) {
    return FromValue<T>(ParseJson(text), dialect);
}

}  // namespace atrium::inline base

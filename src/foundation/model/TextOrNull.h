#pragma once

#include <string>

#include "platform/base/Fields.h"

namespace atrium::model {

/// For stored and exchanged records whose readers expect null, not "", in place of an unset text.
struct TextOrNull : Coder<std::string> {
    static Value Write(const std::string& text, const Coding&) { return text.empty() ? Value() : Value(text); }
};

inline constexpr const Codec& kTextOrNull = kCodec<std::string, TextOrNull>;

}  // namespace atrium::model

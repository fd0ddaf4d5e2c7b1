#pragma once

#include <array>

#include "platform/base/EnumNames.h"
#include "platform/base/Slot.h"

namespace atrium::voip {

enum class LogCategory { Core, Recording, Network, Playback };
/// Lower levels log more.
enum class LogLevel { Trace, Debug, Info, Warning, Error };
ATRIUM_ENUM_NAMES(LogLevel, Trace, Debug, Info, Warning, Error)

/// How much each category of the current app's voice chat logs.
inline std::array<LogLevel, 4>& LogLevels() {
    struct Levels {
        std::array<LogLevel, 4> value{LogLevel::Info, LogLevel::Info, LogLevel::Info, LogLevel::Info};
    };
    return Slot<Levels>().value;
}

inline bool Logs(LogCategory category, LogLevel level) {
    return level >= LogLevels()[size_t(category)];
}

}  // namespace atrium::voip

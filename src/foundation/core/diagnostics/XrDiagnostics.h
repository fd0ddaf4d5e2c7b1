#pragma once

#include <string_view>

namespace atrium::core {

struct XrDiagnostics {
    /// Logs the state of the headset as one entry; `when` names the moment.
    static void LogState(std::string_view when);
};

}  // namespace atrium::core

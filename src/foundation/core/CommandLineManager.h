#pragma once

#include <optional>
#include <string>

namespace atrium::core {

class CommandLineManager {
public:
    /// The argument that follows an option such as "-login", in any case; "" when it is the last, nothing when absent.
    static std::optional<std::string> GetCommandLineParameter(std::string_view command);
    static bool Has(std::string_view command) { return GetCommandLineParameter(command).has_value(); }
};

}  // namespace atrium::core

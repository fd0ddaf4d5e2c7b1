/*
 * Looks up an option in the app's arguments; the first match wins.
 */
#include "foundation/core/CommandLineManager.h"

#include "platform/base/App.h"
#include "platform/base/Text.h"

namespace atrium::core {

std::optional<std::string> CommandLineManager::GetCommandLineParameter(std::string_view command) {
    const std::vector<std::string>& arguments = App::Current().Options().arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The next argument is taken as it stands: for "-login" "-x", asking for "-login" gives
        // "-x".
        if (EqualsIgnoringCase(arguments[i], command)) return i + 1 < arguments.size() ? arguments[i + 1] : "";
    }
    return std::nullopt;
}

}  // namespace atrium::core

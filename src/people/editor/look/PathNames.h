#pragma once

#include <string_view>

namespace atrium::editor {

/// A name that may be joined below a folder: one non-empty path component, not "." or "..", without separators.
bool IsSinglePathComponent(std::string_view name);

}  // namespace atrium::editor

/*
 * Tests a name character by character, refusing colons and null characters as well as both
 * slashes.
 */
#include "people/editor/look/PathNames.h"

namespace atrium::editor {

bool IsSinglePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    }
    return true;
}

}  // namespace atrium::editor

#include "people/editor/Register.h"

namespace atrium::editor {

void Register() {}

}  // namespace atrium::editor

#include "tools/drawing/Register.h"

#include "tools/drawing/keyboard/KeyboardTemplate.h"
#include "tools/drawing/whiteboard/Whiteboard.h"

namespace atrium::drawing {

void Register() {
    RegisterWhiteboard();
    RegisterKeyboard();
}

}  // namespace atrium::drawing

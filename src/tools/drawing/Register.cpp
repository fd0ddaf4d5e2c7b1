#include "tools/drawing/Register.h"

#include "tools/drawing/whiteboard/Whiteboard.h"

namespace atrium::drawing {

void Register() {
    RegisterWhiteboard();
}

}  // namespace atrium::drawing

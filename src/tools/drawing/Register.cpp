#include "tools/drawing/Register.h"

namespace atrium::drawing {

void Register() {}

}  // namespace atrium::drawing

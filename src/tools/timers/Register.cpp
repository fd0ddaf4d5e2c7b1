#include "tools/timers/Register.h"

namespace atrium::timers {

void Register() {
    RegisterDisplays();
    RegisterInputs();
}

}  // namespace atrium::timers

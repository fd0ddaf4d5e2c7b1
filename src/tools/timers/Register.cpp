#include "tools/timers/Register.h"

namespace atrium::timers {

void Register() {
    RegisterDisplays();
}

}  // namespace atrium::timers

#include "tools/timers/Register.h"

namespace atrium::timers {

void Register() {}

}  // namespace atrium::timers

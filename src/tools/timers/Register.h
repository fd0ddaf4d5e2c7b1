#pragma once

namespace atrium::timers {

void Register();

}  // namespace atrium::timers

#pragma once

namespace atrium::room {

void Register();

}  // namespace atrium::room

#pragma once

namespace atrium::room_tools {

void Register();

}  // namespace atrium::room_tools

#pragma once

namespace atrium::physics {

void Register();

}  // namespace atrium::physics

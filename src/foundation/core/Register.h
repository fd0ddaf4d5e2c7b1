#pragma once

namespace atrium::core {

void Register();

}  // namespace atrium::core

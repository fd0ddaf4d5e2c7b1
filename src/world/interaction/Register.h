#pragma once

namespace atrium::interaction {

void Register();

}  // namespace atrium::interaction

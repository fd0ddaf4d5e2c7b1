#pragma once

namespace atrium::view {

void Register();

}  // namespace atrium::view

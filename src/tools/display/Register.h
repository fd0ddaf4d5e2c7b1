#pragma once

namespace atrium::display {

void Register();

}  // namespace atrium::display

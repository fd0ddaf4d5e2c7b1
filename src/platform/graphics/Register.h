#pragma once

namespace atrium::graphics {

void Register();

}  // namespace atrium::graphics

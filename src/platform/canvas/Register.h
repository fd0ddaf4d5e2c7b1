#pragma once

namespace atrium::canvas {

void Register();

}  // namespace atrium::canvas

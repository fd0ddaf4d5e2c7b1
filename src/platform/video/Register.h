#pragma once

namespace atrium::video {

void Register();

}  // namespace atrium::video

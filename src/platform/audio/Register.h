#pragma once

namespace atrium::audio {

void Register();

}  // namespace atrium::audio

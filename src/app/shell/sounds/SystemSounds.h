#pragma once

#include "foundation/model/notices/SystemSoundsEnum.h"
#include "platform/audio/AudioClip.h"

namespace atrium::shell {

/// A chime, followed by words where the sound is a prompt. The clip bears the sound's name, such as "welcome", and is
/// made when it is first asked for. Throws `std::out_of_range` for a value that names no sound.
std::shared_ptr<audio::AudioClip> SystemSound(model::SystemSoundsEnum sound);

}  // namespace atrium::shell

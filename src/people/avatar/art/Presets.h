#pragma once

#include "foundation/model/user/AvatarLook.h"

namespace atrium::avatar {

/// The built-in looks.
std::vector<model::AvatarLook> Presets();

}  // namespace atrium::avatar

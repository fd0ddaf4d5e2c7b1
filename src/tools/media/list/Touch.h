#pragma once

#include "platform/physics/Collider.h"

namespace atrium::media {

/// Whether a collider that came into a trigger is of the kind that presses it: tagged so itself, or on a body that is.
bool IsTouchedBy(const physics::Collider& other, std::string_view tag);

}  // namespace atrium::media

#pragma once

#include "platform/scene/Component.h"

namespace atrium::display {

/// Marks a screen that shows pictures only.
class PictureDisplay : public scene::Component {};

}  // namespace atrium::display

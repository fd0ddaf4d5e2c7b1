#pragma once

#include "platform/scene/Component.h"

namespace atrium::model {

/// One step of a volume control, with the button that picks it.
struct VolumeItem {
    float volume = 0;
    Ref<scene::Component> button;
    ATRIUM_RECORD(volume, button)
};

}  // namespace atrium::model

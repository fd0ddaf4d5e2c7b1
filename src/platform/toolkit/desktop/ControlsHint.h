#pragma once

#include <optional>
#include <string>

#include "platform/scene/Node.h"

namespace atrium::toolkit {

/// What the buttons do with what the desktop's hand holds.
struct HeldControls {
    /// Whether it stays in the hand with the right button up.
    bool stays = false;
    /// What the left button does with it.
    std::string use;

    bool operator==(const HeldControls&) const = default;
};

/// The bar along the window's lower edge that lists the desktop's controls: those of an empty hand, or of one that
/// holds something. `root` has no parent.
void BuildControlsHint(scene::Node& root, const std::optional<HeldControls>& held = {});

}  // namespace atrium::toolkit

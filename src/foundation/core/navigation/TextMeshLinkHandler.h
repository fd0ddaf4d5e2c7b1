#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Hands the links in the text on its node to the navigation above it.
class TextMeshLinkHandler : public scene::Component {
public:
    /// At a point in the world. Beside a link, nothing happens.
    void Click(Vec3 point);
};

}  // namespace atrium::core

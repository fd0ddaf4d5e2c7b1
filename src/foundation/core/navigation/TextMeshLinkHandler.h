#pragma once

#include "platform/canvas/PointerEvents.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Hands the links in the text on its node to the navigation above it.
class TextMeshLinkHandler : public scene::Component, public canvas::IPressHandler {
public:
    /// At a point in the world. Beside a link, nothing happens.
    void Click(Vec3 point);
    void OnPointerClick(const canvas::PointerEvent& event) override { Click(event.worldPosition); }
};

}  // namespace atrium::core

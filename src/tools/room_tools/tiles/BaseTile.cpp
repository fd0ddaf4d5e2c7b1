/*
 * Puts a hover and a pressed border on a tile and switches each in the same step as its flag; it
 * also judges from the head's direction whether a press counts.
 */
#include "tools/room_tools/tiles/BaseTile.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::room_tools {

using namespace graphics;

bool BaseTile::IsPressMeant() const {
    // 0.6 is the cosine of about 53 degrees, the widest angle between gaze and tile that still
    // counts.
    constexpr float kGazeCosine = 0.6f;
    const Ref<scene::Node> head = view::CameraManager::CurrentHead();
    if (!head || !core::DeviceInfo::IsHmdPresent()) return true;
    return Dot(head->Forward(), Normalized(GetNode().Position() - head->Position())) > kGazeCosine;
}

void BaseTile::AddBorders() {
    const auto add = [&](const char* name, Color color) -> scene::Node& {
        const auto frame = shapes::RoundedFrame(kTileSize + Vec2(0.024f), 0.028f, 0.006f);
        return theme::AddShape(GetNode(), name, frame, theme::Flat(color)).GetNode();
    };
    hoverBorder = add("Hover", theme::kBrightTeal);
    pressedBorder = add("Pressed", theme::kAmber);
    // Sets both flags to false, so a new tile starts with neither border showing.
    EndPress();
}

void BaseTile::_show(bool hovering, bool pressed) {
    hoverBorder->SetActive(isHovering = hovering);
    pressedBorder->SetActive(isPressed = pressed);
}

}  // namespace atrium::room_tools

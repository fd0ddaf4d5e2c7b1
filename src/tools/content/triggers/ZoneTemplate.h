#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace atrium::scene {
class Node;
}

namespace atrium::content {

struct ScreenTriggerZone {
    /// The view's id in its scene, the same on every client.
    int sceneViewId = 0;
    /// The tool slot whose display the zone drives.
    std::string slot;
    /// The video it shows there.
    std::string video;
    /// Of the box on the floor; it reaches up to `height`.
    Vec2 size{1.4f, 1.2f};
    float height = 2.6f;
    int playerEnterCount = 1, playerQuestComplete = 1;
    std::string label = "Zone";
};

/// "TOOL_Display": a screen that users, or a trigger zone, bring into a tool slot; it faces -z from head height.
void BuildSlotDisplay(scene::Node& root);

/// A mat on the floor whose zone brings the display tool into a slot when somebody has stood on it for a second,
/// shows the zone's video there for everybody, and gives the screen back when the last one has left. A second node
/// drives a generic actuator for whatever else the location binds to the zone.
scene::Node& AddScreenTriggerZone(scene::Node& parent, std::string name, Vec3 position, const ScreenTriggerZone& setup);

}  // namespace atrium::content

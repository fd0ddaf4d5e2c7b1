#pragma once

#include <optional>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "tools/content/triggers/Trigger.h"

namespace atrium::scene {
class Node;
}
namespace atrium::display {
class DisplayFacade;
}

namespace atrium::content {

struct ScreenTriggerZone {
    /// The view's id in its scene, the same on every client; also the trigger id on a screen of the room.
    int sceneViewId = 0;
    /// The tool slot whose display the zone drives, unless a screen that stands in the room is given.
    std::string slot;
    Ref<display::DisplayFacade> screen;
    /// The video it shows there.
    std::string video;
    /// Everybody's screen with the master's, each user's own, or those of the users inside together.
    SyncOption mode = SyncOption::SyncAll;
    /// Of the box on the floor; it reaches up to `height`.
    Vec2 size{1.4f, 1.2f};
    float height = 2.6f;
    int playerEnterCount = 1, playerQuestComplete = 1;
    std::string label = "Zone";
    /// The mat's hue, mixed into linen; the theme's teal unless given.
    std::optional<Color> color;
};

/// "TOOL_Display": a screen that users, or a trigger zone, bring into a tool slot; it faces -z from head height.
void BuildSlotDisplay(scene::Node& root);

/// A mat on the floor whose zone brings the display tool into a slot (or takes a screen of the room) when somebody has
/// stood on it for a second, shows the zone's video there in the zone's mode, and gives the screen back when the last
/// one has left. A second node drives a generic actuator for whatever else the location binds to the zone.
scene::Node& AddScreenTriggerZone(scene::Node& parent, std::string name, Vec3 position, const ScreenTriggerZone& setup);

}  // namespace atrium::content

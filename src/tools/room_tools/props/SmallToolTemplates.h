#pragma once

#include "platform/scene/Node.h"

// The looks of the small room tools, for a location to place. Each faces -z, where its user stands; a networked one
// takes the scene's view id and tool id.
namespace atrium::room_tools {

/// A standing table whose top a crank under its edge raises by up to 0.35 m for everybody; the height is kept with
/// the room. It has a square top and a round one, of which the first is shown.
scene::Node& AddStandingTable(scene::Node& parent, int viewId, int toolInstanceId, Vec3 position, float yaw);
/// A door in a frame that opens to its right, up to 125°, for everybody. While it is open, `doorZone` speaks in
/// place of `roomZone`.
scene::Node& AddDoor(scene::Node& parent, int viewId, Vec3 position, float yaw, scene::Node& roomZone,
                     scene::Node& doorZone);
/// An easel whose canvas a button uncovers and covers for everybody, a newcomer too.
scene::Node& AddPaintCanvas(scene::Node& parent, int viewId, Vec3 position, float yaw);
/// A desk with its flow graph above it, a platform beside it, and a menu that shows and hides both for everybody and
/// opens the lists of shapes and icons.
scene::Node& AddTaskDesk(scene::Node& parent, int viewId, Vec3 position, float yaw);
/// A sign with a button that leaves the room.
scene::Node& AddExitSign(scene::Node& parent, Vec3 position, float yaw);

}  // namespace atrium::room_tools

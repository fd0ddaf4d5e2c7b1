#pragma once

#include "platform/graphics/Lighting.h"
#include "platform/graphics/theme/Theme.h"

// The theme's furniture and surroundings: looks only, without colliders. Each piece is a child of `parent` that stands
// on the floor at `position` and, at a yaw of 0, turns its front to -z.
namespace atrium::graphics::theme {

/// "Daylight": the sky, the ambient light and the sun, whose light travels along `Euler(pitch, yaw, 0)`.
Light& AddDaylight(scene::Node& parent, float sunPitch = 48, float sunYaw = 35);
/// Its top is at the position.
scene::Node& AddFloor(scene::Node& parent, Vec2 size, Vec3 position = {});
/// With a skirting board; `size` is its length and height.
scene::Node& AddWall(scene::Node& parent, Vec2 size, Vec3 position, float yaw = 0, Color color = kWall);
/// A wall of tall windows.
scene::Node& AddWindowWall(scene::Node& parent, Vec2 size, Vec3 position, float yaw = 0);
/// Upright wooden slats before a dark ground.
scene::Node& AddSlatWall(scene::Node& parent, Vec2 size, Vec3 position, float yaw = 0);
scene::Node& AddRug(scene::Node& parent, Vec2 size, Vec3 position, Color color = kLinen);

scene::Node& AddTable(scene::Node& parent, Vec3 position, float yaw = 0, Vec3 size = {1.8f, 0.74f, 0.9f});
scene::Node& AddRoundTable(scene::Node& parent, Vec3 position, float radius = 0.5f, float height = 0.74f);
scene::Node& AddChair(scene::Node& parent, Vec3 position, float yaw = 0, Color color = kTeal);
scene::Node& AddStool(scene::Node& parent, Vec3 position, Color color = kAmber);
scene::Node& AddSofa(scene::Node& parent, Vec3 position, float yaw = 0, Color color = kTeal, int seats = 3);
scene::Node& AddShelf(scene::Node& parent, Vec3 position, float yaw = 0);
scene::Node& AddPlant(scene::Node& parent, Vec3 position, float height = 1.3f);
scene::Node& AddTree(scene::Node& parent, Vec3 position, float height = 5);
scene::Node& AddFloorLamp(scene::Node& parent, Vec3 position);
scene::Node& AddPedestal(scene::Node& parent, Vec3 position, float height = 0.9f, float radius = 0.22f);
/// A name with its icon on a card, high on a post, that tells from afar what stands below it. The card is "Plate".
scene::Node& AddSign(scene::Node& parent, std::string name, std::string text, std::string_view icon, Vec3 position,
                     float yaw = 0, float height = 2.05f);

/// The soft darkness under something that stands on the floor.
MeshRenderer& AddContactShadow(scene::Node& parent, Vec2 size, Vec3 position = {}, float strength = 0.35f);

}  // namespace atrium::graphics::theme

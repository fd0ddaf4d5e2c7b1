#pragma once

#include "platform/graphics/Mesh.h"

// Generated meshes, centred on their origin. Flat ones lie in the xy plane and face -z, as text does: they are seen
// by someone who looks along +z.
namespace atrium::graphics::shapes {

// Made once for each size and shared by all apps: copy one before changing it.

std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});
/// In the xz plane, facing up.
std::shared_ptr<Mesh> Ground(Vec2 size = {10, 10});
std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f);
/// A sphere that is seen from inside.
std::shared_ptr<Mesh> Dome(float radius);
/// These four stand along y; a capsule's height includes its caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, float bevel = 0);
std::shared_ptr<Mesh> Cone(float bottomRadius, float height, float topRadius = 0);
std::shared_ptr<Mesh> Torus(float radius, float tubeRadius);

std::shared_ptr<Mesh> RoundedRect(Vec2 size, float cornerRadius);
/// The outline of a rounded rectangle, drawn inwards.
std::shared_ptr<Mesh> RoundedFrame(Vec2 size, float cornerRadius, float lineWidth);
std::shared_ptr<Mesh> Disc(float radius);
/// Clockwise from the top; u runs along it.
std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, float degrees = 360);
/// A rounded rectangle with a thickness (z) and softened edges: a card, a button, a table top.
std::shared_ptr<Mesh> Slab(Vec3 size, float cornerRadius, float bevel);

// Made anew at each call.

/// Turns (radius, height) points, listed from the bottom up, about y. A point given twice makes a sharp edge.
std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments = 32);
/// With closed ends.
std::shared_ptr<Mesh> Tube(const std::vector<Vec3>& path, float radius, int sides = 12);
/// A polygon without holes in the xy plane, given a thickness along z.
std::shared_ptr<Mesh> Extrude(std::vector<Vec2> outline, float depth);

}  // namespace atrium::graphics::shapes

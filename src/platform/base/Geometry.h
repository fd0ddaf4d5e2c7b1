#pragma once

#include <optional>

#include "platform/base/Math.h"

namespace atrium::inline base {

struct Ray {
    Vec3 origin;
    Vec3 direction = kForward;

    Vec3 At(float distance) const { return origin + direction * distance; }
};

/// A box along the axes.
struct Bounds {
    Vec3 center;
    Vec3 size;

    static Bounds Between(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }
    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }

    void Include(Vec3 point);
    void Include(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const;
    /// The distance at which the ray enters; 0 when it starts inside.
    std::optional<float> Hit(const Ray& ray) const;
    /// The box around this one after a transformation.
    Bounds Transformed(const Mat4& matrix) const;
};

struct Plane {
    Vec3 normal = kUp;
    float offset = 0;

    static Plane Through(Vec3 point, Vec3 normal);
    /// Positive on the normal's side.
    float DistanceTo(Vec3 point) const { return Dot(normal, point) + offset; }
    Vec3 ClosestPoint(Vec3 point) const { return point - normal * DistanceTo(point); }
    std::optional<float> Hit(const Ray& ray) const;
};

/// A rectangle from its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace atrium::inline base

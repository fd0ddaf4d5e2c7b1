// Rays against shapes. Each is solved in the shape's own space.

#include "platform/physics/detail/Shape.h"
#include "platform/physics/detail/TriangleVisitor.h"

namespace atrium::physics::detail {
namespace {

/// Keeps a ray from slipping between two triangles that share an edge.
constexpr double kEdgeTolerance = 1e-7;

// A ray is inside the box from the last near face it crosses until the first far one. With half
// size 1, origin (-3, 0, 0) and direction +x, it enters at 2 and leaves at 4, and the normal is
// -x.
std::optional<Touch> HitBox(const btVector3& half, const btVector3& origin, const btVector3& direction) {
    Touch entry{-BT_LARGE_FLOAT};
    double exit = BT_LARGE_FLOAT;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, and would divide by zero: it
        // misses, or the other axes decide.
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > half[axis]) return {};
            continue;
        }
        double side = direction[axis] > 0 ? -1 : 1;
        double distance = (side * half[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (-side * half[axis] - origin[axis]) / direction[axis]);
        if (distance <= entry.distance) continue;
        entry = {distance};
        entry.normal[axis] = side;
    }
    // A negative entry means that the box lies behind the ray or that the ray starts inside;
    // neither counts as a hit.
    if (entry.distance < 0 || entry.distance > exit) return {};
    return entry;
}

/// Where a ray from outside comes within `radius` of the origin. The direction may have any length.
std::optional<Touch> HitBall(double radius, const btVector3& origin, const btVector3& direction) {
    double a = direction.length2(), b = origin.dot(direction), c = origin.length2() - radius * radius;
    double discriminant = b * b - a * c;
    // These tests turn away a start inside, a ray that comes no nearer, and a miss. A zero
    // direction has b = 0 and so leaves before the division by a.
    if (c < 0 || b >= 0 || discriminant < 0 || radius == 0) return {};
    double distance = (-b - std::sqrt(discriminant)) / a;
    return Touch{distance, kZero, origin + direction * distance};
}

std::optional<Touch> HitCapsule(const Shape& shape, const btVector3& origin, const btVector3& direction) {
    double half = shape.measure.length();
    if (half == 0) return HitBall(shape.radius, origin, direction);
    btVector3 axis = shape.measure / half;
    // A start inside must be caught here, or the ray could hit an end's ball from within the
    // capsule.
    if (origin.distance(axis * std::clamp(origin.dot(axis), -half, half)) < shape.radius) return {};

    // Flattened across the axis, the endless cylinder becomes a ball. The distance counts in
    // lengths of the flattened direction, so it holds for the full ray too. A ray along the axis
    // flattens to nothing and is left to the ends.
    auto side = HitBall(shape.radius, origin - axis * origin.dot(axis), direction - axis * direction.dot(axis));
    if (side && std::abs((origin + direction * side->distance).dot(axis)) <= half) return side;
    auto top = HitBall(shape.radius, origin - shape.measure, direction);
    auto bottom = HitBall(shape.radius, origin + shape.measure, direction);
    return top && (!bottom || top->distance < bottom->distance) ? top : bottom;
}

std::optional<Touch> HitMesh(const Shape& shape, btVector3 origin, btVector3 direction, double reach) {
    auto& tree = (shape.kind == Kind::Hull ? shape.mesh->Hull() : shape.mesh->Concave()).tree;
    if (!tree) return {};
    Extent extent = shape.LocalExtent();
    reach = std::min(reach, origin.distance(extent.Center()) + extent.Half().length() + 1);
    // Scaling both origin and direction leaves distances as they were: from 4 above a plane at
    // scale 2, the ray starts at 2, moves 0.5 per unit, and still arrives at 4.
    origin = origin / shape.measure;
    direction = direction / shape.measure;

    std::optional<Touch> nearest;
    TriangleVisitor visitor([&](const btVector3* corners) {
        btVector3 normal = FaceNormal(corners);
        double approach = normal.dot(direction);
        // Only faces turned against the ray count, so a ray that starts inside a closed mesh
        // passes out through it.
        if (approach >= 0) return;
        double distance = normal.dot(corners[0] - origin) / approach;
        if (distance < 0 || distance > (nearest ? nearest->distance : reach)) return;
        btVector3 point = origin + direction * distance;
        for (int i = 0; i < 3; ++i) {
            double inside = (corners[i] - point).cross(corners[(i + 1) % 3] - point).dot(normal);
            if (inside < -kEdgeTolerance * normal.length2()) return;
        }
        // Dividing by the scale keeps the normal square to the stretched surface. `Raycast` makes
        // it unit length.
        nearest = Touch{distance, kZero, normal / shape.measure};
    });
    tree->performRaycast(&visitor, origin, origin + direction * reach);
    return nearest;
}

}  // namespace

std::optional<Touch> Shape::Raycast(const btVector3& origin, const btVector3& direction, double reach) const {
    btVector3 localOrigin = pose.invXform(origin), localDirection = direction * pose.getBasis();
    std::optional<Touch> touch = kind == Kind::Box   ? HitBox(measure, localOrigin, localDirection)
                                 : kind < Kind::Hull ? HitCapsule(*this, localOrigin, localDirection)
                                                     : HitMesh(*this, localOrigin, localDirection, reach);
    if (!touch || touch->distance > reach) return {};
    // The solvers above leave the point unset. The pose has no scale, so the local distance gives
    // the point on the world ray directly.
    return Touch{touch->distance, origin + direction * touch->distance, pose.getBasis() * touch->normal.normalized()};
}

}  // namespace atrium::physics::detail

#pragma once

#include <optional>

#include "platform/physics/detail/BakedMesh.h"

class btCollisionShape;

namespace atrium::physics::detail {

enum class Kind { Box, Sphere, Capsule, Hull, Mesh };

/// A collider's measures in its node's space.
struct Form {
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size;
    float radius = 0;
    float height = 0;
    int axis = 1;
    std::shared_ptr<BakedMesh> mesh;
};

/// A place on a shape's surface, and how far away it is.
struct Touch {
    double distance = 0;
    btVector3 point = kZero;
    btVector3 normal = kZero;
};

/// A form at its true size and place. Its geometry is exact: there are no margins here, unlike in the simulation.
struct Shape {
    Kind kind = Kind::Sphere;
    btTransform pose = btTransform::getIdentity();
    /// Half a box's size, half a capsule's inner segment, or a mesh's scale.
    btVector3 measure = kZero;
    double radius = 0;
    std::shared_ptr<BakedMesh> mesh;

    static Shape Place(const Form& form, const Pose& pose, Vec3 scale);

    /// A mesh collider without triangles.
    bool IsVoid() const { return kind >= Kind::Hull && !mesh; }
    Extent LocalExtent() const;
    Extent WorldExtent() const;
    /// The same, but for its hull in place of a concave mesh.
    Shape Convex() const;
    bool HasSizeOf(const Shape& other) const;
    bool HasPoseOf(const Shape& other) const;
    std::unique_ptr<btCollisionShape> MakeSimulated() const;

    // Directions are of unit length. Normals point out of this shape.
    std::optional<Touch> Raycast(const btVector3& origin, const btVector3& direction, double reach) const;
    /// Where the convex `mover` first touches it; nothing when they overlap from the start.
    std::optional<Touch> Sweep(const Shape& mover, const btVector3& direction, double reach) const;
    bool Overlaps(const Shape& other) const;
    btVector3 ClosestPoint(const btVector3& point) const;
    /// The way out for the convex `intruder`, with the depth as its distance.
    std::optional<Touch> Penetration(const Shape& intruder) const;
};

}  // namespace atrium::physics::detail

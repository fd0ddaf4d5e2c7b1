#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace atrium::physics::detail {

/// Hands the triangles that a search in a mesh finds to a lambda, as a pointer to their three corners.
template <class Visit>
struct TriangleVisitor final : btTriangleCallback {
    explicit TriangleVisitor(Visit visit) : visit(visit) {}
    void processTriangle(btVector3* corners, int, int) override { visit(corners); }

    Visit visit;
};

/// Out of the triangle's front, and not of unit length.
inline btVector3 FaceNormal(const btVector3* corners) {
    return (corners[1] - corners[0]).cross(corners[2] - corners[0]);
}

}  // namespace atrium::physics::detail

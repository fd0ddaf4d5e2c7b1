#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/physics/detail/Bullet.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace atrium::graphics {
class Mesh;
}

namespace atrium::physics::detail {

/// A copy of a mesh's triangles, and what collisions need of them. That is worked out on first use, by any thread.
class BakedMesh {
public:
    /// Triangles with a search tree over them.
    struct Triangles {
        Triangles();
        ~Triangles();
        void BuildTree();

        std::vector<Vec3> points;
        std::vector<int> corners;
        std::unique_ptr<btTriangleIndexVertexArray> view;
        /// Null without triangles.
        std::unique_ptr<btBvhTriangleMeshShape> tree;
    };

    /// The current app's one copy of the mesh as it is now; null for a mesh without triangles.
    static std::shared_ptr<BakedMesh> Of(const std::shared_ptr<graphics::Mesh>& mesh);

    const Extent& LocalExtent() const { return _extent; }
    const Triangles& Concave();
    const Triangles& Hull();
    /// The hull's points as the distance searches read them, many times over.
    const std::vector<btVector3>& HullCorners() {
        Hull();
        return _hullCorners;
    }

private:
    explicit BakedMesh(const graphics::Mesh& mesh);
    void _buildHull();

    Extent _extent;
    Triangles _concave, _hull;
    std::vector<btVector3> _hullCorners;
    std::once_flag _concaveOnce, _hullOnce;
};

}  // namespace atrium::physics::detail

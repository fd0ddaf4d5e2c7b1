#pragma once

#include "platform/physics/Collider.h"

namespace atrium::graphics {
class Mesh;
}

// The kinds of collider. Measures are in the node's space, and may be zero.
namespace atrium::physics {

enum class Axis { X, Y, Z };

/// What boxes, spheres and capsules share.
class PrimitiveCollider : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

    void ListFields(Fields& fields) override;

private:
    Vec3 _center;
};

class BoxCollider final : public PrimitiveCollider {
public:
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

    void ListFields(Fields& fields) override;

private:
    detail::Form GetForm() const override;

    Vec3 _size{1};
};

/// It stays round: the largest of the node's scales counts.
class SphereCollider final : public PrimitiveCollider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void ListFields(Fields& fields) override;

private:
    detail::Form GetForm() const override;

    float _radius = 0.5f;
};

class CapsuleCollider final : public PrimitiveCollider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// From tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

    void ListFields(Fields& fields) override;

private:
    detail::Form GetForm() const override;

    float _radius = 0.5f;
    float _height = 2;
    Axis _direction = Axis::Y;
};

/// A mesh's triangles, or its convex hull. A body that is not kinematic always moves as if it were convex.
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<graphics::Mesh>& GetMesh() const { return _mesh; }
    /// Set it again after changing the mesh.
    void SetMesh(std::shared_ptr<graphics::Mesh> mesh);
    bool IsConvex() const { return _isConvex; }
    void SetConvex(bool convex);

    void ListFields(Fields& fields) override;

private:
    detail::Form GetForm() const override;

    std::shared_ptr<graphics::Mesh> _mesh;
    bool _isConvex = false;
};

// For builders: `AddBoxCollider(node, {0.1f, 0.1f, 0.02f}).SetTrigger();`
BoxCollider& AddBoxCollider(scene::Node& node, Vec3 size, Vec3 center = {});
SphereCollider& AddSphereCollider(scene::Node& node, float radius, Vec3 center = {});
CapsuleCollider& AddCapsuleCollider(scene::Node& node, float radius, float height, Axis direction = Axis::Y,
                                    Vec3 center = {});
MeshCollider& AddMeshCollider(scene::Node& node, std::shared_ptr<graphics::Mesh> mesh, bool convex = false);

/// Prepares meshes on workers, so that the first touch of their colliders does not stall a frame.
Task<> BakeMeshes(std::vector<std::shared_ptr<graphics::Mesh>> meshes, bool convex = false);

}  // namespace atrium::physics

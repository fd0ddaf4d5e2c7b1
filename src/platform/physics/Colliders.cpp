/*
 * Holds the measures of each kind of collider and describes them as a `detail::Form` on request. A
 * setter stores its value and calls `ShapeChanged`, which tells the solid that its shape is out of
 * date. Measures are kept as given, in the node's space. Meshes go through `detail::BakedMesh`,
 * and `BakeMeshes` can do that costly work on worker threads ahead of time.
 */
#include "platform/physics/Colliders.h"

#include "platform/base/Jobs.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/detail/Shape.h"

namespace atrium::physics {
namespace {

/// Whether the measure has changed.
template <class T>
bool Assign(T& measure, T value) {
    // The check comes first, so a refused value is never stored and the old measure stays. The
    // exchange stores the new value and hands back the old one for the comparison. Going through
    // Vec3 lets one check serve both single numbers and vectors.
    return detail::Accept(IsFinite(Vec3(value)), "collider measure") && value != std::exchange(measure, value);
}

}  // namespace

void PrimitiveCollider::SetCenter(Vec3 center) {
    if (Assign(_center, center)) ShapeChanged();
}

void PrimitiveCollider::ListFields(Fields& fields) {
    Collider::ListFields(fields);
    fields("center", _center);
}

void BoxCollider::SetSize(Vec3 size) {
    if (Assign(_size, size)) ShapeChanged();
}

void BoxCollider::ListFields(Fields& fields) {
    PrimitiveCollider::ListFields(fields);
    fields("size", _size);
}

detail::Form BoxCollider::GetForm() const {
    return {.kind = detail::Kind::Box, .center = Center(), .size = _size};
}

void SphereCollider::SetRadius(float radius) {
    if (Assign(_radius, radius)) ShapeChanged();
}

void SphereCollider::ListFields(Fields& fields) {
    PrimitiveCollider::ListFields(fields);
    fields("radius", _radius);
}

detail::Form SphereCollider::GetForm() const {
    return {.kind = detail::Kind::Sphere, .center = Center(), .radius = _radius};
}

void CapsuleCollider::SetRadius(float radius) {
    if (Assign(_radius, radius)) ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (Assign(_height, height)) ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    if (direction != std::exchange(_direction, direction)) ShapeChanged();
}

void CapsuleCollider::ListFields(Fields& fields) {
    PrimitiveCollider::ListFields(fields);
    fields("radius", _radius);
    fields("height", _height);
    fields("direction", _direction);
}

detail::Form CapsuleCollider::GetForm() const {
    // Keeps the axis a valid index even if the stored direction is outside the enum: 5 becomes 2.
    int axis = std::clamp(int(_direction), 0, 2);
    return {.kind = detail::Kind::Capsule, .center = Center(), .radius = _radius, .height = _height, .axis = axis};
}

void MeshCollider::SetMesh(std::shared_ptr<graphics::Mesh> mesh) {
    // Not compared with the old mesh, so setting the same one again still reports a change.
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex != std::exchange(_isConvex, convex)) ShapeChanged();
}

void MeshCollider::ListFields(Fields& fields) {
    Collider::ListFields(fields);
    fields("mesh", _mesh);
    fields("convex", _isConvex);
}

detail::Form MeshCollider::GetForm() const {
    // The flag picks both the kind here and which bake is of use, so BakeMeshes should be given
    // the same value as the collider.
    return {.kind = _isConvex ? detail::Kind::Hull : detail::Kind::Mesh, .mesh = detail::BakedMesh::Of(_mesh)};
}

BoxCollider& AddBoxCollider(scene::Node& node, Vec3 size, Vec3 center) {
    // The component is added with its default measures first; each setter then reports a change
    // only if its value differs from the default.
    auto& box = node.Add<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    return box;
}

SphereCollider& AddSphereCollider(scene::Node& node, float radius, Vec3 center) {
    auto& sphere = node.Add<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetCenter(center);
    return sphere;
}

CapsuleCollider& AddCapsuleCollider(scene::Node& node, float radius, float height, Axis direction, Vec3 center) {
    auto& capsule = node.Add<CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    capsule.SetDirection(direction);
    capsule.SetCenter(center);
    return capsule;
}

MeshCollider& AddMeshCollider(scene::Node& node, std::shared_ptr<graphics::Mesh> mesh, bool convex) {
    auto& collider = node.Add<MeshCollider>();
    collider.SetMesh(std::move(mesh));
    collider.SetConvex(convex);
    return collider;
}

// The copies are taken before the switch to a worker, so the meshes themselves are not touched
// there. Entries for which `Of` gives null are left out, and an empty list simply bakes nothing.
// The task finishes once the worker's job is done.
Task<> BakeMeshes(std::vector<std::shared_ptr<graphics::Mesh>> meshes, bool convex) {
    std::vector<std::shared_ptr<detail::BakedMesh>> copies;
    for (const auto& mesh : meshes) {
        if (auto copy = detail::BakedMesh::Of(mesh)) copies.push_back(std::move(copy));
    }
    // Captured by value, so the job shares ownership of the copies and they outlive any collider
    // that lets go of them meanwhile.
    co_await OnWorker([copies, convex] {
        ParallelFor(copies.size(), 1, [&](size_t begin, size_t end) {
            // Each index is handled by one range only, but a mesh listed twice may be baked from
            // two ranges at once if `Of` gives the same copy for both.
            for (size_t i = begin; i < end; ++i) convex ? copies[i]->Hull() : copies[i]->Concave();
        });
    });
}

}  // namespace atrium::physics

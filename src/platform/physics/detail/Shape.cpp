/*
 * Turns a collider's form, pose and scale into a shape in world space, then bounds, compares and
 * builds it for Bullet. `Place` folds the scale into measure and radius, so the later steps need
 * only these and the pose. The shape itself stays exact; minimum sizes and margins enter only in
 * `MakeSimulated`.
 */
#include "platform/physics/detail/Shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace atrium::physics::detail {
namespace {

constexpr double kSmallestScale = 1e-9;
constexpr double kSmallestSimulated = 1e-4;
constexpr double kSimulatedMargin = 0.001;
/// Differences below this are the noise of single-precision transforms.
constexpr double kNoise = 2e-5;

// Rays and sweeps against meshes divide by this scale, so an axis flatter than 1e-9 is raised to
// it. Larger negative scales keep their sign and mirror the mesh.
btVector3 Invertible(btVector3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(scale[axis]) < kSmallestScale) scale[axis] = kSmallestScale;
    }
    return scale;
}

// `Place` fills only the capsule's own axis of the segment, so the longest axis tells which Bullet
// class fits. Bullet's length, too, leaves out the round ends.
std::unique_ptr<btCollisionShape> MakeCapsule(double radius, const btVector3& halfSegment) {
    double length = 2 * halfSegment.length();
    if (length < kSmallestSimulated) return std::make_unique<btSphereShape>(radius);
    switch (halfSegment.maxAxis()) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, length);
        case 1: return std::make_unique<btCapsuleShape>(radius, length);
        default: return std::make_unique<btCapsuleShapeZ>(radius, length);
    }
}

}  // namespace

Shape Shape::Place(const Form& form, const Pose& pose, Vec3 scale) {
    Shape shape{form.kind, ToBullet(pose), kZero, 0, form.mesh};
    shape.pose.setOrigin(shape.pose * ToBullet(form.center * scale));
    btVector3 stretch = ToBullet(scale).absolute();
    switch (form.kind) {
        case Kind::Box: shape.measure = ToBullet(form.size).absolute() * stretch / 2; break;
        case Kind::Sphere: shape.radius = std::abs(form.radius) * stretch[stretch.maxAxis()]; break;
        case Kind::Capsule:
            shape.radius = std::abs(form.radius) * std::max(stretch[(form.axis + 1) % 3], stretch[(form.axis + 2) % 3]);
            // The height includes both ends. Height 2 and radius 0.5 along y, scaled by (1, 3, 2),
            // give radius 1 and half segment 6 / 2 - 1 = 2. A height below the diameter leaves a
            // sphere.
            shape.measure[form.axis] = std::max(0.0, std::abs(form.height) * stretch[form.axis] / 2 - shape.radius);
            break;
        default: shape.measure = Invertible(ToBullet(scale));
    }
    return shape;
}

Extent Shape::LocalExtent() const {
    if (kind < Kind::Hull) return Extent().Grown(measure + Splat(radius));
    return mesh ? mesh->LocalExtent().Scaled(measure) : Extent();
}

Extent Shape::WorldExtent() const {
    if (kind != Kind::Sphere && kind != Kind::Capsule) return LocalExtent().Transformed(pose);
    // Turning only the segment bounds a capsule tightly: half segment 2 and radius 1, tilted by 45
    // degrees, reach 1.41 + 1 = 2.41 upwards, where the turned local box would reach 2.83.
    return Extent{pose.getOrigin(), pose.getOrigin()}.Grown((pose.getBasis() * measure).absolute() + Splat(radius));
}

Shape Shape::Convex() const {
    Shape convex = *this;
    if (kind == Kind::Mesh) convex.kind = Kind::Hull;
    return convex;
}

bool Shape::HasSizeOf(const Shape& other) const {
    return kind == other.kind && mesh == other.mesh && std::abs(radius - other.radius) <= kNoise * radius &&
           measure.distance(other.measure) <= kNoise * measure.length();
}

bool Shape::HasPoseOf(const Shape& other) const {
    for (int row = 0; row < 3; ++row) {
        if (pose.getBasis()[row].distance(other.pose.getBasis()[row]) > kNoise) return false;
    }
    return pose.getOrigin().distance(other.pose.getOrigin()) <= kNoise;
}

std::unique_ptr<btCollisionShape> Shape::MakeSimulated() const {
    // Bullet only points at the tree, so the baked mesh must outlive the shape made here.
    if (kind == Kind::Mesh) return std::make_unique<btScaledBvhTriangleMeshShape>(mesh->Concave().tree.get(), measure);
    if (kind == Kind::Hull) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 point : mesh->Hull().points) hull->addPoint(ToBullet(point) * measure, false);
        hull->setMargin(kSimulatedMargin);
        // The points were added without updating the bounds. One pass does it now, after the
        // margin is set, because the bounds include it.
        hull->recalcLocalAabb();
        return hull;
    }
    if (kind != Kind::Box) return MakeCapsule(std::max(radius, kSmallestSimulated), measure);
    btVector3 half = measure;
    half.setMax(Splat(kSmallestSimulated));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet may already have chosen a smaller margin for a thin box, which the minimum keeps.
    box->setMargin(std::min(box->getMargin(), kSimulatedMargin));
    return box;
}

}  // namespace atrium::physics::detail

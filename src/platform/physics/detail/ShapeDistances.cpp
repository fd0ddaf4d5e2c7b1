// Overlaps, sweeps and distances. All come down to the gap between two convex pieces.

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/detail/Shape.h"
#include "platform/physics/detail/TriangleVisitor.h"

namespace atrium::physics::detail {
namespace {

/// A sweep stops this short of what it hits, where the gap still has a direction.
constexpr double kSkin = 1e-6;
constexpr int kMaxSweepRounds = 48;

/// A convex shape or one triangle of a mesh, in world space: a core with flat faces, and a radius around it.
class Piece final : public btConvexInternalShape {
public:
    explicit Piece(const Shape& shape, const btVector3* triangle = nullptr) : _shape(shape), _triangle(triangle) {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        if (shape.kind >= Kind::Hull && !triangle && shape.mesh) _corners = &shape.mesh->HullCorners();
    }

    btVector3 shift = kZero;

    double Radius() const { return _shape.radius; }
    /// A point inside it: where a search for the gap between two pieces begins to look.
    btVector3 Middle() const {
        const btVector3 local = _triangle ? (_triangle[0] + _triangle[1] + _triangle[2]) / 3 * _shape.measure : kZero;
        return _shape.pose * local + shift;
    }
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override {
        return _shape.pose * _farthest(direction * _shape.pose.getBasis()) + shift;
    }

private:
    btVector3 _farthest(const btVector3& direction) const {
        const btVector3& measure = _shape.measure;
        if (_shape.kind < Kind::Hull) {
            return {std::copysign(measure.x(), direction.x()), std::copysign(measure.y(), direction.y()),
                    std::copysign(measure.z(), direction.z())};
        }
        btVector3 scaled = direction * measure;
        if (_triangle) return _triangle[scaled.dot3(_triangle[0], _triangle[1], _triangle[2]).maxAxis()] * measure;
        if (!_corners || _corners->empty()) return kZero;
        // The first of the farthest, as a search of the points in order finds it.
        const btVector3* farthest = &(*_corners)[0];
        double reach = scaled.dot(*farthest);
        for (const btVector3& corner : *_corners) {
            if (double along = scaled.dot(corner); along > reach) farthest = &corner, reach = along;
        }
        return *farthest * measure;
    }

    // Bullet asks for these only when it simulates a shape.
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3*, btVector3*, int) const override {}
    void calculateLocalInertia(btScalar, btVector3&) const override {}
    const char* getName() const override { return "Piece"; }

    const Shape& _shape;
    const btVector3* _triangle;
    const std::vector<btVector3>* _corners = nullptr;
};

const btVector3 kFirstGuess{0.1, -1, 0.2};

/// The way from one piece to the other, in which the gap between them most likely lies.
btVector3 GuessOf(const Piece& from, const Piece& to) {
    const btVector3 between = from.Middle() - to.Middle();
    return between.length2() > kSkin * kSkin ? between : kFirstGuess;
}

/// The place on `fixed` that is nearest to `other`; nothing when their cores overlap.
std::optional<Touch> Gap(const Piece& fixed, const Piece& other) {
    const btTransform& same = btTransform::getIdentity();
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&other, same, &fixed, same, GuessOf(other, fixed), result)) return {};
    if (result.distance < kSkin / 100) return {};
    return Touch{result.distance - fixed.Radius() - other.Radius(),
                 result.witnesses[1] + result.normal * fixed.Radius(), result.normal};
}

/// Like `Gap`, with a negative distance however deeply they overlap.
Touch SignedGap(const Piece& fixed, const Piece& other) {
    if (auto gap = Gap(fixed, other)) return *gap;
    const btTransform& same = btTransform::getIdentity();
    btGjkEpaSolver2::sResults result;
    double radii = fixed.Radius() + other.Radius();
    if (!btGjkEpaSolver2::Penetration(&other, same, &fixed, same, GuessOf(other, fixed), result, false)) {
        return {-radii, kZero, {0, 1, 0}};
    }
    return {result.distance - radii, result.witnesses[1], result.normal};
}

/// Advances by the gap, which can never overshoot, until there is none.
std::optional<Touch> SweepPiece(const Piece& fixed, const Shape& mover, const btVector3& direction, double reach) {
    Piece moving(mover);
    std::optional<Touch> last;
    double travelled = 0;
    for (int round = 0; round < kMaxSweepRounds; ++round) {
        std::optional<Touch> gap = Gap(fixed, moving);
        if (!gap || gap->distance < 0) return last;
        double closing = -gap->normal.dot(direction);
        if (closing < kSkin) return {};
        last = Touch{travelled, gap->point, gap->normal};
        if (gap->distance < 2 * kSkin) break;
        travelled += (gap->distance - kSkin) / closing;
        if (travelled > reach) return {};
        moving.shift = direction * travelled;
    }
    return last;
}

Extent InMeshSpace(const Shape& mesh, const Extent& world) {
    return world.Transformed(mesh.pose.inverse()).Scaled(Splat(1) / mesh.measure);
}

/// Visits a convex shape whole, or the triangles of a mesh that reach into a part of the world.
template <class Visit>
void ForEachPiece(const Shape& shape, const Extent& within, Visit visit) {
    if (shape.kind != Kind::Mesh) return visit(Piece(shape));
    Extent local = InMeshSpace(shape, within);
    TriangleVisitor visitor([&](const btVector3* corners) { visit(Piece(shape, corners)); });
    shape.mesh->Concave().tree->processAllTriangles(&visitor, local.min, local.max);
}

bool IsRound(const Shape& shape) {
    return shape.kind == Kind::Sphere || shape.kind == Kind::Capsule;
}

/// The distance between the cores of two round shapes: a point for a sphere, a segment for a capsule.
double CoreGap(const Shape& a, const Shape& b) {
    const btVector3 aFrom = a.pose * -a.measure, bFrom = b.pose * -b.measure;
    const btVector3 aAlong = a.pose * a.measure - aFrom, bAlong = b.pose * b.measure - bFrom;
    const btVector3 between = aFrom - bFrom;
    const double aa = aAlong.dot(aAlong), bb = bAlong.dot(bAlong), ab = aAlong.dot(bAlong);
    const double aBetween = aAlong.dot(between), bBetween = bAlong.dot(between);
    // The nearest points are at s along the first and t along the second, each clamped to its segment.
    double s = 0, t = 0;
    if (aa <= kSkin * kSkin && bb <= kSkin * kSkin) return between.length();
    if (aa <= kSkin * kSkin) {
        t = std::clamp(bBetween / bb, 0.0, 1.0);
    } else if (bb <= kSkin * kSkin) {
        s = std::clamp(-aBetween / aa, 0.0, 1.0);
    } else {
        const double denominator = aa * bb - ab * ab;
        s = denominator > 0 ? std::clamp((ab * bBetween - aBetween * bb) / denominator, 0.0, 1.0) : 0;
        t = (ab * s + bBetween) / bb;
        if (t < 0) {
            t = 0;
            s = std::clamp(-aBetween / aa, 0.0, 1.0);
        } else if (t > 1) {
            t = 1;
            s = std::clamp((ab - aBetween) / aa, 0.0, 1.0);
        }
    }
    return ((aFrom + aAlong * s) - (bFrom + bAlong * t)).length();
}

/// Whether a round shape keeps clear of the box that bounds a box or hull in that one's own space. The extents in
/// the world let through many pairs that this turns away, at a fraction of the cost of the gap.
bool IsClearOfBounds(const Shape& convex, const Shape& round) {
    const btVector3 from = convex.pose.invXform(round.pose * -round.measure);
    const btVector3 to = convex.pose.invXform(round.pose * round.measure);
    Extent core{from, from};
    core.min.setMin(to);
    core.max.setMax(to);
    return !core.Grown(Splat(round.radius + kSkin)).Meets(convex.LocalExtent());
}

/// A sphere meets a box where the point of the box nearest to its centre is within its radius.
bool SphereMeetsBox(const Shape& sphere, const Shape& box) {
    const btVector3 center = box.pose.invXform(sphere.pose.getOrigin());
    btVector3 nearest = center;
    nearest.setMax(-box.measure);
    nearest.setMin(box.measure);
    return center.distance(nearest) <= sphere.radius;
}

}  // namespace

std::optional<Touch> Shape::Sweep(const Shape& mover, const btVector3& direction, double reach) const {
    if (kind != Kind::Mesh) return SweepPiece(Piece(*this), mover, direction, reach);

    Extent own = WorldExtent(), moving = mover.WorldExtent();
    reach = std::min(reach, own.Center().distance(moving.Center()) + own.Half().length() + moving.Half().length());
    Extent start = InMeshSpace(*this, moving);
    btVector3 localDirection = direction * pose.getBasis() / measure;

    std::optional<Touch> nearest;
    TriangleVisitor visitor([&](const btVector3* corners) {
        if (FaceNormal(corners).dot(localDirection) >= 0) return;
        auto touch = SweepPiece(Piece(*this, corners), mover, direction, nearest ? nearest->distance : reach);
        if (touch) nearest = touch;
    });
    mesh->Concave().tree->performConvexcast(&visitor, start.Center(), start.Center() + localDirection * reach,
                                            -start.Half(), start.Half());
    return nearest;
}

bool Shape::Overlaps(const Shape& other) const {
    if (other.kind == Kind::Mesh && kind != Kind::Mesh) return other.Overlaps(*this);
    // Two round shapes meet where their cores come within their radii, which is worked out exactly.
    if (IsRound(*this) && IsRound(other)) {
        return CoreGap(*this, other) <= radius + other.radius;
    }
    for (auto [convex, round] : {std::pair{this, &other}, std::pair{&other, this}}) {
        if (!IsRound(*round) || (convex->kind != Kind::Box && convex->kind != Kind::Hull)) continue;
        if (IsClearOfBounds(*convex, *round)) return false;
        if (convex->kind == Kind::Box && round->kind == Kind::Sphere) return SphereMeetsBox(*round, *convex);
    }
    bool found = false;
    ForEachPiece(*this, other.WorldExtent(), [&](const Piece& piece) {
        if (found) return;
        std::optional<Touch> gap = Gap(piece, Piece(other));
        found = !gap || gap->distance <= 0;
    });
    return found;
}

btVector3 Shape::ClosestPoint(const btVector3& point) const {
    Shape probe;
    probe.pose.setOrigin(point);
    Touch nearest{BT_LARGE_FLOAT, point};
    ForEachPiece(*this, WorldExtent(), [&](const Piece& piece) {
        Touch gap = Gap(piece, Piece(probe)).value_or(Touch());
        if (gap.distance < nearest.distance) nearest = gap;
    });
    return nearest.distance > 0 ? nearest.point : point;
}

std::optional<Touch> Shape::Penetration(const Shape& intruder) const {
    Touch deepest;
    ForEachPiece(*this, intruder.WorldExtent(), [&](const Piece& piece) {
        Touch gap = SignedGap(piece, Piece(intruder));
        if (gap.distance < deepest.distance) deepest = gap;
    });
    if (deepest.distance == 0) return {};
    return Touch{-deepest.distance, deepest.point, deepest.normal};
}

}  // namespace atrium::physics::detail

/*
 * Answers ray, sweep and overlap questions about colliders. The scene-wide queries refresh the
 * index, let it pick candidates by their boxes, and pass exact touches to a collector, which
 * decides what stays: the nearest one, a sorted buffer or a plain list. `ComputePenetration` and
 * `Collider::Raycast` go to the solids directly. Rays with unusable numbers are not cast and give
 * an empty result.
 */
#include "platform/physics/Queries.h"

#include "platform/base/Jobs.h"
#include "platform/physics/Changes.h"
#include "platform/physics/detail/World.h"

namespace atrium::physics {

using namespace detail;

namespace {

constexpr size_t kRaysPerJob = 32;

const Index& FreshIndex() {
    Index& index = World::Current().index;
    index.Refresh();
    return index;
}

// The comparison also turns away a NaN distance, while infinity passes, as `kEndless` needs. A
// zero direction is refused because it cannot be normalized.
bool IsSound(const Ray& ray, float maxDistance) {
    return IsFinite(ray.origin) && IsFinite(ray.direction) && ray.direction != Vec3() && maxDistance >= 0;
}

// Call it only after `IsSound`. The unit length makes the distance along the ray a true distance,
// comparable with `maxDistance`.
btVector3 DirectionOf(const Ray& ray) {
    return ToBullet(ray.direction).normalized();
}

Hit ToHit(const Solid& solid, const Touch& touch) {
    return {solid.collider, FromBullet(touch.point), FromBullet(touch.normal), float(touch.distance)};
}

/// Keeps the nearest touch. It holds no `Ref`, so that workers can use it.
struct Nearest {
    const Solid* solid = nullptr;
    Touch touch;

    // Only a strictly smaller distance replaces the touch, so at a tie the first one found stays.
    void operator()(const Solid& candidate, const Touch& at) {
        if (!solid || at.distance < touch.distance) *this = {&candidate, at};
    }
    std::optional<Hit> Result() const { return solid ? std::optional(ToHit(*solid, touch)) : std::nullopt; }
};

/// Keeps the nearest touches in a buffer, in order.
struct Sorted {
    std::span<Hit> hits;
    size_t count = 0;

    // Inserts from the back. Say a buffer of 3 holds distances 1, 4 and 6, and a touch at 2
    // arrives: `place` starts at 3, the 6 would move outside the buffer and is dropped, the 4
    // moves to place 2, and the touch lands in place 1. A touch at 9 would stay at place 3 and not
    // be written. Equal distances keep their order of arrival, and an empty buffer keeps the count
    // at 0.
    void operator()(const Solid& solid, const Touch& touch) {
        size_t place = count;
        count = std::min(count + 1, hits.size());
        for (; place > 0 && hits[place - 1].distance > touch.distance; --place) {
            if (place < count) hits[place] = std::move(hits[place - 1]);
        }
        if (place < count) hits[place] = ToHit(solid, touch);
    }
};

// Takes an index that is already fresh instead of refreshing it, so that the workers of a batch
// can share one.
template <class Collector>
Collector CastRay(const Index& index, const RayQuery& query, Collector collect) {
    if (!IsSound(query.ray, query.maxDistance)) return collect;
    btVector3 origin = ToBullet(query.ray.origin), direction = DirectionOf(query.ray);
    double reach = query.maxDistance;
    const RayProbe probe(origin, direction);
    index.Search(
        query.filter, [&](const Extent& extent) { return extent.IsCrossedBy(probe, reach); },
        [&](const Solid& solid) {
            std::optional<Touch> touch = solid.shape.Raycast(origin, direction, reach);
            if (!touch) return;
            collect(solid, *touch);
            // The box test reads `reach` by reference, so a hit at 5 on a ray of 100 spares the
            // search the boxes that the ray enters beyond 5. Other collectors want the farther
            // hits too, so for them the reach must not shrink.
            if constexpr (std::is_same_v<Collector, Nearest>) reach = touch->distance;
        });
    return collect;
}

Shape ShapeOf(const Sphere& sphere) {
    return Shape::Place({.kind = Kind::Sphere, .radius = sphere.radius}, {sphere.center, {}}, Vec3(1));
}

// A `Box` has half extents while the shape takes full sizes: {1, 2, 3} becomes {2, 4, 6}.
Shape ShapeOf(const Box& box) {
    return Shape::Place({.size = box.halfExtents * 2.f}, {box.center, Normalized(box.rotation)}, Vec3(1));
}

// The shape's height runs from tip to tip, so the radius is added twice: end centres 2 apart with
// a radius of 0.5 give a height of 3. The shape is placed at the middle of the segment and turned
// from upright to lie along it.
Shape ShapeOf(const Capsule& capsule) {
    Vec3 segment = capsule.to - capsule.from;
    return Shape::Place(
        {.kind = Kind::Capsule, .radius = capsule.radius, .height = Length(segment) + 2 * capsule.radius},
        {capsule.from + segment / 2.f, FromToRotation(kUp, segment)}, Vec3(1));
}

template <class Collector>
Collector CastSphere(const RayQuery& query, float radius, Collector collect) {
    if (!IsSound(query.ray, query.maxDistance) || !std::isfinite(radius)) return collect;
    // The collector goes in by reference, since the touches must reach this `collect` and not a
    // copy of it.
    FreshIndex().Sweep(
        ShapeOf(Sphere{query.ray.origin, radius}), DirectionOf(query.ray), query.maxDistance, query.filter,
        [](const Solid&) { return true; }, std::ref(collect));
    return collect;
}

void ForEachOverlap(const Shape& shape, const Filter& filter, auto visit) {
    Extent extent = shape.WorldExtent();
    // `Half` subtracts the corners, so infinite or NaN corners cannot come out finite. All overlap
    // queries pass through here.
    if (!Accept(IsFinite(FromBullet(extent.Half())), "shape")) return;
    FreshIndex().Search(
        filter, [&](const Extent& other) { return other.Meets(extent); },
        [&](const Solid& solid) {
            // The solid's own box is tried before the costlier test of the exact shapes.
            if (solid.extent.Meets(extent) && solid.shape.Overlaps(shape)) visit(solid.collider);
        });
}

// A full buffer does not end the search: later colliders are visited but dropped. Which ones are
// kept thus depends on the order of the search, not on distance.
size_t OverlapInto(const Shape& shape, std::span<Ref<Collider>> found, const Filter& filter) {
    size_t count = 0;
    ForEachOverlap(shape, filter, [&](Collider& collider) {
        if (count < found.size()) found[count++] = collider;
    });
    return count;
}

std::vector<Ref<Collider>> AllOverlaps(const Shape& shape, const Filter& filter) {
    std::vector<Ref<Collider>> found;
    ForEachOverlap(shape, filter, [&](Collider& collider) { found.emplace_back(collider); });
    return found;
}

}  // namespace

std::optional<Hit> Raycast(const Ray& ray, float maxDistance, Filter filter) {
    return CastRay(FreshIndex(), {ray, maxDistance, filter}, Nearest()).Result();
}

// If both points are the same, the direction is zero and nothing is hit.
std::optional<Hit> Linecast(Vec3 from, Vec3 to, Filter filter) {
    return Raycast({from, to - from}, Distance(from, to), filter);
}

size_t RaycastAll(const Ray& ray, std::span<Hit> hits, float maxDistance, Filter filter) {
    return CastRay(FreshIndex(), {ray, maxDistance, filter}, Sorted{hits}).count;
}

std::vector<Hit> RaycastAll(const Ray& ray, float maxDistance, Filter filter) {
    std::vector<Hit> hits;
    // The lambda may be copied on the way, since it refers to `hits` here. Touches arrive in the
    // order of the search, hence the sort afterwards.
    CastRay(FreshIndex(), {ray, maxDistance, filter},
            [&](const Solid& solid, const Touch& touch) { hits.push_back(ToHit(solid, touch)); });
    std::ranges::stable_sort(hits, {}, &Hit::distance);
    return hits;
}

// The index is refreshed once, before the workers start, and they share it from then on. They
// write plain `Nearest` values; the `Hit`s, which hold `Ref`s, are made on the calling thread when
// all are done.
void RaycastBatch(std::span<const RayQuery> queries, std::span<Hit> hits) {
    struct Batch {
        const Index& index;
        std::span<const RayQuery> queries;
        std::vector<Nearest>& results;
    } batch{FreshIndex(), queries, Slot<std::vector<Nearest>>()};
    // The shorter span sets the number of rays, and hits beyond it stay untouched. Resizing before
    // the loop matters, as each job then writes only its own elements and needs no lock.
    batch.results.resize(std::min(queries.size(), hits.size()));
    ParallelFor(batch.results.size(), kRaysPerJob, [&batch](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) batch.results[i] = CastRay(batch.index, batch.queries[i], Nearest());
    });
    for (size_t i = 0; i < batch.results.size(); ++i) hits[i] = batch.results[i].Result().value_or(Hit());
}

uint64_t SolidChanges(scene::LayerMask layers) {
    return FreshIndex().SolidChanges(layers);
}

std::optional<Hit> SphereCast(const Ray& ray, float radius, float maxDistance, Filter filter) {
    return CastSphere({ray, maxDistance, filter}, radius, Nearest()).Result();
}

size_t SphereCastAll(const Ray& ray, float radius, std::span<Hit> hits, float maxDistance, Filter filter) {
    return CastSphere({ray, maxDistance, filter}, radius, Sorted{hits}).count;
}

size_t Overlap(const Sphere& sphere, std::span<Ref<Collider>> found, Filter filter) {
    return OverlapInto(ShapeOf(sphere), found, filter);
}

size_t Overlap(const Box& box, std::span<Ref<Collider>> found, Filter filter) {
    return OverlapInto(ShapeOf(box), found, filter);
}

size_t Overlap(const Capsule& capsule, std::span<Ref<Collider>> found, Filter filter) {
    return OverlapInto(ShapeOf(capsule), found, filter);
}

std::vector<Ref<Collider>> Overlap(const Sphere& sphere, Filter filter) {
    return AllOverlaps(ShapeOf(sphere), filter);
}

std::vector<Ref<Collider>> Overlap(const Box& box, Filter filter) {
    return AllOverlaps(ShapeOf(box), filter);
}

std::vector<Ref<Collider>> Overlap(const Capsule& capsule, Filter filter) {
    return AllOverlaps(ShapeOf(capsule), filter);
}

// Works on shapes built for the given poses, so the index plays no part. A void shape on either
// side gives no result.
std::optional<Penetration> ComputePenetration(const Collider& a, const Pose& poseOfA, const Collider& b,
                                              const Pose& poseOfB) {
    Shape first = Solid::Of(a).ShapeAt(poseOfA), second = Solid::Of(b).ShapeAt(poseOfB);
    if (first.IsVoid() || second.IsVoid()) return {};
    // If `a` is a mesh, it is the one asked about the other; otherwise `b` is. Changing the roles
    // turns the normal round, so it is negated to keep the direction one that moves `a` out of
    // `b`.
    bool swapped = first.kind == Kind::Mesh;
    std::optional<Touch> way = swapped ? first.Penetration(second) : second.Penetration(first);
    if (!way) return {};
    return Penetration{FromBullet(swapped ? -way->normal : way->normal), float(way->distance)};
}

// Refreshes this one solid rather than the index, and has no filter, so neither layer nor trigger
// state is tested here.
std::optional<Hit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    _solid->Refresh();
    if (!_solid->IsOn() || !IsSound(ray, maxDistance)) return {};
    std::optional<Touch> touch = _solid->shape.Raycast(ToBullet(ray.origin), DirectionOf(ray), maxDistance);
    return touch ? std::optional(ToHit(*_solid, *touch)) : std::nullopt;
}

// Sweeps the body's colliders one by one into the same collector, so that the nearest touch is the
// nearest over all parts. A collector of many can receive the same other collider from several
// parts.
template <class Collector>
void Body::_sweep(Vec3 direction, float maxDistance, Triggers triggers, Collector& collect) const {
    // Only the direction counts, as each part starts from its own place. The ray is there for the
    // checks of `IsSound` and for `DirectionOf`.
    Ray ray{{}, direction};
    if (!IsSound(ray, maxDistance)) return;
    const Index& index = FreshIndex();
    auto sweepTree = [&](auto& self, const scene::Node& node) -> void {
        for (const scene::Component* component : node.Components()) {
            auto* collider = dynamic_cast<const Collider*>(component);
            if (!collider || collider->IsTrigger()) continue;
            const Solid& part = Solid::Of(*collider);
            // A node further down may have a body of its own. Its colliders are left out, but the
            // walk still goes on to its children.
            if (!part.IsOn() || part.body != this) continue;
            index.Sweep(
                part.shape.Convex(), DirectionOf(ray), maxDistance, {scene::kAllLayers, triggers},
                [&](const Solid& other) { return part.MayTouch(other); }, std::ref(collect));
        }
        for (const Ref<scene::Node>& child : node.Children()) self(self, *child);
    };
    sweepTree(sweepTree, GetNode());
}

std::optional<Hit> Body::Sweep(Vec3 direction, float maxDistance, Triggers triggers) const {
    Nearest nearest;
    _sweep(direction, maxDistance, triggers, nearest);
    return nearest.Result();
}

size_t Body::SweepAll(Vec3 direction, float maxDistance, std::span<Hit> hits, Triggers triggers) const {
    Sorted sorted{hits};
    _sweep(direction, maxDistance, triggers, sorted);
    return sorted.count;
}

}  // namespace atrium::physics

#pragma once

#include <limits>
#include <span>

#include "platform/physics/Collider.h"

// Questions to the current app's colliders, as they stand at this moment. Those that fill a buffer give the number
// of entries written, and allocate nothing. Directions need not be of unit length.
namespace atrium::physics {

inline constexpr float kEndless = std::numeric_limits<float>::infinity();
inline constexpr scene::LayerMask kDefaultRayLayers = ~scene::MaskOf(scene::layer::kIgnoreRaycast);

enum class Triggers { Include, Ignore };

struct Filter {
    scene::LayerMask layers = kDefaultRayLayers;
    Triggers triggers = Triggers::Include;
};
inline constexpr Filter kEverything{scene::kAllLayers};

// Rays and casts skip a collider that they start in, and hit no back face.
std::optional<Hit> Raycast(const Ray& ray, float maxDistance = kEndless, Filter filter = {});
std::optional<Hit> Linecast(Vec3 from, Vec3 to, Filter filter = {});
/// One hit per collider, nearest first; a full buffer keeps the nearest.
size_t RaycastAll(const Ray& ray, std::span<Hit> hits, float maxDistance = kEndless, Filter filter = {});
std::vector<Hit> RaycastAll(const Ray& ray, float maxDistance = kEndless, Filter filter = {});

struct RayQuery {
    Ray ray;
    float maxDistance = kEndless;
    Filter filter;
};
/// Casts many rays on the workers, and returns when all are done. A miss leaves a hit without a collider.
void RaycastBatch(std::span<const RayQuery> queries, std::span<Hit> hits);

std::optional<Hit> SphereCast(const Ray& ray, float radius, float maxDistance = kEndless, Filter filter = {});
size_t SphereCastAll(const Ray& ray, float radius, std::span<Hit> hits, float maxDistance = kEndless,
                     Filter filter = {});

struct Sphere {
    Vec3 center;
    float radius = 0;
};
struct Box {
    Vec3 center;
    Vec3 halfExtents;
    Quat rotation;
};
struct Capsule {
    /// The centres of its two end spheres.
    Vec3 from, to;
    float radius = 0;
};

/// The colliders that touch or lie inside a shape: `Overlap(Sphere{center, 0.1f}, buffer)`.
size_t Overlap(const Sphere& sphere, std::span<Ref<Collider>> found, Filter filter = kEverything);
size_t Overlap(const Box& box, std::span<Ref<Collider>> found, Filter filter = kEverything);
size_t Overlap(const Capsule& capsule, std::span<Ref<Collider>> found, Filter filter = kEverything);
std::vector<Ref<Collider>> Overlap(const Sphere& sphere, Filter filter = kEverything);
std::vector<Ref<Collider>> Overlap(const Box& box, Filter filter = kEverything);
std::vector<Ref<Collider>> Overlap(const Capsule& capsule, Filter filter = kEverything);

/// The shortest move that takes one collider out of another.
struct Penetration {
    Vec3 direction;
    float distance = 0;
};
/// For `a` and `b` as if their nodes had these world poses. They need not be enabled.
std::optional<Penetration> ComputePenetration(const Collider& a, const Pose& poseOfA, const Collider& b,
                                              const Pose& poseOfB);

}  // namespace atrium::physics

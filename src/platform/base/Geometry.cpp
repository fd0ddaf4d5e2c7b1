#include "platform/base/Geometry.h"

#include <algorithm>
#include <limits>

namespace atrium::inline base {

void Bounds::Include(Vec3 point) {
    *this = Between(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Include(const Bounds& other) {
    *this = Between(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    return Intersects({point, {}});
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), Extents() + other.Extents()));
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, Min(), Max());
}

std::optional<float> Bounds::Hit(const Ray& ray) const {
    Vec3 low = Min() - ray.origin, high = Max() - ray.origin;
    float enter = 0, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (ray.direction[axis] == 0) {
            if (low[axis] > 0 || high[axis] < 0) return {};
            continue;
        }
        float a = low[axis] / ray.direction[axis], b = high[axis] / ray.direction[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    return {Vec3(m * Vec4(center, 1)),
            glm::abs(Vec3(m[0]) * size.x) + glm::abs(Vec3(m[1]) * size.y) + glm::abs(Vec3(m[2]) * size.z)};
}

Plane Plane::Through(Vec3 point, Vec3 normal) {
    normal = Normalized(normal);
    return {normal, -Dot(normal, point)};
}

std::optional<float> Plane::Hit(const Ray& ray) const {
    float approach = -Dot(normal, ray.direction);
    if (approach == 0) return {};
    float distance = DistanceTo(ray.origin) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

}  // namespace atrium::inline base

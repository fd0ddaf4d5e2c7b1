/*
 * Tests boxes against a view in a job and lists the indices of those that it touches. The view is
 * kept between calls: the overload with a matrix stores it and then goes on to the other, which
 * uses whatever view was stored last.
 */
#include "foundation/rendering/frustum/ViewFrustumCulling.h"

#include "platform/graphics/Camera.h"

namespace atrium::rendering::frustum {
namespace {
struct Planes {
    std::optional<graphics::Frustum> frustum;
};
}  // namespace

void ViewFrustumCulling::SetFrustumPlanes(const Mat4& worldToClip) {
    Slot<Planes>().frustum = graphics::Frustum::Of(worldToClip);
}

Job ViewFrustumCulling::ScheduleCullingJob(std::span<const Vec3> positions, std::span<const Vec3> extents,
                                           std::vector<int>& indices, const Job& dependency) {
    if (!Slot<Planes>().frustum) {
        Log::Warning(
            "Trying to schedule a culling job before any frustum planes were set. Either call the ScheduleCullingJob "
            "with the WP matrix or call SetFrustumPlanes before.");
        // Without a view nothing is scheduled, and `indices` stays as it was.
        return {};
    }
    // The frustum is copied, so a later SetFrustumPlanes does not disturb this job. The spans and
    // `indices` only refer to the caller's memory.
    auto filter = [frustum = *Slot<Planes>().frustum, positions, extents, &indices] {
        for (size_t i = 0; i < positions.size(); ++i) {
            // Half sizes are doubled into full ones. Unless there is exactly one extent, there
            // must be one for each position.
            if (frustum.Intersects(Bounds{positions[i], 2.f * extents[extents.size() == 1 ? 0 : i]}))
                indices.push_back(int(i));
        }
    };
    return Job::Run(filter, dependency);
}

Job ViewFrustumCulling::ScheduleCullingJob(const Mat4& worldToClip, std::span<const Vec3> positions,
                                           std::span<const Vec3> extents, std::vector<int>& indices,
                                           const Job& dependency) {
    SetFrustumPlanes(worldToClip);
    return ScheduleCullingJob(positions, extents, indices, dependency);
}

}  // namespace atrium::rendering::frustum

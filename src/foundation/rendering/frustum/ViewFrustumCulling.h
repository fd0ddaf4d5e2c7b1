#pragma once

#include <span>

#include "platform/base/Jobs.h"
#include "platform/base/Math.h"

namespace atrium::rendering::frustum {

/// Jobs that list the boxes which a view holds. What they are given must last until they are complete.
struct ViewFrustumCulling {
    /// The view for the jobs that are scheduled from now on.
    static void SetFrustumPlanes(const Mat4& worldToClip);

    /// Appends the indices in rising order. `extents` holds half sizes: one for each box, or one for all.
    static Job ScheduleCullingJob(std::span<const Vec3> positions, std::span<const Vec3> extents,
                                  std::vector<int>& indices, const Job& dependency = {});
    static Job ScheduleCullingJob(const Mat4& worldToClip, std::span<const Vec3> positions,
                                  std::span<const Vec3> extents, std::vector<int>& indices, const Job& dependency = {});
};

struct UtilityJobs {
    /// Sets `target[i]` to `source[indices[i]]`.
    template <class T>
    static Job ScheduleParallelCopyIndices(std::span<const T> source, std::span<const int> indices,
                                           std::span<T> target) {
        return Job::ForEach(indices.size(), 64, [=](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) target[i] = source[indices[i]];
        });
    }
};

}  // namespace atrium::rendering::frustum

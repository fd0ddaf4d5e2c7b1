#pragma once

#include <cstdint>
#include <memory>

namespace atrium::graphics {

/// What the GPU holds of an object, made when it is first drawn. A copy of the object starts without one.
struct GpuCopy {
    GpuCopy() = default;
    GpuCopy(const GpuCopy&) {}
    GpuCopy& operator=(const GpuCopy&) {
        isStale = true;
        return *this;
    }

    std::shared_ptr<void> object;
    bool isStale = true;
};

}  // namespace atrium::graphics

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace atrium::graphics {

/// What the GPU holds of an object, made when it is first drawn. A copy of the object starts without one.
struct GpuCopy {
    GpuCopy() = default;
    GpuCopy(const GpuCopy&) {}
    GpuCopy& operator=(const GpuCopy&) {
        Touch();
        return *this;
    }

    /// After a change to the object.
    void Touch() {
        isStale = true;
        stamp = NextStamp();
    }

    std::shared_ptr<void> object;
    bool isStale = true;
    /// Differs after every change, and between any two objects: what is made from the object can tell when to be
    /// made again, even where a new object takes the place of one that is gone.
    uint64_t stamp = NextStamp();

private:
    // Counted for the whole process, as objects may pass between apps.
    static uint64_t NextStamp() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
};

}  // namespace atrium::graphics

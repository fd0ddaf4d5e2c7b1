#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// The figures of one measurement. Memory is in MiB, but the device's two totals in MB as it reports them.
struct SystemInfoObject {
    float FPS = 0, AverageFps = 0;
    /// In use, held from the system, held but free, and in use on the heap.
    uint32_t AllocatedMemory = 0, ReservedMemory = 0, UnusedReservedMemory = 0, UsedHeapSize = 0;
    /// The heap's size and its part in use; this program has no collected heap of its own beside it.
    uint32_t MonoHeapSize = 0, MonoUsedSize = 0;
    int64_t GCTotalMemory = 0;
    int GraphicsMemorySize = 0, SystemMemorySize = 0;
};

/// Measures the frame rate once a second, while one of these components lives, and memory when asked. Memory is in
/// MB.
class SystemProfiler : public scene::Component {
public:
    static float Fps();
    static int FpsInt() { return TruncateToInt(Fps()); }
    static int SystemMemory();
    static int GraphicsMemory();
    static int UsedMemory();
    /// A fresh report of several lines, which begins "Current FPS: ".
    static std::string InfoString();
    /// Measures now, memory included; counts towards the average as the frame rate's own measurements do.
    static SystemInfoObject Measure();

private:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace atrium::core

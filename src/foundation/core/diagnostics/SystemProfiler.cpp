/*
 * Counts frames in shared figures and turns them into a rate about once a second; memory in use is
 * read for each request. `OnStart` resets the figures, `OnUpdate` counts a frame and closes the
 * interval when it is due, and `Measure` takes a reading in between without closing it. `Fps`
 * gives the rate last worked out and measures nothing.
 */
#include "foundation/core/diagnostics/SystemProfiler.h"

#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Memory.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"

namespace atrium::core {

namespace {

constexpr double kProfilerInterval = 1;

int Megabytes(int64_t bytes) {
    // Rounds down to whole MiB: 5,000,000 bytes give 4.
    return int(bytes >> 20);
}

struct Figures {
    // Taken once when the figures are built, so the memory totals stay the same until `OnStart`
    // builds them anew.
    xr::DeviceFacts device = SystemInfo::Facts();
    double lastInterval = Time::Real();
    int frames = 0;
    int samples = 0;
    float fps = 0, fpsSum = 0;

    void Refresh() {
        // The second test also keeps the division below from a span of zero.
        if (frames == 0 || Time::Real() <= lastInterval) return;  // nothing new to measure
        fps = float(frames / (Time::Real() - lastInterval));
        // Each measurement weighs the same however long its span was: 36 frames in 0.5 s add 72,
        // and with a second reading of 36 the average is 54.
        fpsSum += fps;
        ++samples;
    }
};

}  // namespace

void SystemProfiler::OnStart() {
    Slot<Figures>() = {};
}

void SystemProfiler::OnUpdate() {
    Figures& figures = Slot<Figures>();
    ++figures.frames;
    if (Time::Real() <= figures.lastInterval + kProfilerInterval) return;
    // Must come before the two resets, because it needs the count and the start of the interval
    // that is ending.
    figures.Refresh();
    figures.frames = 0;
    figures.lastInterval = Time::Real();
}

float SystemProfiler::Fps() {
    return Slot<Figures>().fps;
}

int SystemProfiler::SystemMemory() {
    return Slot<Figures>().device.systemMemoryMb;
}

int SystemProfiler::GraphicsMemory() {
    return Slot<Figures>().device.graphicsMemoryMb;
}

// Memory is read when it is asked for: the heap's figures take a walk over all its free blocks, which with a room
// full of users cost a frame's time once a second.
int SystemProfiler::UsedMemory() {
    return Megabytes(MemoryUse::Read().resident);
}

SystemInfoObject SystemProfiler::Measure() {
    Figures& figures = Slot<Figures>();
    // The count and the start time are left as they are, so `OnUpdate` still measures its whole
    // interval afterwards.
    figures.Refresh();
    const MemoryUse memory = MemoryUse::Read();
    // Negative differences become 0; cast to an unsigned type as they are, they would turn into
    // huge figures.
    auto mebibytes = [](int64_t bytes) { return uint32_t(std::max<int64_t>(bytes, 0) >> 20); };
    return {.FPS = figures.fps,
            .AverageFps = figures.fpsSum / float(std::max(figures.samples, 1)),
            .AllocatedMemory = mebibytes(memory.resident - memory.shared),
            .ReservedMemory = mebibytes(memory.resident),
            .UnusedReservedMemory = mebibytes(memory.heapFree),
            .UsedHeapSize = mebibytes(memory.heapUsed),
            .MonoHeapSize = mebibytes(memory.heapUsed + memory.heapFree),
            .MonoUsedSize = mebibytes(memory.heapUsed),
            .GCTotalMemory = memory.heapUsed >> 20,
            .GraphicsMemorySize = GraphicsMemory(),
            .SystemMemorySize = SystemMemory()};
}

std::string SystemProfiler::InfoString() {
    const SystemInfoObject info = Measure();
    const auto& screen = graphics::Screen::Current();
    const auto& quality = graphics::RenderQuality::Current();
    // There may be no main camera, in which case the field of view is printed as 0.
    Ref<graphics::Camera> camera = graphics::Camera::Main();
    return fmt::format(
        "Current FPS: {:.1f}\t\tAvgFPS: {:.1f}\nSystem Memory: {}\tGraphics Memory: {}\nScreen size: {}x{}\n"
        "Dynamic Resolution: {:.2f}\nCamera FOV: {}\tLODbias:{:.2f}\n\nTotalAllocatedMemory : {}mb\n"
        "TotalReservedMemory : {}mb\nTotalUnusedReservedMemory : {}mb\nUsedHeapSize : {}mb\n",
        info.FPS, info.AverageFps, info.SystemMemorySize, info.GraphicsMemorySize, screen.width, screen.height,
        quality.renderScale, camera ? camera->fieldOfView : 0, quality.lodBias, info.AllocatedMemory,
        info.ReservedMemory, info.UnusedReservedMemory, info.UsedHeapSize);
}

}  // namespace atrium::core

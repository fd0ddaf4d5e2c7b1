// The whiteboard's point blocks, as peers send them: a block unpacks to at most a block's worth of whole records,
// each of finite numbers, which pack again to the same points; or it is refused.

#include <cmath>

#include "tests/fuzz/support/Fuzz.h"
#include "tools/drawing/whiteboard/HitDataPoint.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        std::vector<drawing::HitDataPoint> points;
        for (int i = 0; i < 20; ++i)
            points.push_back({.Seed = i, .Pressure = 0.5f, .Position = {0.01f * float(i), 1, 2}});
        write("one", drawing::pointblock::ToArray(std::span(points).first(1), true));
        write("twenty", drawing::pointblock::ToArray(points, true));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    const ByteView block(data, size);
    const auto points = drawing::pointblock::FromArray(block, true, 20);
    if (!points) return 0;
    if (points->size() > 20) std::abort();
    for (const drawing::HitDataPoint& point : *points) {
        if (!std::isfinite(point.Pressure) || !IsFinite(point.Position) || !IsFinite(point.Rotation)) std::abort();
    }
    if (drawing::pointblock::FromArray(drawing::pointblock::ToArray(*points, true), true, 20) != points) std::abort();
    return 0;
}

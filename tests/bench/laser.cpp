// A laser pointer that is on, its ray crossing a pane of glass to a wall: what one tick of its ray allocates, and what
// its loop allocates over the frames between ticks.

#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Node.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/room_tools/laser/LaserPointer.h"

using namespace atrium;

namespace {

scene::Node& Place(const char* name, Vec3 position) {
    scene::Node& node = scene::Node::Create(name);
    node.SetPosition(position);
    return node;
}

}  // namespace

int main() {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    scene::Node& pointer = scene::Node::Create("Pointer");
    room_tools::BuildLaserPointer(pointer);
    scene::Node& glass = Place("Glass", {0, 1, 0});
    physics::AddBoxCollider(glass, {2, 0.01f, 2});
    glass.SetLayer(scene::layer::kTransparentFx);
    for (int i = 0; i < 12; ++i) {
        // Shelves beside the ray, so that the index has more to look through than the ray's own.
        physics::AddBoxCollider(Place("Shelf", {1.5f + float(i % 4), 0.5f * float(i / 4), 0}), Vec3(0.4f));
    }
    physics::AddBoxCollider(Place("Wall", {0, 3, 0}), {4, 0.1f, 4});
    const auto step = [&] {
        clock->Advance(1.0 / 90);
        app.Step();
    };
    for (int i = 0; i < 10; ++i) step();
    auto& laser = *pointer.Get<room_tools::LaserPointer>();
    laser.ToggleLaser(true);
    for (int i = 0; i < 90; ++i) step();

    if (laser.laserBeam->GetNode().LocalScale().y >= room_tools::LaserPointer::kEndlessScale) {
        std::fprintf(stderr, "The ray reaches no wall\n");
        return 1;
    }

    constexpr int kTicks = 1000;
    const int64_t ticks = bench::CountAllocations([&] {
        for (int i = 0; i < kTicks; ++i) laser.Tick();
    });
    bench::Report("laser.tick_allocations", double(ticks) / kTicks, "per tick");

    // The loop's own: frames with it on, against as many with it off.
    constexpr int kFrames = 900;
    const int64_t on = bench::CountAllocations([&] {
        for (int i = 0; i < kFrames; ++i) step();
    });
    laser.ToggleLaser(false);
    for (int i = 0; i < 10; ++i) step();
    const int64_t off = bench::CountAllocations([&] {
        for (int i = 0; i < kFrames; ++i) step();
    });
    // A tick each 33 ms: 3 frames of 90 a second.
    bench::Report("laser.loop_allocations", double(on - off) / (kFrames / 3.0), "per tick");
}

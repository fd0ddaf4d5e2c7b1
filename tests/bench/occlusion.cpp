#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using scene::Node;

// The occlusion of a full room: as many props as the system is sized for, half of them behind a wall, each with the
// nine points of its box.
int main() {
    constexpr int kProps = 2000, kRow = 50;
    test::Stage stage;
    Node& root = Node::Create("Room");
    auto& camera = root.AddChild("Camera", {0, 1.6f, -8}).Add<graphics::Camera>();
    camera.GetNode().tag = "MainCamera";
    physics::AddBoxCollider(root.AddChild("Wall", {-6, 1.5f, 0}), {12, 3, 0.2f});
    auto& system = root.Add<rendering::OcclusionSystem>();
    system.SetCamera(camera);
    for (int i = 0; i < kProps; ++i) {
        Node& prop = root.AddChild("Prop", {float(i % kRow) * 0.5f - 12, 0, 2 + float(i / kRow) * 0.5f});
        rendering::MakeOccludable(prop, {{0, 0.2f, 0}, {0.3f, 0.4f, 0.3f}});
    }
    for (int i = 0; i < 3; ++i) stage.Step();

    size_t hidden = 0;
    for (const Ref<Node>& prop : root.Children()) {
        if (const auto occludable = prop->Get<rendering::Occludable>()) hidden += occludable->WasToldInvisible();
    }
    bench::Report("occlusion.hidden_props", double(hidden), "props");
    bench::Report("occlusion.frame_ms", bench::MedianSeconds(15, [&] { stage.Step(); }) * 1000, "ms");
    bench::Report("occlusion.idle_allocations", double(bench::CountAllocations([&] { stage.Step(); })), "allocations");
}

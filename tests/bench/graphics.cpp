#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/theme/Furniture.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using namespace atrium::graphics;

int main() {
    test::Stage stage;
    scene::Node& root = scene::Node::Create("Root");
    theme::AddDaylight(root);
    auto& camera = root.AddChild("Camera", {0, 1.5f, -4}).Add<Camera>();
    camera.target = std::make_shared<RenderTexture>(320, 180);

    for (int i = 0; i < 1000; ++i) {
        Vec3 place = Vec3(i % 10 - 5, i / 10 % 10, i / 100) * 0.3f;
        theme::AddBlock(root, "Block", Vec3(0.1f), theme::Matte(kWhite), place)
            .SetColor(Color::FromHsv(float(i) / 1000, 1, 1));
    }
    camera.Render();
    bench::Report("graphics.shared_mesh_draws", RenderStatistics::Current().drawCalls, "draws");

    theme::AddFloor(root, {8, 8});
    theme::AddSofa(root, {});
    theme::AddFloorLamp(root, {2, 0, 0});
    theme::AddButton(root, "Button", {"Join", "login"}, {0, 1.5f, -3});
    root.Add<LineRenderer>().points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    auto frame = [&] {
        stage.Step();
        RenderTargetCameras();
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::Report("graphics.idle_allocations", double(bench::CountAllocations(frame)), "allocations");
}

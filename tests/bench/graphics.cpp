/*
 * Measures draw calls, allocations and processor time of the renderer on one scene that grows as
 * the program runs: first a thousand coloured blocks, then furniture and a line, then a crowd of
 * skinned figures. Nothing is taken away between the stages, so each later figure includes what
 * was added before it. The counters are read from the current render statistics straight after the
 * frames they describe, which makes the order of the calls matter. The frame functions build on
 * each other: speaking bends the crowd, and bending draws a frame.
 */
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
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
        // Whole-number division lays the blocks out ten by ten by ten, 0.3 apart: block 237 has
        // column 2, row 3 and layer 2, and so stands at (0.6, 0.9, 0.6).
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
    // These frames come first so that what the new furniture needs on its first drawing isn't
    // counted below.
    for (int i = 0; i < 3; ++i) frame();
    bench::Report("graphics.idle_allocations", double(bench::CountAllocations(frame)), "allocations");
    // What the processor spends on a still room in gathering, merging and handing over, but for the draw calls.
    const auto painting = [&](const std::function<void()>& work) {
        // The statistics are read after each run of work, and the middle one of the 21 sorted
        // samples is returned, so a few slow frames don't shift the result.
        std::vector<double> seconds;
        for (int i = 0; i < 21; ++i) {
            work();
            seconds.push_back(RenderStatistics::Current().paintSeconds);
        }
        std::ranges::sort(seconds);
        return 1e3 * seconds[seconds.size() / 2];
    };
    bench::Report("graphics.still_paint_ms", painting(frame), "ms");

    // A crowd: a hundred skinned figures of four bones, each with values of its own, that bend as it is drawn; then
    // one of them changes its mesh in every frame, as a face does that speaks.
    scene::Node& crowd = root.AddChild("Crowd", {0, 0, 2});
    const auto body = shapes::Capsule(0.1f, 0.5f);
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<Ref<scene::Node>> joints;
    for (int i = 0; i < 100; ++i) {
        // Each figure has a copy of the capsule, so that one mesh can change later without
        // touching the others.
        auto mesh = std::make_shared<Mesh>(*body);
        mesh->boneWeights.clear();
        for (const Vec3& at : mesh->positions) {
            // The height picks one of four bones, lowest first: y = -0.1 gives 1.2 and so bone 1,
            // while y = 0.25 gives 4, which the clamp brings back to 3.
            const auto bone = uint16_t(std::clamp(int((at.y + 0.25f) * 8), 0, 3));
            mesh->boneWeights.push_back({{bone, 0, 0, 0}, {1, 0, 0, 0}});
        }
        // One bind pose for each of the four joints added below, whose order in the bones list is
        // what the weights' indices refer to.
        mesh->bindPoses.assign(4, Mat4(1));
        scene::Node& figure = crowd.AddChild("Figure", Vec3(i % 10 - 5, 0, i / 10) * 0.3f);
        auto& skin = figure.Add<SkinnedMeshRenderer>();
        skin.mesh = mesh;
        skin.SetMaterial(theme::Matte(kWhite));
        skin.EditPropertyBlock().Set("_Smoothness", float(i) / 100);
        skin.SetColor(Color::FromHsv(float(i) / 100, 0.6f, 1));
        for (int bone = 0; bone < 4; ++bone) {
            joints.push_back(figure.AddChild("Joint"));
            skin.bones.push_back(joints.back());
        }
        meshes.push_back(mesh);
    }
    float turn = 0;
    // The angle grows with every call, so no frame repeats the pose of the one before.
    const auto bend = [&] {
        turn += 1;
        for (const Ref<scene::Node>& joint : joints) joint->SetLocalRotation(Euler(0, 0, turn));
        frame();
    };
    for (int i = 0; i < 3; ++i) bend();
    bench::Report("graphics.crowd_draws", RenderStatistics::Current().drawCalls, "draws");
    bench::Report("graphics.crowd_frame_ms", 1e3 * bench::MedianSeconds(21, bend), "ms");
    bench::Report("graphics.crowd_paint_ms", painting(bend), "ms");
    bench::Report("graphics.crowd_allocations", double(bench::CountAllocations(bend)), "allocations");
    bench::Report("graphics.crowd_written_vertices", RenderStatistics::Current().packedVertices, "vertices");
    const auto speak = [&] {
        // A tiny shift of one vertex is enough; the mesh is marked as changed after the edit and
        // before the frame that draws it.
        meshes[0]->positions[0].x += 1e-4f;
        meshes[0]->MarkChanged();
        bend();
    };
    bench::Report("graphics.crowd_speaking_frame_ms", 1e3 * bench::MedianSeconds(21, speak), "ms");
    // Read after the last speaking frame, to be set against the count of the crowd that only
    // bends.
    bench::Report("graphics.crowd_speaking_written_vertices", RenderStatistics::Current().packedVertices, "vertices");
}

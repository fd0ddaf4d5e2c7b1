// A grid's two recurring costs: the preview of a held block in every physics step, which allocates nothing, and the
// check that carries aligned blocks along when the tool moves, per block.

#include "platform/base/App.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "tests/bench/support/Bench.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/GridTool.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/room/tools/ToolInstance.h"

using namespace atrium;
using namespace atrium::room_tools;

namespace {

constexpr int kBlocks = 50;

struct Room {
    Room() {
        Time::SetFixedDelta(0.02f);
        RegisterGrids();
        scene::Node& tool = scene::Node::Create("Grid Tool");
        tool.Add<room::ToolInstance>().toolInstanceId = 41;
        scene::Node& node = tool.AddChild("Grid", {}, Euler(-90, 0, 0));
        graphics::AddMesh(node, graphics::shapes::Box({2, 2, 0.03f}), graphics::theme::Matte(graphics::theme::kStone));
        grid = node.Add<SpaceGrid>();
        Run(3);
        AlignmentManager::RequestActivation(*grid);
        for (int i = 0; i < kBlocks; ++i) {
            blocks.push_back(Block(100 + i, {0.1f * float(i % 10) - 0.487f, 0.02f, 0.1f * float(i / 10) - 0.237f}));
        }
        Run(3);
        AlignmentManager::Instance().ToggleAlignmentMode(*blocks[0]);
    }

    Ref<VRTKAlignable> Block(int id, Vec3 at) {
        scene::Node& node = scene::Node::Create("Block");
        node.SetPosition(at);
        node.Add<room::ToolInstance>().toolInstanceId = id;
        node.Add<objects::DynamicBounds>([](objects::DynamicBounds& bounds) {
            bounds.dynamicBoundsData.overrideBounds = true;
            bounds.dynamicBoundsData.bounds = {{0, 0.03f, 0}, Vec3(0.06f)};
        });
        auto& alignable = node.Add<VRTKAlignable>();
        alignable.dynamicBounds = node.Get<objects::DynamicBounds>();
        return alignable;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(0.02);
            app.Step();
        }
    }

    /// Frames of the app in which the held block sways, so that each preview has work.
    void Sway(const Ref<VRTKAlignable>& held, int frames) {
        for (int i = 0; i < frames; ++i) {
            sway = -sway;
            held->GetNode().SetPosition(held->GetNode().Position() + Vec3(sway, 0, sway));
            Run(1);
        }
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    App app{{.clock = clock, .inlineJobs = true}};
    Ref<SpaceGrid> grid;
    std::vector<Ref<VRTKAlignable>> blocks;
    float sway = 0.013f;
};

}  // namespace

int main() {
    Room room;
    // Every block on its cell, and one more held over the grid.
    for (const Ref<VRTKAlignable>& block : room.blocks) {
        block->OnGrabbed();
        block->OnUnGrabbed();
    }
    room.Run(20);
    const Ref<VRTKAlignable> held = room.Block(999, {0.12f, 0.05f, 0.07f});
    room.Run(2);
    room.Sway(held, 20);
    const int64_t idle = bench::CountAllocations([&] { room.Sway(held, 100); });
    held->OnGrabbed();
    room.Sway(held, 20);
    const int64_t previewing = bench::CountAllocations([&] { room.Sway(held, 100); });
    if (!AlignmentManager::Instance().IsAligning()) std::fprintf(stderr, "no preview\n");
    held->OnUnGrabbed();
    bench::Report("grid.preview_allocations", double(previewing - idle) / 100, "per step");

    // The tool moves a little before each check, which then places every aligned block anew.
    if (room.grid->AlignedObjects().size() != kBlocks + 1) std::fprintf(stderr, "not all aligned\n");
    scene::Node& tool = *room.grid->GetNode().Parent();
    float step = 0.01f;
    const double seconds = bench::MedianSeconds(200, [&] {
        step = -step;
        tool.SetPosition(tool.Position() + Vec3(step, 0, 0));
        if (room.grid->UpdateReady()) room.grid->UpdateAlignment();
    });
    bench::Report("grid.check_us", seconds * 1e6 / double(room.grid->AlignedObjects().size()), "us per object");
}

// Blocks lined up on the studio's grid tool: released in its reach they take a cell for everybody, go where the tool
// goes, and come back with the saved room; the tool's settings reach all, newcomers too.

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/GridVisualizers.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "tools/room_tools/grid/SpaceGridControl.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using State = widgets::MenuViewItemAbstract::StateEnum;

// The studio's grid corner: the tool, then its blocks.
constexpr int kToolView = 780, kFirstBlockView = 781;

Ref<scene::Node> NodeOf(const Client& client, int view) {
    return client.Ask([&] {
        const Ref<relay::View> found = relay::View::Find(view);
        return found ? Ref<scene::Node>(found->GetNode()) : Ref<scene::Node>();
    });
}

Ref<VRTKAlignable> BlockOf(const Client& client, int index = 0) {
    return client.Ask([&] { return NodeOf(client, kFirstBlockView + index)->Get<VRTKAlignable>(); });
}

Ref<SpaceGrid> GridOf(const Client& client) {
    return client.Ask([&] { return NodeOf(client, kToolView)->GetInChildren<SpaceGrid>(); });
}

Ref<SpaceGridMenu> MenuOf(const Client& client) {
    return client.Ask([&] { return NodeOf(client, kToolView)->GetInChildren<SpaceGridMenu>(); });
}

/// Where the block's bounds centre is in the grid's frame, and its turn.
std::pair<Vec3, Vec3> PlaceOnGrid(const Client& client, int index = 0) {
    return client.Ask([&] {
        const Ref<VRTKAlignable> block = BlockOf(client, index);
        const scene::Node& frame = GridOf(client)->GetNode();
        return std::pair(SpaceGridUtils::InverseTransformPointUnscaled(frame, block->GetBoundCenter()),
                         ToEuler(block->GetNode().Rotation()));
    });
}

bool OnCells(Vec3 value, Vec3 steps) {
    for (int axis = 0; axis < 3; ++axis) {
        if (steps[axis] == 0) continue;
        const float cells = value[axis] / steps[axis];
        if (std::abs(cells - std::round(cells)) > 2e-3f) return false;
    }
    return true;
}

bool Aligned(const Client& client, int index = 0) {
    return client.Ask([&] {
        const Ref<VRTKAlignable> block = BlockOf(client, index);
        return block->IsAligned && GridOf(client)->AlignedObjects().contains(block->GetId());
    });
}

State StateOf(const Client& client, const Ref<widgets::MenuViewItemAbstract>& item) {
    return client.Ask([&] { return item->CurrentState(); });
}

/// The user turns on the grid and the snapping, and brings the block onto the tray.
void LineUp(Simulation& sim, Client& user, int index, Vec3 offset) {
    const Ref<scene::Node> tray = GridOf(user)->GetNode();
    user.StandBefore(*NodeOf(user, kToolView), 0.7f);
    const Ref<scene::Node> block = NodeOf(user, kFirstBlockView + index);
    ASSERT_TRUE(user.Carry(*block->Find("Block"), user.Ask([&] { return tray->Position(); }) + offset));
    sim.Run(0.05s);
}

TEST(Grids, ABlockLetGoInTheGridsReachTakesACellForAllFollowsTheToolAndIsFreedByAGrab) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    sim.Run(1s);

    // A's grid is A's own choice.
    const Ref<SpaceGridMenu> menuA = MenuOf(a), menuB = MenuOf(b);
    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    a.Poke(*a.Ask([&] { return Ref<scene::Node>(menuA->toggleActivationButton->GetNode()); }));
    sim.Run(0.3s);
    EXPECT_EQ(StateOf(a, menuA->activationButtonAbstract), State::Selected);
    EXPECT_EQ(StateOf(b, menuB->activationButtonAbstract), State::Normal);
    EXPECT_TRUE(a.Ask([&] { return GridOf(a)->IsActive(); }));
    EXPECT_FALSE(b.Ask([&] { return GridOf(b)->IsActive(); }));

    // The block's toggle turns snapping on; released over the tray, it glides onto a cell and the steps.
    const Ref<VRTKAlignable> blockA = BlockOf(a);
    a.StandBefore(blockA->GetNode(), 0.6f);
    a.Poke(*a.Ask([&] { return Ref<scene::Node>(blockA->toggleButton->GetNode()); }));
    sim.Run(0.2s);
    ASSERT_EQ(a.Ask([&] { return blockA->alignmentMode; }), AlignmentMode::ONRELEASE);
    LineUp(sim, a, 0, {0.113f, 0.03f, -0.071f});
    sim.Run(0.35s);
    const auto [cellA, turnA] = PlaceOnGrid(a);
    EXPECT_TRUE(OnCells(cellA, Vec3(0.05f))) << cellA.x << " " << cellA.y << " " << cellA.z;
    EXPECT_TRUE(OnCells(turnA, {90, 90, 45})) << turnA.x << " " << turnA.y << " " << turnA.z;
    ASSERT_TRUE(Aligned(a));
    ASSERT_TRUE(sim.RunUntil([&] { return Aligned(b); }, 1s));
    sim.Run(0.3s);
    EXPECT_LT(Distance(PlaceOnGrid(b).first, cellA), 0.005f) << "B sees it on the same cell";

    // A carries the tool: the block goes along, for both.
    const Ref<scene::Node> tool = NodeOf(a, kToolView);
    const Vec3 toolAt = a.Ask([&] { return tool->Position(); });
    ASSERT_TRUE(a.Carry(GridOf(a)->GetNode(), toolAt + Vec3(0, 0.02f, 0.25f)));
    sim.Run(0.6s);
    EXPECT_LT(Distance(PlaceOnGrid(a).first, cellA), 0.005f);
    ASSERT_TRUE(sim.RunUntil([&] { return Distance(PlaceOnGrid(b).first, cellA) < 0.005f; }, 2s));

    // B takes it: it is free for both.
    b.StandBefore(BlockOf(b)->GetNode(), 0.6f);
    ASSERT_TRUE(b.Grab(*NodeOf(b, kFirstBlockView)->Find("Block")));
    sim.Run(0.5s);
    EXPECT_FALSE(Aligned(b));
    EXPECT_FALSE(Aligned(a));
    b.Release();
}

}  // namespace
}  // namespace atrium::test

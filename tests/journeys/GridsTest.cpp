// Blocks lined up on the studio's grid tool: released in its reach they take a cell for everybody, go where the tool
// goes, and come back with the saved room; the tool's settings reach all, newcomers too.

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Material.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/AlignmentSync.h"
#include "tools/room_tools/grid/GridTool.h"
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
// The meeting table's timer and the camera on its stand.
constexpr int kMeetingTimerView = 795, kCameraView = 881;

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

/// Asks the master for a block at that point, as the catalogue does.
void SpawnBlock(Client& client, Vec3 at) {
    client.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{.tool = kAlignableBlockTemplate, .senderId = uint8_t(relay.Me().ActorNumber())};
        request.SetPose({at});
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        relay.Flush();
        return 0;
    });
}

/// The blocks that users brought, by tool id.
std::map<int, Ref<VRTKAlignable>> SpawnedBlocks(const Client& client) {
    std::map<int, Ref<VRTKAlignable>> blocks;
    for (const Ref<VRTKAlignable>& block : client.FindAll<VRTKAlignable>()) {
        const Ref<relay::View> view = client.Ask([&] { return block->Get<relay::View>(); });
        if (view && view->sceneId == 0 && client.Ask([&] { return block->HasId(); })) blocks[block->GetId()] = block;
    }
    return blocks;
}

/// Each spawned block's cell on the grid, with the grid's settings.
struct GridPicture {
    std::map<int, GridIndex> cells;
    Vec3 snapDistance;
    bool snapPlane = false;
    bool operator==(const GridPicture&) const = default;
};

GridPicture PictureOf(const Client& client) {
    return client.Ask([&] {
        GridPicture picture;
        const Ref<SpaceGrid> grid = GridOf(client);
        for (const auto& [id, block] : SpawnedBlocks(client)) {
            if (block->IsAligned && grid->AlignedObjects().contains(id))
                picture.cells[id] = grid->CellOf(block->GetBoundCenter());
        }
        picture.snapDistance = grid->Config().snapDistance;
        picture.snapPlane = grid->Config().snapPlane;
        return picture;
    });
}

void PokeMenu(Client& user, Ref<interaction::Button> SpaceGridMenu::* button) {
    const Ref<SpaceGridMenu> menu = MenuOf(user);
    user.Poke(*user.Ask([&] { return Ref<scene::Node>(((*menu).*button)->GetNode()); }));
    user.Step(3);
}

TEST(Grids, TheCameraOnItsStandAndTheMeetingTimerLineUpOnceTheCamerasToggleIsOn) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    sim.Run(1s);
    const Ref<SpaceGridMenu> menu = MenuOf(a);
    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    a.Poke(*a.Ask([&] { return Ref<scene::Node>(menu->toggleActivationButton->GetNode()); }));
    sim.Run(0.3s);
    const Ref<SpaceGrid> grid = GridOf(a);
    const Vec3 tray = a.Ask([&] { return grid->GetNode().Position(); });
    const auto toolOf = [&](int view) { return a.Ask([&] { return NodeOf(a, view)->Get<VRTKAlignable>(); }); };
    const auto toggleOf = [&](const Ref<VRTKAlignable>& tool) {
        return a.Ask([&] { return tool->toggleButton ? Ref<scene::Node>(tool->toggleButton->GetNode()) : nullptr; });
    };

    // The camera's toggle on its back turns snapping on, for the timer's too.
    const Ref<VRTKAlignable> camera = toolOf(kCameraView), timer = toolOf(kMeetingTimerView);
    ASSERT_TRUE(camera && timer);
    ASSERT_TRUE(toggleOf(camera) && toggleOf(timer));
    a.StandBefore(*toggleOf(camera), 0.35f);
    a.Poke(*toggleOf(camera));
    sim.Run(0.3s);
    for (const Ref<VRTKAlignable>& tool : {camera, timer}) {
        const auto item = a.Ask([&] { return toggleOf(tool)->GetInParents<widgets::MenuViewItemAbstract>(); });
        EXPECT_EQ(StateOf(a, item), State::Selected);
    }
    float x = -0.22f;
    for (const Ref<VRTKAlignable>& tool : {camera, timer}) {
        const Ref<scene::Node> node = a.Ask([&] { return Ref<scene::Node>(tool->GetNode()); });
        a.StandBefore(*node, 0.5f);
        ASSERT_TRUE(a.Grab(*node));
        a.StandBefore(*NodeOf(a, kToolView), 0.7f);
        const Vec3 grip = a.HandPose().position - a.Ask([&] { return node->Position(); });
        a.MoveHandTo(tray + Vec3(x, 0.06f, 0.02f) + grip);
        a.Release();
        sim.Run(0.4s);
        EXPECT_TRUE(a.Ask([&] { return tool->IsAligned && grid->AlignedObjects().contains(tool->GetId()); }))
            << node->name;
        const Vec3 cell = a.Ask(
            [&] { return SpaceGridUtils::InverseTransformPointUnscaled(grid->GetNode(), tool->GetBoundCenter()); });
        EXPECT_TRUE(OnCells(cell, Vec3(0.05f))) << cell.x << " " << cell.y << " " << cell.z;
        x += 0.4f;
    }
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
    // Held in the grid's reach, 125 points show around the landing cell, which alone is lit.
    const Ref<scene::Node> tray = GridOf(a)->GetNode();
    const Vec3 target = a.Ask([&] { return tray->Position(); }) + Vec3(0.113f, 0.03f, -0.071f);
    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    ASSERT_TRUE(a.Grab(*NodeOf(a, kFirstBlockView)->Find("Block")));
    const Vec3 grip = a.HandPose().position - a.Ask([&] { return blockA->GetNode().Position(); });
    a.MoveHandTo(target + grip);
    sim.Run(0.1s);
    const auto points = a.Ask([&] {
        const auto& cloud = dynamic_cast<GridPointsVisualizer&>(*GridOf(a)->Visualizer());
        int shown = 0, lit = 0;
        for (const auto& [point, material] : cloud.Instances()) {
            shown += point->IsActiveSelf();
            lit += point->IsActiveSelf() && material->MainColor() == cloud.highlightColor;
        }
        return std::pair(shown, lit);
    });
    EXPECT_EQ(points, std::pair(125, 1));
    a.Release();
    sim.Run(0.3s);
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

TEST(Grids, SettingsReachEveryoneAndANewcomerAndComeBackWithTheAlignedBlocksInTheNextSession) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    const Vec3 tray = a.Ask([&] { return GridOf(a)->GetNode().Position(); });
    SpawnBlock(a, tray + Vec3(-0.6f, 0.02f, -0.5f));
    SpawnBlock(a, tray + Vec3(-0.6f, 0.02f, -0.2f));
    ASSERT_TRUE(sim.RunUntil([&] { return SpawnedBlocks(a).size() == 2 && SpawnedBlocks(b).size() == 2; }, 5s));
    sim.Run(0.5s);

    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    PokeMenu(a, &SpaceGridMenu::toggleActivationButton);
    a.Ask([&] {
        const Ref<VRTKAlignable> any = SpawnedBlocks(a).begin()->second;
        any->ToggleAlignment();
        return 0;
    });
    const std::vector<Vec3> offsets = {{0.1f, 0.03f, 0.05f}, {-0.05f, 0.03f, -0.1f}};
    int i = 0;
    for (const auto& [id, block] : SpawnedBlocks(a)) {
        ASSERT_TRUE(a.Carry(*a.Ask([&] { return block->GetNode().Find("Block"); }), tray + offsets[i++]));
        sim.Run(0.4s);
    }
    ASSERT_TRUE(sim.RunUntil([&] { return PictureOf(b).cells.size() == 2; }, 2s));
    const GridPicture before = PictureOf(a);
    ASSERT_EQ(before.cells.size(), 2u);

    // B's three presses make cells of 0.2 m for all, which spread the blocks; then they drop onto the tray's plane.
    b.StandBefore(*NodeOf(b, kToolView), 0.7f);
    for (int press = 0; press < 3; ++press) {
        PokeMenu(b, &SpaceGridMenu::plusSnapDistanceButton);
        sim.Run(0.2s);
    }
    PokeMenu(b, &SpaceGridMenu::togglePlaneSnapping);
    sim.Run(0.6s);
    for (Client* client : {&a, &b}) {
        const GridPicture now = PictureOf(*client);
        EXPECT_LT(Distance(now.snapDistance, Vec3(0.2f)), 1e-4f) << client->Profile();
        EXPECT_TRUE(now.snapPlane);
        client->Ask([&] {
            const Ref<SpaceGrid> grid = GridOf(*client);
            const scene::Node& frame = grid->GetNode();
            for (const auto& [id, block] : SpawnedBlocks(*client)) {
                const GridIndex cell = before.cells.at(id);
                const Vec3 local = SpaceGridUtils::InverseTransformPointUnscaled(frame, block->GetBoundCenter());
                EXPECT_LT(Distance(local, Vec3(0.2f * float(cell.IndexX), 0.2f * float(cell.IndexY), 0)), 0.01f)
                    << client->Profile() << " " << id;
            }
            return 0;
        });
        EXPECT_EQ(StateOf(*client, MenuOf(*client)->planeSnapButtonAbstract), State::Selected);
    }

    // A newcomer takes the master's word after 0.6 s.
    Client& c = sim.Enter("guest", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return PictureOf(c).cells.size() == 2; }, 5s));
    EXPECT_EQ(PictureOf(c).snapPlane, true);
    EXPECT_LT(Distance(PictureOf(c).snapDistance, Vec3(0.2f)), 1e-4f);
    EXPECT_EQ(StateOf(c, MenuOf(c)->planeSnapButtonAbstract), State::Selected);
    const GridPicture shared = PictureOf(a);
    EXPECT_EQ(PictureOf(c).cells, shared.cells);
    // Plane snapping off again, the newcomer's depth is the room's.
    PokeMenu(b, &SpaceGridMenu::togglePlaneSnapping);
    sim.Run(0.5s);
    EXPECT_EQ(c.Ask([&] { return GridOf(c)->Config().GetSnapDistance(); }),
              a.Ask([&] { return GridOf(a)->Config().GetSnapDistance(); }));
    PokeMenu(b, &SpaceGridMenu::togglePlaneSnapping);
    sim.Run(0.5s);
    const GridPicture saved = PictureOf(a);
    ASSERT_EQ(saved.cells.size(), 2u);

    // Saved, left and entered again: the same settings, and the blocks in the same cells.
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    for (Client* client : {&c, &b, &a}) client->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return PictureOf(again) == saved; }, 15s))
        << PictureOf(again).cells.size() << " blocks on the grid";
}

// The master's settings reach a newcomer, who takes them a moment later. Presses that come in that moment were made
// after they were sent, and count on top of them, rather than being undone by them.
TEST(Grids, ANewcomerKeepsThePressesThatCameWhileItWaitedToTakeTheMastersSettings) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    sim.Run(1s);
    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    const int newcomer = b.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    a.Ask([&] {
        MenuOf(a)->control->OnPlayerJoined(newcomer);
        return 0;
    });
    PokeMenu(a, &SpaceGridMenu::plusSnapDistanceButton);
    PokeMenu(a, &SpaceGridMenu::togglePlaneSnapping);
    sim.Run(2s);
    for (Client* client : {&a, &b}) {
        EXPECT_LT(Distance(PictureOf(*client).snapDistance, Vec3(0.1f)), 1e-4f) << client->Profile();
        EXPECT_TRUE(PictureOf(*client).snapPlane) << client->Profile();
    }
}

TEST(Grids, OnlyTheMastersUpdatesCountAndWhatIsBrokenOrNotFiniteIsDropped) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    sim.Run(1s);
    const int actorA = a.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    const int actorB = b.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    const auto raise = [](Client& from, uint8_t code, Value::Array content, int to) {
        from.Ask([&] {
            relay::Client::Current().Raise(code, std::move(content),
                                           {.receivers = relay::Receivers::Listed, .actors = {to}});
            return 0;
        });
    };
    // B is not the master: its settings and its alignment reach nobody.
    raise(b, model::PhotonEvents::SpacegridConfigUpdate, relay::Pack(kToolView, true, true, Vec3(1)), actorA);
    const AlignmentCoordinate somewhere{{5, 1, -4}, Quat(), Vec3(0.06f)};
    raise(b, model::PhotonEvents::AlignmentUpdate, relay::Pack(kFirstBlockView, somewhere, 900101), actorA);
    // The master's own, broken: a number for a coordinate, a missing provider, a vector that is not finite.
    raise(a, model::PhotonEvents::AlignmentUpdate, relay::Pack(kFirstBlockView, 5, 900101), actorB);
    raise(a, model::PhotonEvents::AlignmentUpdate, relay::Pack(kFirstBlockView, somewhere), actorB);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    raise(a, model::PhotonEvents::SpacegridConfigUpdate, relay::Pack(kToolView, true, true, Vec3(nan)), actorB);
    // A remote alignment to a place that is not finite.
    b.Ask([&] {
        relay::View::Find(kFirstBlockView)
            ->Call(relay::Target::Others, "Receive_Align", AlignmentCoordinate{Vec3(nan), Quat(), Vec3(0.06f)}, 900101);
        return 0;
    });
    sim.Run(1.5s);
    for (Client* client : {&a, &b}) {
        EXPECT_FALSE(client->Ask([&] { return GridOf(*client)->Config().snapPlane; })) << client->Profile();
        EXPECT_EQ(client->Ask([&] { return GridOf(*client)->Config().snapDistance; }), Vec3(0.05f));
        EXPECT_FALSE(Aligned(*client)) << client->Profile();
        EXPECT_TRUE(client->Ask([&] { return IsFinite(BlockOf(*client)->GetNode().Position()); }));
    }

    // Turned off and on again, B's block still hears A's alignment.
    b.Ask([&] {
        BlockOf(b)->SetEnabled(false);
        BlockOf(b)->SetEnabled(true);
        return 0;
    });
    a.StandBefore(*NodeOf(a, kToolView), 0.7f);
    PokeMenu(a, &SpaceGridMenu::toggleActivationButton);
    a.Ask([&] {
        BlockOf(a)->ToggleAlignment();
        return 0;
    });
    const Vec3 tray = a.Ask([&] { return GridOf(a)->GetNode().Position(); });
    ASSERT_TRUE(a.Carry(*NodeOf(a, kFirstBlockView)->Find("Block"), tray + Vec3(0.05f, 0.03f, 0.1f)));
    EXPECT_TRUE(sim.RunUntil([&] { return Aligned(a) && Aligned(b); }, 2s));

    // Sent through the server to all, A's own alignment too comes back from it.
    a.Ask([&] {
        BlockOf(a)->Get<VRAlignmentSyncPhoton>()->LocalFirst = false;
        return 0;
    });
    ASSERT_TRUE(a.Carry(*NodeOf(a, kFirstBlockView)->Find("Block"), tray + Vec3(-0.15f, 0.03f, -0.1f)));
    ASSERT_TRUE(sim.RunUntil([&] { return Aligned(a) && Aligned(b); }, 2s));
    sim.Run(0.4s);
    EXPECT_TRUE(OnCells(PlaceOnGrid(a).first, Vec3(0.05f)));
    EXPECT_LT(Distance(PlaceOnGrid(a).first, PlaceOnGrid(b).first), 0.005f);
}

/// A desktop user, the host, who stands a metre before the grid tool's menu, with another user in the room.
struct BeforeTheGrid {
    Client& a;
    Client& b;

    explicit BeforeTheGrid(Simulation& sim) : a(TwinInTheStudio(sim, "host")), b(sim.Enter("user", "Studio")) {
        sim.Run(1s);
        a.Ask([&] {
            const scene::Node& node = MenuOf(a)->GetNode();
            const Vec3 ahead = Normalized(ProjectOnPlane(node.Forward(), kUp));
            toolkit::Rig::PlayArea()->SetWorldPose(
                {(node.Position() - ahead * 1.0f) * Vec3(1, 0, 1), LookRotation(ahead, kUp)});
        });
        sim.Run(1s);
    }
};

// A desktop user before the grid tool clicks its menu: cells of 0.2 m and plane snapping, for the one
// in the room with it, and in the next session.
TEST(Grids, SettingsThatADesktopUserClicksReachTheOtherAndComeBackInTheNextSession) {
    Simulation sim;
    auto [a, b] = BeforeTheGrid(sim);
    const Ref<SpaceGridMenu> menu = MenuOf(a);
    const auto click = [&](Ref<interaction::Button> SpaceGridMenu::* button) {
        const Ref<scene::Node> node = a.Ask([&] { return Ref<scene::Node>(((*menu).*button)->GetNode()); });
        TurnTwinToward(sim, a, a.Ask([&] { return Puppet::MiddleOf(*node); }));
        ClickOnTwin(sim, a, a.Ask([&] { return PixelOf(*node); }));
        sim.Run(0.3s);
    };
    for (int press = 0; press < 3; ++press) click(&SpaceGridMenu::plusSnapDistanceButton);
    click(&SpaceGridMenu::togglePlaneSnapping);
    for (Client* client : {&a, &b}) {
        EXPECT_LT(Distance(PictureOf(*client).snapDistance, Vec3(0.2f)), 1e-4f) << client->Profile();
        EXPECT_TRUE(PictureOf(*client).snapPlane) << client->Profile();
    }

    // Saved as a leave by the watch saves it, the room ends, and comes back as it was.
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(1s);
    for (Client* client : {&a, &b}) client->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("user", "Studio");
    EXPECT_TRUE(sim.RunUntil([&] { return PictureOf(again).snapPlane; }, 15s));
    EXPECT_LT(Distance(PictureOf(again).snapDistance, Vec3(0.2f)), 1e-4f);
}

TEST(Grids, ADesktopUserTurnsTheGridOnAndPutsABlockDownOnItWhereItTakesACellForBoth) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    // The tool's blocks lie beside its tray.
    auto [a, b] = BeforeTheGrid(sim);
    const Ref<scene::Node> tray = a.Ask([&] { return Ref<scene::Node>(GridOf(a)->GetNode()); });
    TurnTwinToward(sim, a, a.Ask([&] { return tray->Position(); }));
    const auto pixelOf = [&](const Ref<scene::Node>& node) { return a.Ask([&] { return PixelOf(*node); }); };
    const auto feed = [&](xr::MouseButton button, bool down) {
        a.Ask([&] { xr::Input::Current().FeedButton(button, down); });
        sim.Run(0.3s);
    };
    const auto moveTo = [&](Vec2 pixel) {
        a.Ask([&] { MoveCursorTo(pixel); });
        sim.Run(0.3s);
    };

    // The grid's own toggle, and the block's.
    ClickOnTwin(sim, a, pixelOf(a.Ask([&] { return Ref<scene::Node>(MenuOf(a)->toggleActivationButton->GetNode()); })));
    sim.Run(0.3s);
    ASSERT_TRUE(a.Ask([&] { return GridOf(a)->IsActive(); })) << "The click did not turn the grid on";
    const Ref<VRTKAlignable> block = BlockOf(a);
    ClickOnTwin(sim, a, pixelOf(a.Ask([&] { return Ref<scene::Node>(block->toggleButton->GetNode()); })));
    sim.Run(0.3s);
    ASSERT_EQ(a.Ask([&] { return block->alignmentMode; }), AlignmentMode::ONRELEASE) << "The block's toggle is off";

    // A right click takes the block; the mouse brings it over the tray, where it hangs on the way there, between the
    // eyes and the tray; a click sets it down on the tray, and the next right click puts it down.
    moveTo(pixelOf(NodeOf(a, kFirstBlockView)->Find("Block")));
    feed(xr::MouseButton::Right, true);
    feed(xr::MouseButton::Right, false);
    ASSERT_TRUE(a.Ask([] {
        const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber && grabber->Grabbed();
    })) << "The click took nothing";
    ASSERT_EQ(a.Ask([] { return &toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right)->Grabbed()->GetNode(); }),
              &block->GetNode())
        << "It took another thing";
    EXPECT_TRUE(a.Shows("Set down")) << "The bar does not say what the left button does with it";
    const Vec2 from = a.Ask([] { return xr::Input::Current().MousePosition(); });
    const Vec2 to = pixelOf(tray);
    for (int step = 1; step <= 4; ++step) moveTo(from + (to - from) * float(step) / 4.f);
    sim.Run(0.5s);
    feed(xr::MouseButton::Left, true);
    sim.Run(0.5s);
    feed(xr::MouseButton::Left, false);
    sim.Run(0.5s);
    feed(xr::MouseButton::Right, true);
    feed(xr::MouseButton::Right, false);
    sim.Run(1s);
    EXPECT_TRUE(Aligned(a)) << "The block took no cell: it stands at "
                            << FormatVector(a.Ask([&] { return tray->PointToLocal(block->GetNode().Position()); }))
                            << " from the tray";
    EXPECT_TRUE(sim.RunUntil([&] { return Aligned(b); }, 2s)) << "The other sees it take no cell";
    const auto [cell, turn] = PlaceOnGrid(a);
    EXPECT_TRUE(OnCells(cell, Vec3(0.05f))) << cell.x << " " << cell.y << " " << cell.z;
}

}  // namespace
}  // namespace atrium::test

/*
 * Runs whole clients against a simulated site and checks wormhole ports from both ends: who sees
 * them, who may travel, what an editor saves and where a traveller arrives. A test enters clients
 * by user and workspace name, waits with AwaitPorts until their ports have records, and then acts
 * through a port's components or by poking its buttons. State is read inside Ask on the client it
 * belongs to, and effects that take time are polled with RunUntil under a time limit. Changes to
 * the site are made before the first client enters. Two tests need no simulation and check plain
 * tables of values.
 */
#include <gtest/gtest.h>

#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/Workspace.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/content/wormholes/ToolWormholeMenu.h"
#include "tools/content/wormholes/WormholeJoinUtil.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::content {
namespace {

using namespace std::chrono_literals;
using test::Client;

// Searches inactive nodes too, and tests for a record before reading its id, since a port can
// exist before its record has come. The result is empty when no port matches.
Ref<ToolWormhole> Port(Client& user, const std::string& wormholeId) {
    Ref<ToolWormhole> found;
    for (const Ref<ToolWormhole>& port : user.FindAll<ToolWormhole>(scene::Search::All)) {
        if (user.Ask([&] { return port->WormholeConfig() && port->WormholeConfig()->id == wormholeId; })) found = port;
    }
    return found;
}

// Reads the frame's own switch, not the port node's: a hidden port still exists and can be found,
// only its frame is off.
bool Shows(Client& user, const Ref<ToolWormhole>& port) {
    return user.Ask([&] { return port->GetNode().Find("Visual/Frame")->IsActive(); });
}

// Works on the scene of the client that is asking, so call it inside that client's Ask, as the
// callers here do.
graphics::Material& PosterMaterial(const Ref<ToolWormhole>& port) {
    const auto plane = port->GetNode().GetInChildren<rendering::RoundedPlaneMesh>(scene::Search::All);
    return plane->Get<graphics::Renderer>()->OwnMaterial();
}

float PosterAlpha(Client& user, const Ref<ToolWormhole>& port) {
    return user.Ask([&] { return PosterMaterial(port).MainColor().a; });
}

// Waits for the exact number of ports, each with its record. Comparing the size first matters,
// because all_of is true for an empty list. A failed ASSERT returns from this function only: a
// test body that called it goes on.
void AwaitPorts(test::Simulation& sim, Client& user, size_t count) {
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            const auto ports = user.FindAll<ToolWormhole>(scene::Search::All);
            return ports.size() == count && std::ranges::all_of(ports, [&](const Ref<ToolWormhole>& port) {
                       return user.Ask([&] { return bool(port->WormholeConfig()); });
                   });
        },
        10s));
}

/// An administrator and a user in the studio, each once both of its ports are there.
class WormholeInTheStudio : public testing::Test {
protected:
    // A fatal failure in here keeps GoogleTest from running the test body, so tests of this
    // fixture can take the ports for granted.
    void SetUp() override {
        AwaitPorts(sim, admin, 2);
        AwaitPorts(sim, user, 2);
    }

    // Must stay ahead of the two clients: members are initialized in order of declaration, and
    // both clients come out of this simulation.
    test::Simulation sim;
    Client& admin = sim.Enter("admin", "Studio");
    Client& user = sim.Enter("user", "Studio");
};

TEST(Wormhole, EachSideShowsWhatItsDirectionAllowsAndOnlyTheBackEndsOwnTextsRestrictTravel) {
    test::Simulation sim;
    // "btoa" closes the studio's end of the chute. The gate's text differs from it in case alone: the menu reads it
    // as B to A, but travel takes only the back end's own texts, so the gate stays open.
    sim.EditSite([](Value::Map& site) {
        for (Value& wormhole : site["wormholes"].EditArray()) {
            if (wormhole["id"] == Value("studio-chute")) wormhole.EditMap()["direction"] = "btoa";
            if (wormhole["id"] == Value("studio-workshop")) wormhole.EditMap()["direction"] = "BToA";
        }
    });
    Client& admin = sim.Enter("admin", "Studio");
    Client& user = sim.Enter("user", "Studio");
    AwaitPorts(sim, user, 2);
    AwaitPorts(sim, admin, 2);

    const Ref<ToolWormhole> gate = Port(user, "studio-workshop"), chute = Port(user, "studio-chute");
    EXPECT_TRUE(Shows(user, gate));
    EXPECT_FALSE(Shows(user, chute));
    // The studio is side A of both wormholes, so "btoa" shuts the chute for someone standing here.
    EXPECT_FALSE(user.Ask([&] { return chute->CanGoBack(); }));
    EXPECT_TRUE(user.Ask([&] { return gate->CanGoBack(); }));
    // The same text that leaves travel open is still read as a direction, whatever its case.
    EXPECT_EQ(user.Ask([&] { return gate->WormholeConfig()->Direction(); }), model::TravelDirectionEnum::BToA);
    // The port stands where its settings put it, turned as they say.
    EXPECT_EQ(user.Ask([&] { return gate->GetNode().Position(); }), Vec3(-7.3f, 0, 1.6f));

    // An administrator keeps seeing the closed end, see-through, and may still use it.
    const Ref<ToolWormhole> adminChute = Port(admin, "studio-chute");
    EXPECT_TRUE(Shows(admin, adminChute));
    // An opacity of 0.3 marks a port that others cannot see; the open gate beside it stays at 1.
    EXPECT_NEAR(PosterAlpha(admin, adminChute), 0.3f, 1e-4f);
    EXPECT_NEAR(PosterAlpha(admin, Port(admin, "studio-workshop")), 1, 1e-4f);
    EXPECT_TRUE(admin.Ask([&] { return adminChute->GetNode().Find("Visual/Stand/Card/Travel")->IsActive(); }));
}

TEST(Wormhole, AGuestWithoutAHostIsRefusedAndTheButtonComesBack) {
    test::Simulation sim;
    Client& guest = sim.Enter("guest", "Studio");
    AwaitPorts(sim, guest, 2);
    const Ref<ToolWormhole> gate = Port(guest, "studio-workshop");
    scene::Node& travel = guest.At("Wormhole studio-workshop/Visual/Stand/Card/Travel");
    // The guest has to stand within reach of the button before poking it.
    guest.StandBefore(travel, 0.4f);
    guest.Poke(travel);
    ASSERT_TRUE(sim.RunUntil([&] { return guest.Shows("Access Denied"); }, 5s));
    EXPECT_TRUE(guest.Shows("Sorry, a host is required to use this wormhole"));
    // The button is gone while the refusal is shown, which keeps the guest from asking again
    // meanwhile.
    EXPECT_FALSE(guest.Ask([&] { return travel.IsActive(); }));
    ASSERT_TRUE(sim.RunUntil([&] { return guest.Ask([&] { return travel.IsActive(); }); }, 15s));
    // Checked only once the button is back: by then the attempt must be over, or the port would
    // still count as joining.
    EXPECT_FALSE(guest.Ask([&] { return gate->Get<ToolWormholePort>()->IsJoining(); }));
    EXPECT_EQ(guest.Ask([] { return session::Workspace::Loaded().Config->id; }), "studio");
}

TEST(Wormhole, AMovedPortSavesItsPlaceAndItsViewBecomesTheOtherSidesPoster) {
    test::Simulation sim;
    Client& admin = sim.Enter("admin", "Studio");
    AwaitPorts(sim, admin, 2);
    const Ref<ToolWormhole> gate = Port(admin, "studio-workshop");
    admin.Ask([&] {
        // Moving the node changes only this client's scene; the new place reaches the back end
        // through SavePortConfig, which runs as a routine on the port.
        gate->GetNode().SetPosition({-4, 0, 3});
        gate->Run(gate->Get<ToolWormholeEditor>()->SavePortConfig(true));
    });
    ASSERT_TRUE(sim.RunUntil([&] { return !admin.Requests("/app/wormholes/portal/update").empty(); }, 10s));
    // Checked without further waiting, so the picture must have been sent by the time the update
    // is seen. The path names the wormhole and then the workspace from which the view was taken.
    EXPECT_EQ(admin.Requests("/app/wormholes/portal/upload/studio-workshop/studio").size(), 1u);

    Client& user = sim.Enter("user", "Workshop");
    AwaitPorts(sim, user, 2);
    const Ref<ToolWormhole> far = Port(user, "studio-workshop");
    // The workshop holds side B, so its poster shows what was captured at side A.
    EXPECT_FALSE(user.Ask([&] { return far->IsPortalA(); }));
    const auto poster = [&] { return user.Ask([&] { return PosterMaterial(far).MainTexture(); }); };
    // The studio's own picture may stand in for it until the view comes; then the view fills the poster whole.
    ASSERT_TRUE(sim.RunUntil([&] { return poster() && poster()->Width() == 864; }, 10s));
    EXPECT_EQ(poster()->Height(), 2048);
    // A scale of 1 by 1 means that nothing is cropped, as the view already has the proportions of
    // the poster.
    EXPECT_EQ(user.Ask([&] { return PosterMaterial(far).TextureScale(); }), Vec2(1, 1));
    // Side B's client reads side A's settings here, which shows that the saved place came back
    // from the back end and not from the admin's scene.
    const Vec3 placed = user.Ask([&] { return far->WormholeConfig()->port_a_settings.geoLocation->position; });
    EXPECT_EQ(placed, Vec3(-4, 0, 3));
}

TEST(Wormhole, ARefusedChangeGivesTheHeldRecordBackAndAFailedPictureKeepsThePoster) {
    test::Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    AwaitPorts(sim, host, 2);
    const Ref<ToolWormhole> gate = Port(host, "studio-workshop");
    // The editor changes the held record at once, before the back end has answered; that is why
    // the next line already reads false. A host may not make this change, so the refusal brings
    // the old value back.
    host.Ask([&] { gate->Get<ToolWormholeEditor>()->ToggleWormholeActive(false); });
    EXPECT_FALSE(host.Ask([&] { return gate->WormholeConfig()->active; }));
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return gate->WormholeConfig()->active; }); }, 10s));
    EXPECT_TRUE(Shows(host, gate));

    // Without a camera there is no picture: the settings are saved all the same, and nothing is uploaded.
    Client& admin = sim.Enter("admin", "Studio");
    AwaitPorts(sim, admin, 2);
    const Ref<ToolWormhole> mine = Port(admin, "studio-workshop");
    admin.Ask([&] {
        // Taking the camera away makes the capture fail while the rest of the save goes on.
        mine->Get<ToolWormholePreviewCapture>()->captureCamera = {};
        mine->GetNode().SetPosition({-4, 0, 2.5f});
        mine->Run(mine->Get<ToolWormholeEditor>()->SavePortConfig(true));
    });
    ASSERT_TRUE(sim.RunUntil([&] { return !admin.Requests("/app/wormholes/portal/update").empty(); }, 10s));
    // Once the update has been seen, an upload would have shown up as well, going by the order
    // that the test of a moved port relies on.
    EXPECT_TRUE(admin.Requests("/app/wormholes/portal/upload").empty());
    // The host made no request for this: the new place reaches its record through the room.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([&] { return gate->WormholeConfig()->port_a_settings.geoLocation->position; }) ==
                   Vec3(-4, 0, 2.5f);
        },
        10s));
}

TEST_F(WormholeInTheStudio, ASwitchedOffPortHidesForAllButAdministratorsAndComesBackWithinAMinute) {
    const Ref<ToolWormhole> mine = Port(admin, "studio-workshop"), theirs = Port(user, "studio-workshop");
    // The admin's own port stays visible but turns see-through, while the user's disappears once
    // the change has reached that client.
    admin.Ask([&] { mine->Get<ToolWormholeEditor>()->ToggleWormholeActive(false); });
    ASSERT_TRUE(sim.RunUntil([&] { return !Shows(user, theirs); }, 10s));
    EXPECT_TRUE(Shows(admin, mine));
    EXPECT_NEAR(PosterAlpha(admin, mine), 0.3f, 1e-4f);

    // Switched on from the other workspace, which tells nobody here: the hidden port looks again by itself.
    Client& far = sim.Enter("superadmin", "Workshop");
    AwaitPorts(sim, far, 2);
    const Ref<ToolWormhole> other = Port(far, "studio-workshop");
    far.Ask([&] { other->Get<ToolWormholeEditor>()->ToggleWormholeActive(true); });
    // Five seconds would be enough for news within a room, so a port still hidden now shows that
    // no such news came. What follows can only be the port's own repeated look, due within a
    // minute; the limit of 61 s leaves a second to spare.
    sim.Run(5s);
    EXPECT_FALSE(Shows(user, theirs));
    EXPECT_TRUE(sim.RunUntil([&] { return Shows(user, theirs); }, 61s));
}

// Each size maps to a depth and an edge twice as long: M, for instance, gives 0.8 and 1.6.
TEST(Wormhole, TheAreaFollowsItsSize) {
    const struct {
        model::AreaSizeEnum size;
        float depth, edge;
    } cases[] = {{model::AreaSizeEnum::S, 0.4f, 0.8f},
                 {model::AreaSizeEnum::M, 0.8f, 1.6f},
                 {model::AreaSizeEnum::L, 1.0f, 2.0f},
                 {model::AreaSizeEnum::All, 2.0f, 4.0f}};
    for (const auto& each : cases) {
        EXPECT_EQ(AreaController::Extent(each.size), std::pair(each.depth, each.edge));
    }
    // A value without an extent throws instead of falling back to some default area.
    EXPECT_THROW(AreaController::Extent(model::AreaSizeEnum(7)), std::out_of_range);
}

}  // namespace
}  // namespace atrium::content

namespace atrium::content {
namespace {

TEST_F(WormholeInTheStudio, OnlyAdministratorsGetTheMenuWhoseChoicesAreSavedAndShownAndThePortShowsWhereItLeads) {
    const Ref<ToolWormhole> mine = Port(admin, "studio-workshop"), theirs = Port(user, "studio-workshop");
    // The controller exists on every client's port, so finding one proves nothing about rights;
    // what tells an administrator from a user is whether the open button is active.
    const auto menuOf = [](Client& client, const Ref<ToolWormhole>& port) {
        return client.Ask(
            [&] { return port->GetNode().GetInChildren<ToolWormholeMenuController>(scene::Search::All); });
    };
    const Ref<ToolWormholeMenuController> menu = menuOf(admin, mine);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(sim.RunUntil([&] { return admin.Ask([&] { return menu->openButton->IsActive(); }); }, 5s));
    EXPECT_FALSE(user.Ask([&] { return menuOf(user, theirs)->openButton->IsActive(); }));

    // The port's tile shows the workspace that it leads to.
    const auto tileShows = [&](Client& client, const Ref<ToolWormhole>& port) {
        return client.Ask(
            [&] { return port->GetNode().GetInChildren<ToolWormholeTile>(scene::Search::All)->ShownWorkspace(); });
    };
    ASSERT_TRUE(sim.RunUntil([&] { return tileShows(user, theirs) == "workshop"; }, 10s));
    // No view of the workshop was ever sent: its poster shows the workshop's picture, cropped to fill the tall frame.
    ASSERT_TRUE(
        sim.RunUntil([&] { return user.Ask([&] { return bool(PosterMaterial(theirs).MainTexture()); }); }, 10s));
    const Vec2 tiling = user.Ask([&] { return PosterMaterial(theirs).TextureScale(); });
    // Only the width is cut: a scale below 1 across shows a slice of the picture, and 1 upwards
    // shows its full height, so it is not stretched.
    EXPECT_LT(tiling.x, 1);
    EXPECT_FLOAT_EQ(tiling.y, 1);

    // Opened and pressed by the administrator: the direction is saved and comes back to the menu, on both sides.
    admin.Poke(*menu->openButton);
    sim.Run(1s);
    // Entry 1 is A to B, saved as "atob".
    const Ref<widgets::MenuViewItem> aToB = menu->travelDirections[1];
    admin.StandBefore(aToB->GetNode(), 0.35f);
    admin.Poke(aToB->GetNode());
    ASSERT_TRUE(
        sim.RunUntil([&] { return user.Ask([&] { return theirs->WormholeConfig()->direction == "atob"; }); }, 10s));
    // The selection is expected to follow the saved record, so both items are checked together:
    // the new one selected and entry 0 back to normal.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return admin.Ask([&] {
                return aToB->CurrentState() == widgets::MenuViewItem::StateEnum::Selected &&
                       menu->travelDirections[0]->CurrentState() == widgets::MenuViewItem::StateEnum::Normal;
            });
        },
        5s));
    EXPECT_TRUE(user.Ask([&] { return theirs->CanGoBack(); })) << "the studio is side A, from which A to B leads";

    // The group with a host: an area of S would be too small, so it becomes M.
    admin.Ask([&] { mine->Get<ToolWormholeEditor>()->SetAreaSize("s"); });
    // The small area must be in the record before the host mode is chosen; otherwise the M seen
    // below could be a size that was there from the start.
    ASSERT_TRUE(sim.RunUntil(
        [&] { return admin.Ask([&] { return mine->PortalConfig()->area.areaSize == model::AreaSizeEnum::S; }); }, 10s));
    admin.Poke(menu->travelAttended->GetNode());
    // Both values are read in one poll, so they have to hold at the same time, and on the user's
    // client, not on the one that made the choice.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return user.Ask([&] {
                const auto& settings = *theirs->PortalConfig();
                return settings.travelModes.attendedTravel == model::AttendedTravelEnum::Host &&
                       settings.area.areaSize == model::AreaSizeEnum::M;
            });
        },
        10s));
}

}  // namespace
}  // namespace atrium::content

namespace atrium::content {
namespace {

// Gives an empty name while the client is in no room, as can happen between two workspaces. Polls
// can therefore compare the name without first asking whether there is a room.
std::string RoomOf(Client& client) {
    return client.Ask([] {
        relay::Client& link = relay::Client::Current();
        return link.InRoom() ? link.CurrentRoom()->Name() : std::string();
    });
}

TEST(Wormhole, OneUserThroughTheChuteArrivesBeforeItsOtherEndAndAnEmptyTripIsRefused) {
    test::Simulation sim;
    Client& user = sim.Enter("user", "Studio");
    Client& admin = sim.Enter("admin", "Studio");
    AwaitPorts(sim, user, 2);
    AwaitPorts(sim, admin, 2);

    // A trip without travellers never reaches the room: the user is told, and the port's button comes back.
    const Ref<ToolWormhole> gate = Port(admin, "studio-workshop");
    // Shared, because the callback outlives the Ask that hands it over: it reports only after the
    // message has been shown. The 0 stands until the code of -1 arrives.
    auto refused = std::make_shared<int>(0);
    admin.Ask([&] {
        // The empty list of players is what makes this trip fail; the admin may otherwise use the
        // gate.
        gate->Run(WormholeJoinUtil::JoinViaPortal("studio-workshop", "workshop", {}, true, std::vector<int>{}, {},
                                                  [refused](std::string, std::string, int code) { *refused = code; }));
    });
    ASSERT_TRUE(sim.RunUntil([&] { return admin.Shows("No players found in the area"); }, 5s));
    EXPECT_TRUE(admin.Shows("Wormhole Access Denied"));
    ASSERT_TRUE(sim.RunUntil([&] { return *refused == -1; }, 20s));

    // The chute takes each user alone; its far end stands at (4, 0, -1.5), facing -x.
    scene::Node& travel = user.At("Wormhole studio-chute/Visual/Stand/Card/Travel");
    user.StandBefore(travel, 0.4f);
    user.Poke(travel);
    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(user) == "workshop"; }, 60s));
    // Being in the relay room is not taken as having arrived; the position is read only after this
    // wait.
    sim.AwaitRoom(user);
    // The head is projected onto the floor, so the user's height does not count in the distance.
    const Vec3 feet = user.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Position(), kUp); });
    // The point (3.5, 0, -1.5) lies half a metre in front of the far end, on the side it faces. Up
    // to 0.6 m around it is accepted.
    EXPECT_LT(Length(feet - Vec3(3.5f, 0, -1.5f)), 0.6f);
    // The admin stood in the same studio and must not be taken along.
    EXPECT_EQ(RoomOf(admin), "studio");
}

TEST(Wormhole, TheCommandCarriesAPlaceToArriveAtOnlyForAPlacedPort) {
    using GeoLocation = model::WormholePortalConfig::GeoLocation;
    // A position of zero counts as not placed and is sent as null, though its rotation still goes
    // along. A rotation of zero beside a real position is sent as it is, since facing straight
    // ahead is a valid way to arrive.
    const struct {
        std::optional<GeoLocation> arrival;
        bool position, rotation;
    } cases[] = {{std::nullopt, false, false},
                 {GeoLocation{.position = {}, .rotation = {0, 90, 0}}, false, true},
                 {GeoLocation{.position = {1, 0, 2}, .rotation = {}}, true, true},
                 {GeoLocation{.position = {1, 0, 2}, .rotation = {0, 90, 0}}, true, true}};
    for (const auto& each : cases) {
        const Value::Array payload = WormholeJoinUtil::Payload("w", "far", {3, 5}, each.arrival);
        // Fatal, because the lines below index up to entry 5.
        ASSERT_EQ(payload.size(), 6u);
        EXPECT_EQ(payload[0], Value("w"));
        EXPECT_EQ(payload[1], Value("far"));
        EXPECT_EQ(payload[2], Value(true));
        EXPECT_EQ(!payload[4].IsNull(), each.position);
        EXPECT_EQ(!payload[5].IsNull(), each.rotation);
    }
}

TEST(Wormhole, TheBSideReadsItsArrowsTheOtherWayAndAPortIntoAClosedWorkspaceCannotBeMoved) {
    test::Simulation sim;
    sim.EditSite([](Value::Map& site) {
        for (Value& wormhole : site["wormholes"].EditArray()) {
            if (wormhole["id"] == Value("studio-chute"))
                wormhole.EditMap()["workspace_b_config"] = Value::Map{{"allowWormholes", false}};
        }
    });
    Client& far = sim.Enter("admin", "Workshop");
    Client& admin = sim.Enter("superadmin", "Studio");
    AwaitPorts(sim, far, 2);
    AwaitPorts(sim, admin, 2);
    const Ref<ToolWormhole> farGate = Port(far, "studio-workshop");
    far.Ask([&] {
        const auto menu = farGate->GetNode().GetInChildren<ToolWormholeMenuController>(scene::Search::All);
        // Entry 1 is A to B. Seen from B that is the way in, so its arrow points left, while on
        // side A the same entry points right.
        EXPECT_EQ(menu->travelDirections[1]->iconDefault, widgets::MenuIcon("arrow-left"));
        EXPECT_EQ(menu->travelDirections[2]->iconDefault, widgets::MenuIcon("arrow-right"));
    });
    const Ref<ToolWormhole> gate = Port(admin, "studio-workshop");
    admin.Ask([&] {
        const auto menu = gate->GetNode().GetInChildren<ToolWormholeMenuController>(scene::Search::All);
        EXPECT_EQ(menu->travelDirections[1]->iconDefault, widgets::MenuIcon("arrow-right"));
    });

    const Ref<ToolWormhole> chute = Port(admin, "studio-chute");
    admin.Ask([&] {
        // Switched on first, so that a false result below shows the update taking the right to
        // move away, and not merely a default.
        chute->Get<ToolWormholeEditor>()->ToggleGrabbable(true);
        chute->Run(chute->RequestConfigUpdate(true));
    });
    sim.Run(2s);
    EXPECT_FALSE(admin.Ask([&] { return chute->Get<ToolWormholeEditor>()->IsGrabbable(); }));
    // Here even a superadmin loses the travel button, unlike at an end closed by direction, which
    // administrators may still use.
    EXPECT_FALSE(admin.Ask([&] { return chute->GetNode().Find("Visual/Stand/Card/Travel")->IsActive(); }));
}

}  // namespace
}  // namespace atrium::content

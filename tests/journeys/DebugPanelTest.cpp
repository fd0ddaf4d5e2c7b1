/*
 * Drives the debug panel through simulated clients that share one room, and reads the outcome from
 * each client's own scene, log and settings. In the first test the host opens the panel and pokes
 * the buttons of its card, while the other clients show whether the effect reached them. In the
 * second a peer calls the panel's remote methods directly, first with the debug interface off and
 * then with it on. An action needs some simulated time to reach the others, so each one is
 * followed by a run or a bounded wait before anything is checked.
 */
#include <gtest/gtest.h>

#include "app/room_flow/debug/DebugPanel.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Time.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/Screen.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "world/room/Connection.h"
#include "world/room/ILocalVoice.h"
#include "world/tooling/ToolManager.h"

namespace atrium::test {
namespace {

using room_flow::DebugPanel;

bool Muted(Client& client) {
    return client.Ask([] { return FindPort<room::ILocalVoice>()->IsMuted(); });
}

void PlaceANote(Simulation& sim, Client& host) {
    tooling::ToolManager::SpawnViaMaster({.tool = drawing::ToolSticky::kTemplate, .position = {0, 1.2f, 0}});
    // Waits for the host's copy alone. Another client may get its copy later, so the first test
    // runs on for a second before it looks for the note at B.
    sim.RunUntil([&] { return bool(host.Find<drawing::ToolSticky>()); });
}

TEST(DebugPanel, HidesNotesForAllMutesTheOthersCountsThePlayersAndSendsEveryoneOut) {
    Simulation sim;
    // Set before anybody enters, because the panel does not stay in a workspace that lacks the
    // flag.
    sim.EditConfig("studio", {{"debugUi", true}});
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio"), &c = sim.Enter("guest", "Studio");
    PlaceANote(sim, a);
    sim.Run(1s);
    ASSERT_TRUE(b.Find<drawing::ToolSticky>());

    scene::Node& stand = a.At("DebugPanel Stand");
    a.StandBefore(stand, 0.7f);
    a.Poke(*stand.Find("Open"));
    a.Wait(0.3f);
    const Ref<DebugPanel> panel = a.Find<DebugPanel>();
    ASSERT_TRUE(panel && panel->IsVisible());
    scene::Node& card = *panel->GetNode().Find("Card");
    a.Poke(*card.Find("Notes"));
    sim.Run(0.5s);
    EXPECT_FALSE(b.Find<drawing::ToolSticky>()) << "B's notes are hidden";
    EXPECT_FALSE(a.Find<drawing::ToolSticky>());
    a.Poke(*card.Find("Notes"));
    sim.Run(0.5s);
    EXPECT_TRUE(b.Find<drawing::ToolSticky>()) << "and shown again";

    // The texts go out for everybody, on the panels as in the world, but for the debug panel's own.
    const auto texts = [](Client& client) {
        // Gives the enabled world texts, the enabled panel texts, the length of the panel text
        // list and the state of the players text. Null entries are left out of the first two
        // counts but not out of the length, so flat equals flats only when each entry exists and
        // is enabled.
        return client.Ask([] {
            const auto panel = scene::FindFirst<DebugPanel>();
            const auto on = [](const auto& list) {
                return int(std::ranges::count_if(list, [](const auto& text) { return text && text->IsEnabled(); }));
            };
            return std::tuple(on(panel->textMeshProObjects), on(panel->textMeshProUGuiObjects),
                              int(panel->textMeshProUGuiObjects.size()), panel->playersText->IsEnabled());
        });
    };
    a.Poke(*card.Find("Texts"));
    sim.Run(0.5s);
    for (Client* each : {&a, &b}) {
        const auto [world, flat, flats, own] = texts(*each);
        EXPECT_EQ(world, 0) << each->Profile();
        EXPECT_EQ(flat, 0) << each->Profile();
        // Without this, an empty list would pass the check for zero enabled texts.
        EXPECT_GT(flats, 0) << "the panels' texts are among them";
        if (each == &a) EXPECT_TRUE(own) << "the open debug panel's own stay";
    }
    a.Poke(*card.Find("Texts"));
    sim.Run(0.5s);
    const auto [world, flat, flats, own] = texts(b);
    EXPECT_EQ(flat, flats) << "and come back";

    a.Poke(*card.Find("Mute others"));
    sim.Run(0.5s);
    EXPECT_TRUE(Muted(b));
    EXPECT_TRUE(Muted(c));
    EXPECT_FALSE(Muted(a));

    c.Kill();
    // A killed client may be noticed late, hence the long limit. This wait ends on any other text,
    // so the exact one is checked after it.
    EXPECT_TRUE(sim.RunUntil([&] { return panel->playersText->text != "Players a/t: 3/3"; }, 60s));
    EXPECT_EQ(panel->playersText->text, "Players a/t: 2/3") << "C is away, and still counted";

    a.Poke(*card.Find("Disconnect all"));
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            return !b.Ask([] { return room::Connection::IsConnectedJoined(); }) &&
                   !a.Ask([] { return room::Connection::IsConnectedJoined(); });
        },
        30s));
}

TEST(DebugPanel, WithoutTheDebugInterfaceItIsGoneAndDeafAndWithItAPeersStepIsKeptInBounds) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    PlaceANote(sim, a);
    EXPECT_FALSE(a.Find<DebugPanel>()) << "The panel leaves a workspace without it";
    const auto call = [&](const char* name, auto... arguments) {
        b.Ask([&] {
            // Searches inactive nodes too, since the plain search finds no panel while the debug
            // interface is off.
            const Ref<DebugPanel> panel = scene::FindFirst<DebugPanel>(scene::Search::All);
            relay::View::Of(*panel)->Call(relay::Target::All, name, arguments...);
            return true;
        });
        sim.Run(0.5s);
    };
    call("_rpc_ClearStickies");
    EXPECT_TRUE(a.Find<drawing::ToolSticky>()) << "A peer's call does nothing";
    EXPECT_TRUE(a.log.Has("The debug panel ignores _rpc_ClearStickies"));

    // The session is looked up through the current client, so each client has to be made current
    // before its own flag is set.
    a.Use();
    session::SessionManager::Current().SessionConfig->DebugUi = true;
    b.Use();
    session::SessionManager::Current().SessionConfig->DebugUi = true;
    // Pairs of the step asked for and the step kept: 0 is raised to 0.001, 1e9 is cut to 0.1, and
    // 0.01 lies between and passes unchanged.
    for (const auto& [asked, kept] : {std::pair(0.f, 0.001f), std::pair(1e9f, 0.1f), std::pair(0.01f, 0.01f)}) {
        call("_rpc_SetTimestep", asked);
        EXPECT_FLOAT_EQ(a.Ask([] { return Time::FixedDelta(); }), kept) << asked;
    }
    // B sends a scale of 0 and A ends at 0.1, so this value has a lower bound as well.
    call("_rpc_ToggleSubsample", 0.f);
    EXPECT_FLOAT_EQ(a.Ask([] { return graphics::RenderQuality::Current().renderScale; }), 0.1f);
}

}  // namespace
}  // namespace atrium::test

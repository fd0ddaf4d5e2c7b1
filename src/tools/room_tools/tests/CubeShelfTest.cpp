/*
 * Drives a shelf of labelled cubes from the tool slot where it is picked to its paging, saving and
 * clearing, and compares title and cube count between clients. The count tells which template is
 * loaded: 6 cubes for the first, 11 for the next, 10 for the weekly one. The first test is a
 * single sequence in which a cube is carried off, the session saved and the room left and joined
 * again. The second sends the shelf orders from a client that is not the master, a broken saved
 * layout and a request that times out.
 */
#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/room_tools/cubes/ToolBloxSpawner.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {
namespace {

using room_tools::BloxItem;
using room_tools::Tool_BloxSpawner;
using scene::Node;

Ref<Tool_BloxSpawner> ShelfOf(Client& client) {
    return client.Find<Tool_BloxSpawner>();
}

std::string TitleOn(Client& client) {
    return client.Ask([&] {
        const Ref<Tool_BloxSpawner> shelf = ShelfOf(client);
        // "(none)" keeps a missing shelf apart from an empty title. A cleared shelf has an empty
        // title, so without this the check after the clearing would also pass with no shelf at
        // all.
        return shelf && shelf->shelfLabel ? shelf->shelfLabel->text : std::string("(none)");
    });
}

size_t CubesOn(Client& client) {
    // Counts the cubes in the client's whole scene, so one carried off the shelf still counts.
    return client.FindAll<BloxItem>().size();
}

/// Picks the shelf in the studio's left slot, as a user does.
void PlaceShelf(Client& user) {
    // The name is looked up at the moment of the poke, and the wait gives the panel time to react,
    // because "Blox" is searched for after the add button has been pressed.
    const auto poke = [&](Node& root, const char* name) {
        user.StandBefore(*root.FindDeep(name));
        user.Poke(*root.FindDeep(name));
        user.Wait(0.8f);
    };
    Node& slot = user.Ask([] { return tooling::ToolManager::GetToolSelectorById("Left"); })->GetNode();
    poke(slot, "btn_AddNewTool");
    poke(slot, "Blox");
}

TEST(CubeShelf, StandsInColumnsPagesForAllKeepsACarriedCubeAndClears) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    PlaceShelf(user);
    ASSERT_TRUE(sim.RunUntil([&] { return CubesOn(host) == 6 && CubesOn(user) == 6; }, 6s));
    sim.Run(1s);
    host.Use();
    const Ref<Tool_BloxSpawner> shelf = ShelfOf(host);
    EXPECT_EQ(TitleOn(host), "Retrospective");
    EXPECT_EQ(TitleOn(user), "Retrospective");
    // Two groups of three: the second starts a new column, 0.3 m further out. The step is the cube's own size.
    EXPECT_NEAR(shelf->ItemSize().x, 0.1f, 1e-4f);
    const std::vector<Vec3>& places = shelf->DefaultGridPositions();
    ASSERT_EQ(places.size(), 6u);
    // Cubes in a column are 0.15 apart, their 0.1 size plus a gap of 0.05. The second column is
    // one such step plus 0.3 away, 0.45 in all, so place 4 is at (0.45, -0.15).
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(places[i].x, 0, 1e-4f);
        EXPECT_NEAR(places[i].y, -0.15f * float(i), 1e-4f);
        EXPECT_NEAR(places[3 + i].x, 0.45f, 1e-4f);
        EXPECT_NEAR(places[3 + i].y, -0.15f * float(i), 1e-4f);
    }
    // Everybody's copies stand where the master put them, labelled.
    user.Use();
    for (const Ref<BloxItem>& cube : user.FindAll<BloxItem>()) {
        // Measured in the shelf origin's own space, so the two column positions hold wherever the
        // shelf stands in the room.
        const Vec3 local = shelf->shelfOrigin->PointToLocal(cube->GetNode().Position());
        EXPECT_TRUE(std::abs(local.x) < 1e-3f || std::abs(local.x - 0.45f) < 1e-3f) << local.x;
        EXPECT_FALSE(cube->bloxItemData.TitleDE.empty());
    }

    // The other pages on: all see the next template.
    user.Use();
    scene::Node& next = ShelfOf(user)->buttonBrowseUser->GetNode();
    user.StandBefore(next, 0.45f);
    user.Poke(next);
    ASSERT_TRUE(sim.RunUntil([&] { return CubesOn(host) == 11 && CubesOn(user) == 11; }, 6s));
    EXPECT_TRUE(
        sim.RunUntil([&] { return TitleOn(host) == "Project kick-off" && TitleOn(user) == "Project kick-off"; }, 2s));
    sim.Run(1s);

    // A cube taken off the shelf is there again after a save and a new session.
    host.Use();
    Ref<BloxItem> taken;
    for (const Ref<BloxItem>& cube : host.FindAll<BloxItem>()) {
        if (cube->bloxItemData.TitleDE == "Budget") taken = cube;
    }
    ASSERT_TRUE(taken);
    // Off the grid on purpose: x = 0.2 lies between the columns and y = 0.3 above the top row, so
    // a restore that laid the cubes out afresh would not put it here.
    const Vec3 away = shelf->shelfOrigin->PointToWorld({0.2f, 0.3f, -0.6f});
    ASSERT_TRUE(host.Carry(taken->GetNode(), away));
    sim.Run(1s);
    host.Use();
    // The place where the cube came to rest, which may differ a little from the target, is what
    // the save has to bring back.
    const Vec3 left = taken->GetNode().Position();
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    // Both must leave, or the next client would join the running session and get its state from a
    // peer instead of the save.
    for (Client* leaver : {&host, &user}) leaver->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(1s);
    Client& again = JoinStudio(sim, "owner");
    // Eleven again: the carried cube is neither lost nor doubled.
    ASSERT_TRUE(sim.RunUntil([&] { return CubesOn(again) == 11; }, 8s));
    sim.Run(1s);
    EXPECT_EQ(TitleOn(again), "Project kick-off");
    again.Use();
    bool found = false;
    for (const Ref<BloxItem>& cube : again.FindAll<BloxItem>()) {
        if (cube->bloxItemData.TitleDE != "Budget") continue;
        found = true;
        EXPECT_LT(Distance(cube->GetNode().Position(), left), 0.01f);
    }
    EXPECT_TRUE(found);

    // Clear empties it for everybody.
    Client& other = JoinStudio(sim, "admin");
    EXPECT_TRUE(sim.RunUntil([&] { return CubesOn(other) == 11; }, 5s));
    other.Use();
    scene::Node& clear = ShelfOf(other)->buttonBrowseClear->GetNode();
    other.StandBefore(clear, 0.45f);
    other.Poke(clear);
    EXPECT_TRUE(sim.RunUntil([&] { return CubesOn(again) == 0 && CubesOn(other) == 0; }, 4s));
    EXPECT_EQ(TitleOn(other), "");
}

TEST(CubeShelf, TakesOrdersOnlyFromTheMasterAndReadsABrokenLayoutAsNone) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    PlaceShelf(user);
    ASSERT_TRUE(sim.RunUntil([&] { return CubesOn(user) == 6; }, 6s));
    sim.Run(1s);
    // A client that is not the master cannot clear or load for another.
    Client& other = JoinStudio(sim, "owner");
    ASSERT_TRUE(sim.RunUntil([&] { return TitleOn(other) == "Retrospective"; }, 5s));
    // The calls below are addressed to this one actor and do not pass through the master, so the
    // receiver itself has to notice that the sender is not the master.
    const int actor = other.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    user.Use();
    ShelfOf(user)->GetView()->Call(relay::Actor{actor}, "_clearBlox");
    ShelfOf(user)->GetView()->Call(relay::Actor{actor}, "_loadBloxConfig", 2, std::string());
    sim.Run(2s);
    EXPECT_EQ(TitleOn(other), "Retrospective");
    EXPECT_EQ(other.Ask([&] { return ShelfOf(other)->CurrentIndex(); }), 0);
    // Unchanged title and index would also result from a call that never arrived. The log shows
    // that the clearing was received and refused.
    EXPECT_TRUE(other.log.Has("Ignored a cube shelf's clearing"));

    // A saved layout that is not JSON loads the template by its id and lays it out afresh.
    host.Use();
    // Entry 0 is the template's id, found although written in capitals, and entry 6 is the layout,
    // here broken JSON. Other entries are cut off, of another type or null, and must not stop the
    // loading.
    ShelfOf(host)->SetConfig({"WEEKLY", "", "", "", "", "[1, 2", "{", 7, Value(), "[]"});
    ASSERT_TRUE(sim.RunUntil([&] { return CubesOn(host) == 10; }, 6s));
    EXPECT_TRUE(sim.RunUntil([&] { return TitleOn(user) == "Weekly"; }, 3s));
    sim.Run(1s);
    host.Use();
    EXPECT_FALSE(ShelfOf(host)->IsLoading());
    const Value saved = ShelfOf(host)->GetConfig();
    ASSERT_EQ(saved.AsArray().size(), 10u);
    EXPECT_EQ(saved.AsArray()[0].AsText(), "weekly");
    // The layout saved now has one entry for each of the 10 cubes, so the broken text has been
    // replaced.
    EXPECT_EQ(ParseJson(saved.AsArray()[6].AsText()).AsArray().size(), 10u);

    // A request for the shelves that gets no answer leaves the buttons working.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // Returning nullopt lets other requests through as usual, so just the fetching of the
        // shelves times out.
        if (!request.url.ends_with("/app/blox/groups")) return std::nullopt;
        return net::Response{.failure = net::Failure::TimedOut};
    };
    ShelfOf(host)->GetView()->Call(relay::Target::Master, "_loadBloxConfig", 0, std::string());
    // The log is waited for first, because IsLoading is also false before the call arrives and
    // would prove nothing that early.
    EXPECT_TRUE(sim.RunUntil([&] { return host.log.Has("The cube shelves could not be fetched"); }, 4s));
    host.Use();
    EXPECT_FALSE(ShelfOf(host)->IsLoading());
}

}  // namespace
}  // namespace atrium::test

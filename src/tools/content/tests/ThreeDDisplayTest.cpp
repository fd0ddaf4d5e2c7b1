/*
 * Tests a display that shows groups of models and scenes to everybody in a room. Show picks
 * content by uid on one client, and the checks poll the displays of all clients until they agree,
 * since loading and relaying take simulated time. They cover sharing, late joining, removal, a
 * scene that fails to load, and restoring from a saved session. The spawn area indicator stands
 * for the empty state throughout: visible while nothing is shown and hidden once a group is up.
 */
#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/MessageFactory.h"
#include "platform/graphics/Lighting.h"
#include "platform/scene/Scene.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using content::ThreeDDisplay;

// Titles are compared exactly and the first match wins. An unknown title gives an empty string, so
// callers assert the result before they use it.
std::string GroupUid(Client& client, const std::string& title) {
    return client.Ask([&] {
        for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType("scenes"))
            if (group->title == title) return group->uid;
        return std::string();
    });
}

// No test spawns the display; it turns up by itself after joining, hence the wait. A timeout is
// recorded as a failure but does not stop the test, so callers still have to assert the Ref.
Ref<ThreeDDisplay> AwaitDisplay(Simulation& sim, Client& client) {
    EXPECT_TRUE(sim.RunUntil([&] { return bool(client.Find<ThreeDDisplay>()); }, 10s));
    return client.Find<ThreeDDisplay>();
}

// Only the uid is filled in, so the display has to find everything else about the content from
// that. It may name a group or, as in the broken scene test, a single item.
void Show(Client& client, const Ref<ThreeDDisplay>& display, const std::string& uid) {
    client.Ask([&] {
        model::MediaNode node;
        node.Uid = uid;
        display->ShowMediaNode(node);
    });
}

bool IndicatorShown(Client& client, const Ref<ThreeDDisplay>& display) {
    return client.Ask([&] { return display->spawnAreaIndicator->IsActiveSelf(); });
}

// Fits groups made of exactly one model and one scene, because it expects one spawned object and
// one loaded scene. Everything is read in a single Ask, so a half-finished change does not pass.
bool ShowsGroup(Client& client, const Ref<ThreeDDisplay>& display, const std::string& uid) {
    return client.Ask([&] {
        return display->Shown() == uid && display->SpawnedObjects().size() == 1 &&
               display->LoadedScenes().size() == 1 && !display->spawnAreaIndicator->IsActiveSelf();
    });
}

TEST(ThreeDDisplay, AGroupShownForAllReachesANewcomerAndGoesForAllWhenRemoved) {
    Simulation sim;
    Client &host = JoinStudioWithCatalogue(sim, "host"), &user = JoinStudioWithCatalogue(sim, "user");
    const Ref<ThreeDDisplay> mine = AwaitDisplay(sim, host), theirs = AwaitDisplay(sim, user);
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(IndicatorShown(user, theirs));
    // Its stage stands above the line of the studio's carpet, which would show through a floor at its height.
    const Ref<scene::Node> line = host.FindNode("Carpet Line");
    ASSERT_TRUE(line);
    EXPECT_GT(host.Ask([&] { return mine->GetNode().Find("Stage/Floor")->Position().y - line->Position().y; }), 0.002f);
    // The master hangs the scenes list on the display.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([&] {
                const Ref<content::CoverFlowList> list = mine->GetNode().GetInChildren<content::CoverFlowList>();
                return list && list->Config().displayId == mine->GetId() && !list->Config().groups.empty();
            });
        },
        10s));

    // A group of a sculpture and a garden scene: the sculpture is placed on the stage, the garden moved to it.
    const std::string showpieces = GroupUid(host, "Showpieces");
    ASSERT_FALSE(showpieces.empty());
    // The user makes the choice and both clients are checked, so showing something is not limited
    // to the host.
    Show(user, theirs, showpieces);
    ASSERT_TRUE(
        sim.RunUntil([&] { return ShowsGroup(host, mine, showpieces) && ShowsGroup(user, theirs, showpieces); }, 20s));
    const Vec3 stage = host.Ask([&] { return mine->GetNode().Position(); });
    host.Ask([&] {
        const Ref<scene::Scene> garden = mine->LoadedScenes().begin()->second;
        const Ref<scene::Node> root = garden->Roots().front();
        EXPECT_LT(Distance(root->Position(), stage), 1e-3f) << "shifted by the display's place";
        // A loaded scene brings its own lights, inactive nodes' included in the intent of the
        // search; every one found must be off so that it does not light the studio.
        for (const auto& light : root->GetAllInChildren<graphics::Light>(scene::Search::All))
            EXPECT_FALSE(light->IsEnabled());
    });
    // The second entry holds the uid of what is shown and is what a save keeps. After the removal
    // below it is null again.
    EXPECT_EQ(host.Ask([&] { return mine->GetConfig(); }), Value(Value::Array{Value(), showpieces}));

    // A newcomer asks the master a second after its display starts.
    Client& late = JoinStudioWithCatalogue(sim, "owner");
    const Ref<ThreeDDisplay> newcomers = AwaitDisplay(sim, late);
    ASSERT_TRUE(newcomers);
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsGroup(late, newcomers, showpieces); }, 10s));

    // Removing it brings the empty area back for everybody.
    host.Ask([&] { mine->Remove(model::MediaNode{}); });
    for (auto [client, display] : {std::pair(&host, mine), std::pair(&user, theirs), std::pair(&late, newcomers)}) {
        ASSERT_TRUE(sim.RunUntil([&] { return IndicatorShown(*client, display); }, 10s));
        EXPECT_TRUE(client->Ask([&] { return display->Shown().empty() && display->LoadedScenes().empty(); }));
    }
    EXPECT_EQ(host.Ask([&] { return mine->GetConfig(); }), Value(Value::Array{Value(), Value()}));
}

TEST(ThreeDDisplay, ABrokenSceneSaysSoForHalfAMinuteAndIsTriedAgainWhenChosenAgain) {
    Simulation sim;
    Client& host = JoinStudioWithCatalogue(sim, "host");
    const Ref<ThreeDDisplay> display = AwaitDisplay(sim, host);
    ASSERT_TRUE(display);
    // This is the uid of the first item inside the group, not of the group itself, so a single
    // scene is loaded on its own.
    const std::string broken = host.Ask([] {
        const auto group = assets::ModelAssetDatabase::Current().GetGroupsByType("scenes");
        for (const auto& each : group)
            if (each->title == "Faulty") return each->items.front().uid;
        return std::string();
    });
    ASSERT_FALSE(broken.empty());
    std::vector<std::string> reported;
    host.Ask([&] { display->OnMediaLoaded.Add([&](const std::string& uid) { reported.push_back(uid); }); });
    Show(host, display, broken);
    ASSERT_TRUE(sim.RunUntil([&] { return host.Shows("Failed to load scene"); }, 20s));
    // Loading must have ended as well, not just failed to show anything, so that the display can
    // accept the same choice again further down.
    EXPECT_TRUE(host.Ask([&] { return display->Shown().empty() && !display->IsLoading(); }));
    EXPECT_TRUE(IndicatorShown(host, display));
    EXPECT_EQ(host.Ask([&] { return display->GetConfig(); }), Value(Value::Array{Value(), Value()}))
        << "A scene that failed is not saved as shown";
    // Compares the message itself rather than its text, so another message with the same wording
    // would not count as this one.
    const auto onScreen = [&] {
        return host.Ask([&] { return session::MessageQueue::Current().Shown() == display->Message(); });
    };
    // The two runs bracket the half minute: still visible after 25 seconds, gone after 31.
    sim.Run(25s);
    EXPECT_TRUE(onScreen());
    sim.Run(6s);
    EXPECT_FALSE(onScreen());

    // Chosen again, the asset is already in error: the display says so at once and still shows nothing.
    reported.clear();
    Show(host, display, broken);
    ASSERT_TRUE(sim.RunUntil([&] { return !reported.empty(); }, 10s));
    EXPECT_EQ(reported, std::vector<std::string>{""});
    EXPECT_TRUE(sim.RunUntil(onScreen, 2s));
    // The wording differs from the first failure's "Failed to load scene", which shows that the
    // second attempt ended on the path for an asset already in error.
    EXPECT_EQ(host.Ask([&] { return display->Message()->message; }), "Can't load asset");
}

TEST(ThreeDDisplay, ComesBackWithWhatItShowedAndOneListOfScenes) {
    Simulation sim;
    Client& host = JoinStudioWithCatalogue(sim, "host");
    const Ref<ThreeDDisplay> display = AwaitDisplay(sim, host);
    ASSERT_TRUE(display);
    const std::string showpieces = GroupUid(host, "Showpieces");
    Show(host, display, showpieces);
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsGroup(host, display, showpieces); }, 20s));
    // Lists are matched by display id, so a list that belongs to something else in the room is not
    // counted.
    const auto listsOf = [](Client& client, const Ref<ThreeDDisplay>& shown) {
        return client.Ask([&] {
            return std::ranges::count_if(scene::FindAll<content::CoverFlowList>(),
                                         [&](const auto& list) { return list->Config().displayId == shown->GetId(); });
        });
    };
    // The list has to exist before the session is saved, otherwise there would be no kept list to
    // compare with after the return.
    ASSERT_TRUE(sim.RunUntil([&] { return listsOf(host, display) == 1; }, 10s));

    host.Use();
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.3s);
    host.Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(0.5s);
    Client& back = JoinStudioWithCatalogue(sim, "host");
    const Ref<ThreeDDisplay> again = AwaitDisplay(sim, back);
    ASSERT_TRUE(again);
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsGroup(back, again, showpieces); }, 20s));
    // The long run leaves time for a second list to be created alongside the restored one;
    // checking at once could miss a late duplicate.
    sim.Run(35s);
    EXPECT_EQ(listsOf(back, again), 1) << "the kept list, and no second one";
}

}  // namespace
}  // namespace atrium::test

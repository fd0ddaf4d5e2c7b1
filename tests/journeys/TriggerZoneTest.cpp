// The studio's trigger zone before the front slot: one who stands on it for a second brings the screen into the slot
// and its clip plays for everybody; when the last one leaves, the screen leaves the zone's context for all. A zone that
// waits for two fires only when the second comes.

#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "tests/harness/Simulation.h"
#include "tools/content/triggers/Commands.h"
#include "tools/display/facade/DisplayFacade.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::TriggerContext;

// Each test starts from the same state: two clients in one studio, both parked at {3, 0, -2}, off
// the mat, with a second run so that the move has taken effect.
class TriggerZone : public testing::Test {
protected:
    TriggerZone() {
        a = &sim.Enter("host", "Studio");
        b = &sim.Enter("user", "Studio");
        for (Client* client : {a, b}) client->StandAt({3, 0, -2});
        sim.Run(1s);
    }
    // Null when the slot is missing as well as when it is empty, so a test that reads null as a
    // free slot checks first that the slot exists.
    static Ref<DisplayFacade> Screen(const Client& client) {
        return client.Ask([] {
            Ref<tooling::ToolSelector> slot = tooling::ToolManager::GetToolSelectorById("Front");
            return slot && slot->ToolInstance ? slot->ToolInstance->GetInChildren<DisplayFacade>(scene::Search::All)
                                              : Ref<DisplayFacade>();
        });
    }
    // An empty string stands for no screen or no media, so a poll against kClip simply stays false
    // until the clip is there.
    static std::string Shows(const Client& client) {
        return client.Ask([&] {
            Ref<DisplayFacade> screen = Screen(client);
            auto media = screen ? screen->CurrentMedia() : nullptr;
            return media ? media->FilePath : std::string();
        });
    }
    // A missing screen counts as Outside, so this value alone does not tell whether the screen is
    // still in the slot.
    static TriggerContext Context(const Client& client) {
        return client.Ask([&] {
            Ref<DisplayFacade> screen = Screen(client);
            return screen ? screen->CurrentDisplayTriggerContext() : TriggerContext::Outside;
        });
    }
    static Ref<content::TriggerZone> Zone(const Client& client) {
        return client.At("Trigger Zone/Volume").Get<content::TriggerZone>();
    }
    static constexpr Vec3 kOnTheMat{0, 0, 3.4f};
    static constexpr const char* kClip = "Workspaces/studio/videos/Zones/Synchronised.mp4";

    Simulation sim;
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(TriggerZone, OneWhoStandsOnItPlaysTheClipForAllUntilTheLastHasLeft) {
    ASSERT_TRUE(Zone(*a) && Zone(*b));
    ASSERT_TRUE(a->Ask([] { return tooling::ToolManager::GetToolSelectorById("Front"); }));
    EXPECT_FALSE(Screen(*a)) << "an empty zone leaves the slot free";

    a->StandAt(kOnTheMat);
    // The limit covers the second of standing, bringing the screen in and loading the clip, on
    // both clients.
    ASSERT_TRUE(sim.RunUntil([&] { return Shows(*a) == kClip && Shows(*b) == kClip; }, 25s));
    // Asked of B, who has not stood on the mat yet: the context is shared, not kept for the one
    // who triggered it.
    EXPECT_EQ(Context(*b), TriggerContext::InsideSync);
    EXPECT_EQ(a->Ask([&] { return Zone(*a)->playerActiveCount; }), 1);
    EXPECT_EQ(b->Ask([&] { return Zone(*b)->playerActiveCount; }), 1) << "B hears the count";

    b->StandAt(kOnTheMat + Vec3(0.3f, 0, 0));
    // B is on the mat before A steps off, so the count goes 1, 2, 1 without touching 0, and the
    // context must hold.
    sim.Run(2s);
    a->StandAt({3, 0, -2});
    sim.Run(3s);
    EXPECT_EQ(Context(*a), TriggerContext::InsideSync) << "B is still there";
    b->StandAt({3, 0, -2});
    ASSERT_TRUE(sim.RunUntil(
        [&] { return Context(*a) == TriggerContext::Outside && Context(*b) == TriggerContext::Outside; }, 10s));
}

TEST_F(TriggerZone, AZoneForTwoWaitsForTheSecond) {
    // Each client has its own instance of the zone, so both get the same thresholds.
    for (Client* client : {a, b})
        client->Ask([&] {
            Zone(*client)->playerEnterCount = 2;
            Zone(*client)->playerQuestComplete = 2;
            return 0;
        });
    b->StandAt(kOnTheMat);
    // Four seconds is well past the one second that fires a zone for one, so a free slot here is
    // due to the threshold.
    sim.Run(4s);
    EXPECT_FALSE(Screen(*a)) << "one is not enough";
    EXPECT_EQ(a->Ask([&] { return Zone(*a)->playerActiveCount; }), 1);

    a->StandAt(kOnTheMat + Vec3(0.3f, 0, 0));
    ASSERT_TRUE(sim.RunUntil([&] { return Shows(*a) == kClip && Shows(*b) == kClip; }, 25s));
}

TEST_F(TriggerZone, ANewcomerLearnsTheCountAndOneWhoLeavesTheRoomLeavesTheZone) {
    b->StandAt(kOnTheMat);
    // The guest enters after the count has already become 1, so it cannot have heard that change
    // and has to be told the current value.
    ASSERT_TRUE(sim.RunUntil([&] { return Shows(*a) == kClip; }, 25s));
    Client& c = sim.Enter("guest", "Studio");
    c.StandAt({3, 0, -2});
    sim.Run(1s);
    EXPECT_EQ(c.Ask([&] { return Zone(c)->playerActiveCount; }), 1) << "the master tells a newcomer";

    // B goes while still standing on the mat, without stepping off, so the count can fall only
    // because B is gone from the room.
    b->Kill();
    ASSERT_TRUE(sim.RunUntil([&] { return Context(*a) == TriggerContext::Outside; }, 20s));
    EXPECT_EQ(a->Ask([&] { return Zone(*a)->playerActiveCount; }), 0);
    EXPECT_TRUE(sim.RunUntil([&] { return c.Ask([&] { return Zone(c)->playerActiveCount; }) == 0; }, 3s))
        << "the master's count reaches the others";
}

}  // namespace
}  // namespace atrium::test

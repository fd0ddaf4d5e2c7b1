/*
 * Checks axis locks at two levels: the local table of which tool blocks which face, and the
 * messages that carry locks between players. The first test drives the table directly. The second
 * joins three guests to one room, has them send through their own copies of one box, and compares
 * what each guest's events recorded. Messages need running time to arrive, so the expectations
 * come after a run.
 */
#include "world/objects/Register.h"
#include "world/objects/snapping/DynamicAxesLock.h"
#include "world/objects/snapping/DynamicSnapSyncPhoton.h"
#include "world/room/tests/Party.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::objects {
namespace {

using namespace std::chrono_literals;
using model::AxisEnum;

TEST(AxisLocks, AFaceStaysLockedUntilEveryObjectOnItHasLeft) {
    DynamicAxesLock locks;
    locks.LockAxis(7, AxisEnum::Up);
    locks.LockAxis(8, AxisEnum::Up);
    locks.LockAxis(9, AxisEnum::Left);
    locks.LockAxis(9, AxisEnum::Right);
    // A tool holds one axis at a time, so the lock of 9 on Right has replaced its lock on Left.
    EXPECT_FALSE(locks.IsAxisLocked(AxisEnum::Left));
    locks.UnlockAxis(7);
    // An id that holds no lock changes nothing. Up was locked by 7 and 8, so it stays locked for 8
    // after 7 has left.
    locks.UnlockAxis(42);
    EXPECT_TRUE(locks.IsAxisLocked(AxisEnum::Up) && locks.IsToolBlockingAxis(8) && !locks.IsToolBlockingAxis(7));
    locks.UnlockAxis(8);
    EXPECT_FALSE(locks.IsAxisLocked(AxisEnum::Up));
    locks.UnlockAxis(9);
    EXPECT_FALSE(locks.IsAnyAxisLocked());
}

class AxisLockSync : public atrium::test::Party {
protected:
    void Furnish() override {
        Register();
        scene::RegisterTemplate("LockBox", [](scene::Node& node) {
            room::AddTransformView(node);
            node.Add<room::ToolInstance>();
            node.Add<DynamicSnapSyncPhoton>();
        });
    }

    /// What each guest received, as (tool id, axis) and -1 with the id for an unlock.
    std::map<Guest*, std::vector<std::pair<int, int>>> heard;
    void Listen(Guest& guest, int box) {
        DynamicSnapSyncPhoton& sync = guest.At<DynamicSnapSyncPhoton>(box);
        // The guest's address is copied into the handler, which is called long after this function
        // has returned.
        sync.OnDynamicAxisBlockReceived.Add(
            [&, g = &guest](int id, AxisEnum axis) { heard[g].push_back({id, int(axis)}); });
        sync.OnDynamicAxisUnlockReceived.Add([&, g = &guest](int id) { heard[g].push_back({id, -1}); });
    }

    Guest& a = Join();
    Guest& b = Join();
    Guest& c = Join();
};

TEST_F(AxisLockSync, LocksComeFromTheBoxsOwnerOrTheOneThatStandsOnItAndNamedAxesOnly) {
    const int box = Spawn(a, "LockBox");
    const int note = Spawn(b, "LockBox", {0, 1, 0});
    const int noteTool = b.At<room::ToolInstance>(note).toolInstanceId;
    ASSERT_NE(noteTool, 0);
    for (Guest* guest : {&a, &b, &c}) Listen(*guest, box);

    // With -1 as the receiver the lock goes to the other players. The sender is b, so b records
    // nothing itself.
    b.At<DynamicSnapSyncPhoton>(box).Send_LockAxis(noteTool, AxisEnum::Up, -1);
    // A bystander cannot lock or free the note's face, and no axis beyond the six and none goes through.
    c.At<DynamicSnapSyncPhoton>(box).Send_UnlockAxis(noteTool);
    c.At<DynamicSnapSyncPhoton>(box).Send_LockAxis(noteTool, AxisEnum(9), -1);
    Run(0.3s);
    EXPECT_EQ(heard[&a], (std::vector<std::pair<int, int>>{{noteTool, int(AxisEnum::Up)}}));
    EXPECT_EQ(heard[&c], heard[&a]);
    EXPECT_TRUE(heard[&b].empty());

    // The owner brings one player up to date, and the note frees its face for all.
    const int newcomer = c.Use().Me().ActorNumber();
    // Addressed to one actor number, this lock reaches c a second time and leaves a and b without
    // an entry.
    a.At<DynamicSnapSyncPhoton>(box).Send_LockAxis(noteTool, AxisEnum::Up, newcomer);
    b.At<DynamicSnapSyncPhoton>(box).Send_UnlockAxis(noteTool);
    Run(0.3s);
    EXPECT_EQ(heard[&a].back(), std::make_pair(noteTool, -1));
    EXPECT_EQ(heard[&c], (std::vector<std::pair<int, int>>{
                             {noteTool, int(AxisEnum::Up)}, {noteTool, int(AxisEnum::Up)}, {noteTool, -1}}));
    // The list of b is still empty: the lock from a was meant for c alone, and its own unlock is
    // not echoed back.
    EXPECT_EQ(heard[&b], (std::vector<std::pair<int, int>>{}));
}

}  // namespace
}  // namespace atrium::objects

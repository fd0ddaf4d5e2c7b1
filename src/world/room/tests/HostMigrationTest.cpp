/*
 * Checks how a secondary master is chosen and how it takes over, first on `Elect` alone and then
 * with several apps in one room. The chosen actor number is read from the room property `SMCL`, a
 * single byte in which 0 stands for nobody.
 */
#include "platform/scene/Scenes.h"
#include "world/room/migration/PhotonHostMigration.h"
#include "world/room/tests/Party.h"

namespace atrium::room {
namespace {

using namespace std::chrono_literals;

class HostMigration : public test::Party {
protected:
    void Furnish() override { scene::Node::Create("Migration").Add<PhotonHostMigration>(); }
    static int Secondary(Guest& guest) { return guest.Use().CurrentRoom()->Property("SMCL").AsByte(); }
};

TEST(Election, PassesOverNumbersTheRoomCannotKeep) {
    using Data = PhotonHostMigration::PlayerData;
    const PhotonHostMigration::PlayerTable ranked{{300, Data{.isPc = true}},
                                                  {256, Data{.isPc = true}},
                                                  {7, Data{.isBlocked = true}},
                                                  {5, Data{.isActive = false}},
                                                  {4, Data{}},
                                                  {3, Data{}}};
    const auto anyone = [](int) { return true; };
    // 300 and 256 do not fit in a byte, 7 is blocked and 5 is inactive, so 4 is the first one
    // left.
    EXPECT_EQ(PhotonHostMigration::Elect(ranked, anyone), 4);
    EXPECT_EQ(PhotonHostMigration::Elect(ranked, [](int actor) { return actor != 4; }), 3);
    // The predicate accepts only 300 and 256, which their size rules out, so nobody remains.
    EXPECT_EQ(PhotonHostMigration::Elect(ranked, [](int actor) { return actor > 255; }), 0);
}

TEST_F(HostMigration, TheDesktopIsElectedAndReplacesAFrozenMaster) {
    Guest &master = Join(), &slow = Join(), &fast = Join(), &desktop = Join(OperatingSystem::Linux);
    slow.device->delay = 0.05;
    // The desktop gets the longest delay, so its election shows that the platform outweighs the
    // speed.
    desktop.device->delay = 0.1;
    Run(25s);
    EXPECT_EQ(Secondary(fast), 4);

    master.frozen = true;
    // 2.4 s of silence must not cost the master its role, but 4.6 s in all must.
    Run(2.4s);
    EXPECT_FALSE(desktop.Use().IsMaster());
    Run(2.2s);
    EXPECT_TRUE(desktop.Use().IsMaster());
    Run(5s);
    EXPECT_EQ(Secondary(slow), 3);
}

TEST_F(HostMigration, APausingMasterHandsOverEvenWithoutASecondary) {
    Guest &master = Join(), &gone = Join(), &present = Join();
    gone.Use().LeaveRoom();
    Run(0.2s);
    master.Use();
    master.app.SetPaused(true);
    // Frozen right after the pause, the master gets no further frame, so the handover has to start
    // within `SetPaused`.
    master.frozen = true;
    Run(0.1s);
    EXPECT_TRUE(present.Use().IsMaster());
}

TEST_F(HostMigration, NobodyIsElectedAloneAndADisabledWatcherHearsNoHeartbeats) {
    Guest& first = Join();
    Run(25s);
    EXPECT_EQ(Secondary(first), 0);
    Join();
    Run(15s);
    first.Use();
    const Ref<PhotonHostMigration> watcher = scene::FindFirst<PhotonHostMigration>();
    EXPECT_EQ(Secondary(first), 2);
    EXPECT_EQ(watcher->lifetimeData.size(), 2u);

    first.Use();
    watcher->SetEnabled(false);
    // Emptied after disabling, so that a heartbeat still heard would show up as a new entry.
    watcher->ActivePlayerDict.clear();
    Run(2s);
    first.Use();
    EXPECT_TRUE(watcher->ActivePlayerDict.empty());
    watcher->SetEnabled(true);
    Run(1s);
    first.Use();
    EXPECT_TRUE(watcher->ActivePlayerDict.Contains(2));
}

}  // namespace
}  // namespace atrium::room

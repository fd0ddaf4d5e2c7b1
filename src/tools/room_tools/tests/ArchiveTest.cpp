/*
 * Plays one studio drawer through from several simulated clients: the host pokes it open, works
 * the spawner inside and pokes it shut, while the others are checked for the same state. The
 * drawer's travel and its spawner's visibility are read through Ask, so the values come from the
 * named client's own scene. It is one long sequence in which a stage starts from what the last one
 * left, so the steps cannot be reordered. Clients join before the opening, during it and after the
 * closing, to cover what a latecomer receives.
 */
#include <gtest/gtest.h>

#include "platform/relay/View.h"
#include "tools/room_tools/archive/ToolArchiveDrawer.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::test {
namespace {

using room_tools::IArchiveSpawner;
using room_tools::ToolArchiveDrawer;

/// The drawer of symbols: the first of the row under the windows.
Ref<ToolArchiveDrawer> SymbolDrawer(const Client& user) {
    for (const Ref<ToolArchiveDrawer>& drawer : user.FindAll<ToolArchiveDrawer>()) {
        // A closed drawer's spawner is inactive and the drawer is looked up before it is opened,
        // so the search has to take in hidden nodes.
        const auto spawner = drawer->GetNode().GetInChildren<IArchiveSpawner>(scene::Search::All);
        if (spawner && spawner->GetMediaType() == 4) return drawer;
    }
    // An empty Ref also means "not there yet": the test's first wait polls until both clients
    // return a drawer.
    return {};
}

float Out(const Client& user, const ToolArchiveDrawer& drawer) {
    return user.Ask([&] { return drawer.drawerTransform->LocalPosition().z; });
}

bool ShowsSpawner(const Client& user, const ToolArchiveDrawer& drawer) {
    return user.Ask([&] { return drawer.GetNode().Find("Rails/Drawer/Spawner")->IsActive(); });
}

TEST(Archive, ATouchOpensADrawerForAllANewcomerSeesItOpenAndClosingTakesItsListAway) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host", {}, {}, false, true);
    Client& guest = JoinStudio(sim, "user", {}, {}, false, true);
    ASSERT_TRUE(sim.RunUntil([&] { return SymbolDrawer(host) && SymbolDrawer(guest); }, 5s));
    const auto drawer = SymbolDrawer(host), guestDrawer = SymbolDrawer(guest);
    EXPECT_FALSE(ShowsSpawner(guest, *guestDrawer)) << "a drawer never opened hides its spawner everywhere";
    EXPECT_EQ(host.Ask([&] { return drawer->labels[1]->text; }), "Symbols");

    scene::Node& front = *host.Ask([&] { return drawer->GetNode().Find("Rails/Drawer/Press/Front"); });
    host.StandBefore(front, 0.45f);
    host.Poke(front);
    sim.Run(1s);
    EXPECT_TRUE(host.Ask([&] { return drawer->IsOpening(); })) << int(drawer->State()) << drawer->IsOpen();
    // A user who comes while it opens sees it open.
    Client& third = JoinStudio(sim, "guest", {}, {}, false, true);
    const auto thirdDrawer = SymbolDrawer(third);
    ASSERT_TRUE(sim.RunUntil([&] { return guest.Ask([&] { return guestDrawer->IsOpen(); }); }, 3s));
    EXPECT_NEAR(Out(host, *drawer), 0.35f, 1e-4f);
    // The drawer's forward points away from the room, hence the minus sign.
    const Vec3 outwards = host.Ask([&] { return -drawer->GetNode().Forward(); });
    // The front lies 0.18 out when closed and 0.35 further when open, so 0.53. A slide the wrong
    // way would give 0.18 - 0.35 = -0.17 and fail here, even with the right local z.
    EXPECT_NEAR(glm::dot(front.Position() - drawer->GetNode().Position(), outwards), 0.18f + 0.35f, 0.01f)
        << "out of the front, towards the room";
    EXPECT_NEAR(Out(guest, *guestDrawer), 0.35f, 1e-4f);
    ASSERT_TRUE(sim.RunUntil([&] { return third.Ask([&] { return thirdDrawer->IsOpen(); }); }, 3s));
    EXPECT_NEAR(Out(third, *thirdDrawer), 0.35f, 1e-4f);
    EXPECT_TRUE(ShowsSpawner(third, *thirdDrawer));

    // Its spawner gives a list, which it keeps on its tray, and the drawer's closing takes it away.
    scene::Node& toggle = *host.Ask([&] { return drawer->GetNode().Find("Rails/Drawer/Spawner/Toggle"); });
    const auto adopted = [&] {
        return host.Ask([&] {
            // The list is told from the toggle's other children by the relay::View it carries.
            for (const Ref<scene::Node>& child : toggle.Children())
                if (child->Get<relay::View>()) return child;
            return Ref<scene::Node>();
        });
    };
    host.StandBefore(toggle, 0.4f);
    host.Touch(toggle);
    host.RestHand();
    ASSERT_TRUE(sim.RunUntil([&] { return bool(adopted()); }, 3s));
    // Touched again, it takes its list away and brings none; a third touch brings one again.
    const Ref<scene::Node> first = adopted();
    host.Touch(toggle);
    host.RestHand();
    // A Ref turns false once its node is destroyed, so this waits for the list's end and not
    // merely for its leaving the toggle.
    ASSERT_TRUE(sim.RunUntil([&] { return !first; }, 3s));
    // Time for an unwanted new list to turn up before the next check.
    sim.Run(1.5s);
    EXPECT_FALSE(adopted());
    host.Touch(toggle);
    host.RestHand();
    ASSERT_TRUE(sim.RunUntil([&] { return bool(adopted()); }, 3s));
    const Ref<scene::Node> list = adopted();
    host.StandBefore(front, 0.45f);
    host.Poke(front);
    ASSERT_TRUE(sim.RunUntil([&] { return guest.Ask([&] { return !guestDrawer->IsOpen(); }); }, 3s));
    sim.Run(0.5s);
    for (const auto& [user, each] : {std::pair(&host, drawer), std::pair(&guest, guestDrawer)}) {
        EXPECT_NEAR(Out(*user, *each), 0, 1e-4f);
        EXPECT_FALSE(ShowsSpawner(*user, *each));
    }
    ASSERT_TRUE(sim.RunUntil([&] { return !list; }, 3s)) << "the list goes with the closing";

    // Someone who comes now gets the buffered close.
    Client& late = JoinStudio(sim, "owner", {}, {}, false, true);
    // A fixed wait, because a drawer also starts out closed: waiting until it is closed would
    // succeed at once.
    sim.Run(2s);
    const auto lateDrawer = SymbolDrawer(late);
    EXPECT_FALSE(late.Ask([&] { return lateDrawer->IsOpen(); }));
    EXPECT_FALSE(ShowsSpawner(late, *lateDrawer));
}

}  // namespace
}  // namespace atrium::test

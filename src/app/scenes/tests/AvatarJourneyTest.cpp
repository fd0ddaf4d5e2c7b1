/*
 * Puts two simulated clients into the studio and checks on the second one how the first one's
 * avatar looks: its hand, its bent index finger and its name tag. The host is "RemoteAvatar-1" to
 * the user, and the user "RemoteAvatar-2" to the host.
 */
#include <gtest/gtest.h>

#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/relay/Client.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

TEST(AvatarJourney, AUserSeesAColleagueWithTheirNameAndHand) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    // Both avatars must exist before the host moves and the user looks at it.
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindNode("RemoteAvatar-1") && host.FindNode("RemoteAvatar-2"); }));

    const Vec3 wave{0.3f, 1.5f, -1.3f};
    host.StandAt({0, 0, -1});
    host.LookAt({0, 1.6f, -3});
    host.MoveHandTo(wave);
    host.Press(xr::Button::Trigger);
    user.StandAt({0, 0, -3});
    user.LookAt({0, 1.5f, -1});
    sim.Run(1s);

    const auto seen = user.At("RemoteAvatar-1").Get<avatar::AvatarEntity>();
    EXPECT_LT(Distance(seen->handRightJoints[0]->Position(), wave), 0.1f);
    EXPECT_GT(Angle(seen->handRightJoints[8]->LocalRotation(), Quat()), 45) << "the index finger follows the trigger";

    const std::string name = host.Ask([] { return relay::Client::Current().Me().Name(); });
    const auto tag = user.At("RemoteAvatar-1").GetInChildren<avatar::PlayerHighlighter>();
    EXPECT_EQ(tag->playerName->text, name);
    // The tag is checked before each press, so it has to start shown, vanish after the first chord
    // and return after the second.
    for (bool shown : {true, false, true}) {
        EXPECT_EQ(tag->canvas->IsActive(), shown);
        user.PressKeys({xr::Key::LeftControl, xr::Key::T});
    }
}

}  // namespace
}  // namespace atrium::test

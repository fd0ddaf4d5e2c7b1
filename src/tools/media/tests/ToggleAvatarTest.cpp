/*
 * Follows a substitute avatar through its life: it finds the user's own avatar under the play
 * area, hides it after a delay, moves with the play area, and gives the avatar back once it is
 * gone and a location has loaded. Each stage builds on the state left by the one before, so the
 * steps can't be reordered.
 */
#include <gtest/gtest.h>

#include "foundation/session/LocationLoading.h"
#include "people/avatar/Avatar.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/stage/Stage.h"
#include "tools/media/avatar/ToggleAvatar.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

// Both tasks finish at once and change nothing; the test sets LocationLoadFinished by hand to
// choose the moment.
class Loader : public scene::Component, public session::ILocationLoader {
    Task<bool> DownloadLocationAssets() override { co_return true; }
    Task<> LoadLocation() override { co_return; }
};

TEST(ToggleAvatar, HidesTheUsersAvatarFollowsThePlayAreaAndGivesTheAvatarBackAfterALocationHasLoaded) {
    Stage stage;
    interaction::BuildRig(Node::Create("Rig"));
    stage.Step();
    const Ref<Node> playArea = toolkit::Rig::PlayArea();
    // One that never tells that it is ready: it has no look to wear.
    Node& own = playArea->AddChild("Own");
    own.Add<avatar::Avatar>([](avatar::Avatar& avatar) { avatar.AvatarType = avatar::AvatarTypeEnum::Dummy; });

    Node& substitute = Node::Create("Substitute");
    const Ref<ToggleAvatar> toggle = substitute.Add<ToggleAvatar>();
    stage.Step(2);
    EXPECT_EQ(toggle->OriginalAvatar(), own.Get<avatar::Avatar>());
    // 2.2 s and then 0.2 s more put the checks on either side of the 2.3 s delay.
    stage.Run(2.2s);
    EXPECT_TRUE(own.IsActiveSelf());
    stage.Run(0.2s);
    EXPECT_FALSE(own.IsActiveSelf()) << "hidden 2.3 s after it was found";

    playArea->SetWorldPose({{1, 0, 2}, Euler(0, 90, 0)});
    stage.Step();
    EXPECT_LT(Distance(substitute.Position(), Vec3(1, 0, 2)), 1e-5f);

    // Without a location that has loaded, the user stays without an avatar.
    substitute.Destroy();
    stage.Run(1s);
    EXPECT_FALSE(own.IsActiveSelf());
    auto& loading = session::LocationLoading::Current();
    // A loader alone is not enough: the avatar stays hidden for another second, until the finished
    // flag is set too.
    loading.loader = Node::Create("Loader").Add<Loader>();
    stage.Run(1s);
    EXPECT_FALSE(own.IsActiveSelf());
    loading.LocationLoadFinished = true;
    stage.Step(2);
    EXPECT_TRUE(own.IsActiveSelf());
}

}  // namespace
}  // namespace atrium::media

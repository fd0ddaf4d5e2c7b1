/*
 * Checks how a teleport destination is pushed clear of obstacles and how its final position is
 * smoothed. The fixture gives the proxy a trigger sphere of its own radius as a probe. Tests place
 * colliders, step the stage, and then ask the proxy directly.
 */
#include <gtest/gtest.h>

#include "platform/physics/Colliders.h"
#include "tests/stage/Stage.h"
#include "world/interaction/teleport/DestinationProxy.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::interaction {
namespace {

class TheLandingBody : public testing::Test {
protected:
    TheLandingBody() {
        proxy.obstacles = {physics::kDefaultRayLayers, physics::Triggers::Ignore};
        scene::Node& probe = scene::Node::Create("TeleportProxy");
        proxy.probe = physics::AddSphereCollider(probe, DestinationProxy::ProxyRadius).SetTrigger();
        // The probe's collider stays disabled between queries, so it isn't itself an obstacle in
        // the scene.
        proxy.probe->SetEnabled(false);
    }

    test::Stage stage;
    DestinationProxy proxy;
};

TEST_F(TheLandingBody, KeepsItsRadiusFromAWallAndLeavesASmallBoxFromItsMiddle) {
    scene::Node& wall = scene::Node::Create("Wall");
    wall.SetPosition({0, 1, 0.1f + 0.05f});
    physics::AddBoxCollider(wall, {1, 2, 0.1f});
    stage.Step();
    Vec3 moved = proxy.DepenetratePosition({0, 0, 0});
    // The wall's near face is at 0.15 - 0.05 = 0.1, and a radius of 0.185 in front of it gives
    // -0.085.
    EXPECT_NEAR(moved.z, -0.085f, 1e-3f);
    EXPECT_FLOAT_EQ(moved.y, 0);
    wall.DestroyNow();

    scene::Node& box = scene::Node::Create("Box");
    box.SetPosition({1, 0.25f, 0});
    physics::AddBoxCollider(box, Vec3(0.5f));
    stage.Step();
    // From 0.1 off the box's middle, 0.25 + 0.185 - 0.1 away, but never further than the budget of 0.185.
    moved = proxy.DepenetratePosition({1.1f, 0, 0});
    EXPECT_NEAR(moved.x, 1.1f + 0.185f, 1e-3f);
}

TEST_F(TheLandingBody, StaysOutOfAnotherUsersSpaceAndFollowsAChangeOfHeightAtOnce) {
    scene::Node& other = scene::Node::Create("Other");
    other.SetPosition({2, 0, 0});
    other.Add<physics::CapsuleCollider>().SetTrigger();
    auto& space = other.Add<PersonalSpaceCollider>();
    stage.Step();
    space.SetColliderSize(0.3f);
    Vec3 moved = proxy.DepenetratePosition({2.2f, 0, 0});
    // The other user's radius of 0.3 plus the proxy's 0.185 gives 0.485, measured on the ground.
    EXPECT_NEAR(Length(Vec3(moved.x - 2, 0, moved.z)), 0.485f, 1e-3f);
    EXPECT_GT(moved.x, 2.2f);

    EXPECT_EQ(proxy.SmoothFinalPosition({5, 0, 0}, 0, 0.5f), Vec3(5, 0, 0));
    // The height jumps by 0.6, so the position is taken over at once; the next change is sideways
    // only and is eased.
    EXPECT_EQ(proxy.SmoothFinalPosition({5.1f, 0.6f, 0}, 0, 0.5f), Vec3(5.1f, 0.6f, 0));
    Vec3 eased = proxy.SmoothFinalPosition({5.2f, 0.6f, 0}, 0, 0.5f);
    EXPECT_GT(eased.x, 5.1f);
    EXPECT_LT(eased.x, 5.2f);
}

}  // namespace
}  // namespace atrium::interaction

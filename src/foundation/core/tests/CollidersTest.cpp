/*
 * Checks how tags, layers, overlaps and ignored collisions behave on a small tree: a sphere on a
 * parent and, 5 away along x, a box on its child. The fixture builds this tree anew for each test,
 * and declares the stage first so that it exists before the nodes.
 */
#include <gmock/gmock.h>

#include "foundation/core/colliders/CollisionUtils.h"
#include "foundation/core/colliders/LayerModifier.h"
#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Colliders.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using namespace physics;
using scene::Node;

struct Colliders : testing::Test {
    Stage stage;
    Node& parent = Node::Create("Parent");
    Node& child = parent.AddChild("Child", {5, 0, 0});
    Collider& outer = AddSphereCollider(parent, 0.5f);
    Collider& inner = AddBoxCollider(child, {1, 1, 1});
};

TEST_F(Colliders, NearestTagsCountAndTheDestroyedDropOut) {
    Node& plain = parent.AddChild("Plain");
    Collider& inheriting = AddSphereCollider(plain, 1);
    auto& tags = parent.Add<TagComponent>();
    child.Add<TagComponent>().tags = {"Laser"};
    stage.Step();
    tags.AddTag("Unsnappable");
    EXPECT_TRUE(TagComponent::HasTag("Unsnappable", inheriting));
    EXPECT_THAT(*TagComponent::TryGetTags(inner), testing::ElementsAre("Laser"));

    plain.DestroyNow();
    // `inner` is missing because its node has tags of its own, which hide the parent's; the
    // destroyed `inheriting` has dropped out.
    EXPECT_EQ(TagComponent::GetAllByTag("Unsnappable"), CollisionUtils::Group{outer});
}

TEST_F(Colliders, LayersReturnToTheFirstOnes) {
    using namespace scene::layer;
    parent.SetLayer(kWater);
    child.SetLayer(kTool);
    LayerModifier::SetLayer(parent, kTransparentFx, kTool);
    EXPECT_EQ(std::pair(parent.Layer(), child.Layer()), std::pair(kTransparentFx, kTool));
    // A second change before the reset must not replace the remembered layers: the parent returns
    // to `kWater`, not to `kTransparentFx`.
    LayerModifier::SetLayer(parent, kUi);
    LayerModifier::ResetLayersForObject(parent);
    EXPECT_EQ(std::pair(parent.Layer(), child.Layer()), std::pair(kWater, kTool));
}

TEST_F(Colliders, OverlapsFollowTheLargestScaleAndGroupsSwitch) {
    EXPECT_EQ(ColliderOverlapUtility::GetOverlaps(outer).size(), 1u);
    // The collider finds itself too, hence the 1 before. The sphere grows by the largest scale,
    // 10, to a radius of 5 and reaches the box, which stays at x = 5.
    parent.SetLocalScale({1, 1, 10});
    EXPECT_EQ(ColliderOverlapUtility::GetOverlaps(outer).size(), 2u);
    EXPECT_THROW(ColliderOverlapUtility::GetOverlaps(child.Add<MeshCollider>()), std::invalid_argument);

    CollisionUtils::Group group{outer, nullptr};
    CollisionUtils::IgnoreCollisionsWith(group, inner);
    EXPECT_TRUE(CollisionUtils::AreAllCollisionsIgnored(group, inner));
    // An empty group counts as not ignored, though it holds no collider that could disagree.
    EXPECT_FALSE(CollisionUtils::AreAllCollisionsIgnored({}, inner));
    CollisionUtils::EnableCollisionsWith(group, inner);
    EXPECT_FALSE(CollisionUtils::AreAllCollisionsIgnored(group, inner));
}

}  // namespace

}  // namespace atrium::core

/*
 * Covers the helpers that decide what collides with what, and those that give models their
 * colliders. The first tests look at pairs of colliders: ignored by hand, filtered at a trigger,
 * or avoided by an object altogether. The later ones build mesh colliders for a model and a convex
 * helper that falls back to a box. Several components do their work on a later frame, so the stage
 * is stepped or awaited before the result is read.
 */
#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Body.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/objects/colliders/AvoidCollision.h"
#include "world/objects/colliders/ConvexCollider.h"
#include "world/objects/colliders/IgnoreCollisionManager.h"
#include "world/objects/colliders/MeshColliderBake.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/physics/PhysicCompanions.h"
#include "world/objects/tests/Support.h"

namespace atrium::objects {
namespace {

using Colliders = PhysicsStage;
using physics::IsCollisionIgnored;

// Four points that do not lie in one plane are the least that enclose a volume, so a convex hull
// can be made from them.
std::shared_ptr<graphics::Mesh> Tetrahedron() {
    auto mesh = std::make_shared<graphics::Mesh>();
    mesh->positions = {{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f}};
    mesh->indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return mesh;
}

/// Bounds as a model's own component would report them.
class FixedBounds : public scene::Component, public IDynamicBounds {
public:
    // Left at its default, the box is empty, which the last helper test uses as a model without
    // any extent.
    Bounds bounds;
    Bounds GetBounds(bool) const override { return bounds; }
};

TEST_F(Colliders, IgnoresGoByTheOtherRootAndEndOnce) {
    Node& racket = NodeAt({});
    physics::Collider& face = physics::AddBoxCollider(racket.AddChild("Face"), Vec3(0.2f));
    physics::AddBoxCollider(racket.AddChild("Trigger"), Vec3(0.5f)).SetTrigger();
    IgnoreCollisionManager manager(racket);
    Node& ball = NodeAt({1, 0, 0}, "Ball");
    physics::Collider& shell = physics::AddSphereCollider(ball, 0.1f);
    physics::Collider& core = physics::AddSphereCollider(ball.AddChild("Core"), 0.05f);

    // Ignoring starts from the other object's root and takes in the colliders below it, so the
    // core is covered with the shell.
    manager.StartIgnoreCollision(ball);
    // Starting twice keeps one entry and is not counted: the single stop below ends it.
    manager.StartIgnoreCollision(ball);
    EXPECT_TRUE(IsCollisionIgnored(face, shell) && IsCollisionIgnored(face, core));
    EXPECT_TRUE(manager.IsCollisionIgnored(ball.Id()));
    EXPECT_EQ(manager.GetIgnoredCollisionInstanceIDs(), std::vector{ball.Id()});
    // An id that is not being ignored leaves the running entry alone.
    manager.StopIgnoreCollision(12345);
    EXPECT_TRUE(manager.IsIgnoringCollision());
    manager.StopIgnoreCollision(ball.Id());
    EXPECT_FALSE(IsCollisionIgnored(face, shell) || IsCollisionIgnored(face, core));
    EXPECT_FALSE(manager.IsIgnoringCollision());

    manager.StartIgnoreCollision(ball);
    manager.StopAllIgnoredCollisions();
    EXPECT_FALSE(IsCollisionIgnored(face, shell));
}

TEST_F(Colliders, ATriggerPassesOnlyWhatItsFilterLets) {
    auto& trigger = physics::AddSphereCollider(NodeAt({}, "Proximity"), 0.5f).GetNode().Add<TriggerCollider>();
    stage.Step();
    // The sphere was added as a solid collider. The component has made it a trigger and moved its
    // node to the layer that raycasts pass over.
    EXPECT_TRUE(trigger.Collider()->IsTrigger());
    EXPECT_EQ(trigger.GetNode().Layer(), scene::layer::kIgnoreRaycast);
    trigger.SetTriggerLayerMask(scene::MaskOf(scene::layer::kDefault));
    trigger.IgnoreTriggerColliders();
    std::vector<std::string> entered;
    trigger.OnTriggerEntered.Add([&](physics::Collider& other) { entered.push_back(other.GetNode().name); });

    physics::Collider& solid = physics::AddSphereCollider(NodeAt({}, "Solid"), 0.1f);
    physics::Collider& zone = physics::AddSphereCollider(NodeAt({}, "Zone"), 0.1f).SetTrigger();
    physics::Collider& tool = physics::AddSphereCollider(NodeAt({}, "Tool"), 0.1f);
    tool.GetNode().SetLayer(scene::layer::kTool);
    physics::Collider& ignored = physics::AddSphereCollider(NodeAt({}, "Ignored"), 0.1f);
    trigger.AddToIgnoredColliders(ignored);
    // The callback is called directly, so where the objects stand does not matter. Solid passes;
    // Zone fails as a trigger, Tool by its layer and Ignored by the list.
    for (physics::Collider* other : {&solid, &zone, &tool, &ignored}) trigger.OnTriggerEnter(*other);
    EXPECT_EQ(entered, std::vector<std::string>{"Solid"});
    trigger.RemoveFromIgnoredColliders(ignored);
    // Off the list, the same collider passes, since it is solid and on the default layer.
    trigger.OnTriggerEnter(ignored);
    EXPECT_EQ(entered.back(), "Ignored");

    trigger.AddIndestructibleTag();
    stage.Step();
    EXPECT_TRUE(core::TagComponent::HasTag("Indestructible", *trigger.Collider()));
}

TEST_F(Colliders, AnAvoidingObjectStillMeetsHandsAndGolfBalls) {
    Node& rig = NodeAt({}, "Rig");
    Node& hand = rig.AddChild("Hand");
    physics::Collider& handCollider = physics::AddSphereCollider(hand, 0.05f);
    toolkit::PlayerPart::Mark(hand, toolkit::PlayerPart::Kind::Collider);
    physics::Collider& golf = physics::AddSphereCollider(NodeAt({}, "Golf"), 0.02f);
    // This tag exempts the ball from being avoided, whatever its layer or size.
    golf.GetNode().Add<core::TagComponent>().AddTag(AvoidCollision::kGolfBall);
    physics::Collider& table = physics::AddBoxCollider(NodeAt({}, "Table"), Vec3(1));
    // The rest of the scene is in place before the ghost arrives, so the ghost has to find
    // colliders that were there already.
    stage.Step();

    Node& ghost = NodeAt({}, "Ghost");
    physics::Collider& body = physics::AddBoxCollider(ghost, Vec3(0.1f));
    physics::Collider& part = physics::AddBoxCollider(ghost.AddChild("Part"), Vec3(0.1f));
    ghost.Add<AvoidCollision>();
    stage.Step();
    EXPECT_TRUE(IsCollisionIgnored(body, table) && IsCollisionIgnored(part, table));
    EXPECT_FALSE(IsCollisionIgnored(body, golf));
    // The object's own colliders are not set to ignore one another.
    EXPECT_FALSE(IsCollisionIgnored(body, part));
    // Without a rig the hand is an object like any other.
    EXPECT_EQ(IsCollisionIgnored(body, handCollider), !toolkit::Rig::PlayArea());
}

TEST_F(Colliders, AModelBakesEachMeshOnceAndGetsDisabledColliders) {
    Node& model = NodeAt({}, "Model");
    const auto mesh = Tetrahedron();
    // Ten parts share one mesh, and every collider must refer to that same mesh and not to a copy
    // of it.
    for (int i = 0; i < 10; ++i) graphics::AddMesh(model.AddChild("Part"), mesh, nullptr);
    stage.Await(MeshColliderBake::Bake(model));
    const auto colliders = model.GetAllInChildren<physics::MeshCollider>(scene::Search::All);
    ASSERT_EQ(colliders.size(), 10u);
    for (const auto& collider : colliders) {
        // The colliders come out disabled and not convex, so whoever needs them has to enable
        // them.
        EXPECT_FALSE(collider->IsEnabled());
        EXPECT_FALSE(collider->IsConvex());
        EXPECT_EQ(collider->GetMesh(), mesh);
    }

    Node& empty = NodeAt({}, "Empty");
    stage.Await(MeshColliderBake::Bake(empty));
    EXPECT_FALSE(empty.GetInChildren<physics::Collider>(scene::Search::All));
    // An empty reference must complete as well, without a model to work on.
    stage.Await(MeshColliderBake::Bake({}));
}

TEST_F(Colliders, AHelperCopiesTheMeshOrBoxesTheBoundsOrGoes) {
    Node& vase = NodeAt({2, 0, 0}, "Vase");
    physics::AddMeshCollider(vase, Tetrahedron());
    // The source has a usable mesh, so the helper gets a convex collider of its own, solid but
    // switched off, at the place of the source.
    const Ref<ConvexCollider> copy = CreateConvexColliderHelper(vase);
    ASSERT_TRUE(copy);
    const auto mesh = copy->GetCollider().As<physics::MeshCollider>();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsConvex());
    EXPECT_FALSE(mesh->IsTrigger());
    EXPECT_FALSE(mesh->IsEnabled());
    EXPECT_EQ(copy->GetNode().Layer(), scene::layer::kTransparentFx);
    EXPECT_CLOSE(copy->GetNode().Position(), vase.Position(), 1e-5f);
    // The tags are looked up after a step, since they are not promised on the frame that creates
    // the helper.
    stage.Step();
    EXPECT_TRUE(core::TagComponent::HasTag("ConvexCollisionHelper", *mesh));
    EXPECT_TRUE(core::TagComponent::HasTag("Unsnappable", *mesh));

    // A mesh whose data is not at hand makes no hull, so the bounds stand in.
    Node& crate = NodeAt({0, 1, 0}, "Crate");
    physics::AddMeshCollider(crate, std::make_shared<graphics::Mesh>());
    // The bounds are in world units: the crate stands at y = 1, so this centre lies 0.1 above its
    // pivot.
    crate.Add<FixedBounds>().bounds = {{0, 1.1f, 0}, {0.4f, 0.2f, 0.2f}};
    Node& helper = crate.AddChild("Helper");
    helper.SetLocalScale({2, 1, 1});
    auto& box = helper.Add<ConvexCollider>();
    box.SetMeshColliderSource(crate);
    ASSERT_TRUE(box.TryCreateCollider());
    const auto boxCollider = box.GetCollider().As<physics::BoxCollider>();
    ASSERT_TRUE(boxCollider);
    EXPECT_TRUE(boxCollider->IsTrigger());
    // The helper's scale goes into the box and is then reset to 1, so the width is 0.4 times 2, or
    // 0.8, and the other sides stay as they were.
    EXPECT_CLOSE(boxCollider->Size(), Vec3(0.8f, 0.2f, 0.2f), 1e-5f);
    EXPECT_EQ(helper.LocalScale(), Vec3(1));
    EXPECT_CLOSE(boxCollider->WorldBounds().center, Vec3(0, 1.1f, 0), 1e-5f);

    Node& nothing = NodeAt({}, "Nothing");
    nothing.Add<FixedBounds>();
    auto& none = nothing.AddChild("Helper").Add<ConvexCollider>();
    none.SetMeshColliderSource(nothing);
    // Taken before the call, because the helper destroys its own node when it can make neither a
    // hull nor a box. The reference then reads as empty after the step, where the component itself
    // could no longer be asked.
    const Ref<Node> noneNode = none.GetNode();
    EXPECT_FALSE(none.TryCreateCollider());
    stage.Step();
    EXPECT_FALSE(noneNode);
}

}  // namespace
}  // namespace atrium::objects

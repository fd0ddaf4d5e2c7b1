/*
 * This test applies random changes to a dozen nodes and, after each one, checks a ray query on the
 * whole world against the same ray cast on every collider alone. The nodes are held by Ref, so
 * those destroyed, directly or along with a parent, read as null and are replaced before the next
 * change. Frames run only now and then, so most queries follow a change with no step between.
 */
#include "platform/base/Random.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/tests/Support.h"
#include "platform/scene/Scenes.h"

namespace atrium::physics {
namespace {

/// The world keeps plain pointers in several lists. This gives the sanitizers every chance to find a stale one.
TEST(Churn, AnythingMayChangeAtAnyTimeAndQueriesStayRight) {
    Stage stage;
    // The fixed seed lets a failing round be reached again in the same build.
    Random random(7);
    AddGround();
    auto mesh = Groove();
    std::vector<Ref<Node>> nodes;
    auto any = [&]() -> Node& { return *nodes[random.Range(0, int(nodes.size()))]; };
    auto coin = [&] { return random.Unit() < 0.5f; };
    auto somewhere = [&] { return random.InsideUnitSphere() * 2.f + kUp; };
    auto colliderOf = [&](Node& node) -> Collider& {
        Ref<Collider> found = node.Get<Collider>();
        // Adding a mesh where there is no collider lets each change act on any node, whatever
        // earlier rounds left on it.
        return found ? *found : AddMeshCollider(node, mesh, coin());
    };
    const std::function<void(Node&)> changes[] = {
        [&](Node& n) { AddBoxCollider(n, coin() ? random.InsideUnitSphere() : Vec3()); },
        [&](Node& n) { AddCapsuleCollider(n, 0.2f, 1, Axis::Z); },
        [&](Node& n) { colliderOf(n).SetEnabled(coin()); },
        [&](Node& n) { colliderOf(n).SetTrigger(coin()); },
        [&](Node& n) { colliderOf(n).DestroyNow(); },
        [&](Node& n) { IgnoreCollision(colliderOf(n), colliderOf(any()), coin()); },
        [&](Node& n) { n.GetOrAdd<Body>().SetKinematic(coin()); },
        [&](Node& n) { n.GetOrAdd<Body>().SetDetectsCollisions(coin()); },
        [&](Node& n) { n.GetOrAdd<Body>().MovePosition(somewhere()); },
        [&](Node& n) { n.GetOrAdd<Body>().AddForceAt(somewhere(), somewhere(), ForceMode::Impulse); },
        [&](Node& n) { n.GetOrAdd<Body>().detection = Detection::Continuous; },
        [&](Node& n) { n.GetOrAdd<Body>().interpolation = Interpolation::Interpolate; },
        [&](Node& n) { n.GetOrAdd<Body>().DestroyNow(); },
        [&](Node& n) { n.GetOrAdd<FixedJoint>().Connect(any().Get<Body>()); },
        [&](Node& n) { n.GetOrAdd<Witness>(); },
        [&](Node& n) { n.SetLocalScale(coin() ? Vec3(1) : Vec3(-1, 0, 0.5f)); },
        [&](Node& n) {
            Node& parent = any();
            // A parent from within the node's own subtree would close a loop, so the node goes to
            // the root instead.
            n.SetParent(parent.IsWithin(n) ? nullptr : &parent, scene::Keep::Local);
        },
        [&](Node& n) { n.SetActive(coin() || coin()); },
        [&](Node& n) { n.DestroyNow(); },
    };
    for (int round = 0; round < 3000; ++round) {
        // This must come before any(), which dereferences what it picks and needs a list that is
        // not empty.
        std::erase(nodes, nullptr);
        while (nodes.size() < 12) nodes.push_back(NodeAt(somewhere()));
        changes[random.Range(0, int(std::size(changes)))](any());
        // Three rounds in four query with changes that no frame has processed yet.
        if (round % 4 == 0) stage.Step();

        Ray ray{somewhere(), random.InsideUnitSphere()};
        size_t hitAlone = 0;
        for (const Ref<Collider>& each : scene::FindAll<Collider>()) hitAlone += each->Raycast(ray, 5).has_value();
        // A stale or missing entry in the shared search structure shows up as a difference between
        // the two counts.
        ASSERT_EQ(RaycastAll(ray, 5).size(), hitAlone) << round;
    }
    EXPECT_EQ(stage.log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::physics

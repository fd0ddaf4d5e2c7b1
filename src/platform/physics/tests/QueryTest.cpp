/*
 * These tests put colliders at known places and ask the query functions for hits, distances,
 * normals and overlaps that geometry gives exactly. The shape tests work in the collider's own
 * space and carry points and normals into the world by a tilted pose, so that no axis lines up by
 * chance. Many checks come in pairs, a millimetre or a centimetre either side of the limit, so
 * that an answer too generous fails as surely as one too strict. The other tests change colliders
 * between queries with no frame in between.
 */
#include "platform/physics/tests/Support.h"

namespace atrium::physics {
namespace {

TEST(Queries, RaysAndCastsFindEachKindWithItsExactNormal) {
    struct Case {
        std::function<void(Node&)> add;
        float x, height;
        Vec3 normal;
    };
    const Vec3 slope = Normalized(Vec3(-1, 1, 0));
    // Each x and height is a point on the surface with its normal. The sphere uses a 3-4-5
    // triangle: 0.3 and 0.4 on a radius of 0.5 give (-0.6, 0.8, 0). The convex groove is closed by
    // a lid at height 1, where the open one has its slope at 0.5. The last case is mirrored, which
    // reverses the winding of its triangles, and must still face upwards.
    const Case cases[] = {
        {[](Node& n) { AddBoxCollider(n, {100, 1, 100}); }, 49.999f, 0.5f, kUp},
        {[](Node& n) { AddBoxCollider(n, {1, 0, 1}, {0, 0.25f, 0}); }, 0.2f, 0.25f, kUp},
        {[](Node& n) { AddSphereCollider(n, 0.5f); }, -0.3f, 0.4f, {-0.6f, 0.8f, 0}},
        {[](Node& n) { AddCapsuleCollider(n, 0.004f, 1, Axis::X); }, 0.4f, 0.004f, kUp},
        {[](Node& n) { AddCapsuleCollider(n, 0.1f, 1); }, 0, 0.5f, kUp},
        {[](Node& n) { AddMeshCollider(n, Groove()); }, 0.5f, 0.5f, slope},
        {[](Node& n) { AddMeshCollider(n, Groove(), true); }, 0.5f, 1, kUp},
        {[](Node& n) { AddMeshCollider(n, Groove()).GetNode().SetLocalScale({-2, 2, 1}); }, 1, 1, slope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Stage stage;
        Node& node = NodeAt({});
        c.add(node);
        Pose pose{{1, 2, 3}, Euler(20, 30, 40)};
        // The pose is set after the collider is added, so the collider must follow its node before
        // the first query.
        node.SetWorldPose(pose);
        Vec3 point = pose * Vec3(c.x, c.height, 0), normal = pose.rotation * c.normal;

        auto hit = Raycast({point + node.Up() * 3.f, -node.Up()});
        ASSERT_TRUE(hit);
        EXPECT_CLOSE(hit->point, point, 1e-4f);
        EXPECT_CLOSE(hit->normal, normal, 1e-3f);
        // The ray starts 3 above the surface, so a limit of 2.99 falls just short.
        EXPECT_FALSE(Raycast({point + node.Up() * 3.f, -node.Up()}, 2.99f));
        // The ray starts just beneath the surface and heads out, and must not report the side it
        // leaves by. The box without thickness has no inside, so there the ray is turned away from
        // it.
        EXPECT_FALSE(Raycast({point - normal * 0.001f, normal * (c.height == 0.25f ? -1.f : 1.f)})) << "from inside";

        auto cast = SphereCast({point + normal * 0.3f, -normal}, 0.1f);
        ASSERT_TRUE(cast);
        // The centre starts 0.3 from the surface and the radius is 0.1, which leaves 0.2 to
        // travel.
        EXPECT_NEAR(cast->distance, 0.2f, 1e-4f);
        EXPECT_CLOSE(cast->normal, normal, 1e-3f);

        EXPECT_CLOSE(node.Get<Collider>()->ClosestPoint(point + normal * 0.1f), point, 1e-4f);
        EXPECT_EQ(Overlap(Sphere{point + normal * 0.1f, 0.101f}).size(), 1u);
        EXPECT_EQ(Overlap(Sphere{point + normal * 0.1f, 0.099f}).size(), 0u);
        EXPECT_EQ(Overlap(Box{point, Vec3(0.01f)}).size(), 1u);
        // The capsule's near end stops 0.005 short of the surface, within its radius of 0.008.
        EXPECT_EQ(Overlap(Capsule{point + normal * 0.2f, point + normal * 0.005f, 0.008f}).size(), 1u);
    }
}

// Spheres and capsules are measured by their cores, exactly: a millimetre decides, across, along and beside.
TEST(Queries, RoundShapesOverlapARoundColliderWithinTheirRadiiOnly) {
    Stage stage;
    Node& node = NodeAt({});
    AddCapsuleCollider(node, 0.1f, 1.2f, Axis::X);  // its core runs from x = -0.5 to 0.5
    const Pose pose{{1, 2, 3}, Euler(10, 30, 50)};
    node.SetWorldPose(pose);
    struct Case {
        Vec3 from, to;
        float gap;
    };
    const Case cases[] = {
        {{0, 0.25f, -1}, {0, 0.25f, 1}, 0.25f},     // crossing above its middle
        {{-0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, 0.3f},  // alongside
        {{0.75f, 0, 0}, {1.5f, 0, 0}, 0.25f},       // in line, beyond its end
        {{0.8f, 0.4f, 0}, {0.8f, 0.4f, 0}, 0.5f},   // a sphere off its end, slantwise
        {{0.2f, -0.3f, 0.4f}, {0.2f, -0.3f, 0.4f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        for (float margin : {-0.001f, 0.001f}) {
            // The gap is measured to the collider's core, so the collider's own radius of 0.1
            // comes off: a gap of 0.25 is closed by a radius of 0.15, and the margin puts it just
            // under or just over.
            const float radius = c.gap - 0.1f + margin;
            const size_t found = c.from == c.to ? Overlap(Sphere{pose * c.from, radius}).size()
                                                : Overlap(Capsule{pose * c.from, pose * c.to, radius}).size();
            EXPECT_EQ(found, margin > 0 ? 1u : 0u) << margin;
        }
    }
}

// Against a box or a hull, the bounds in its own space turn most round shapes away, and a sphere meets a box by the
// nearest point; past a corner or a slanted face, both must still go by the true gap.
TEST(Queries, RoundShapesOverlapBoxesAndHullsByTheTrueGap) {
    // Equal parts along three or two axes that add up to a distance of 0.2. Off the corner each
    // axis is only about 0.115 out, so bounds grown by the radius still contain the centre when
    // the true gap is not closed.
    const float diagonal = 0.2f / std::sqrt(3.f), slant = 0.2f / std::sqrt(2.f);
    struct Case {
        bool isHull;
        Vec3 from, to;
        float gap;
    };
    // The last two lie inside the wedge's bounds but outside the wedge: from (0.7, 0.2) to the
    // line y = x is 0.5 / sqrt(2).
    const Case cases[] = {
        // A box of half size (0.4, 0.1, 0.3).
        {false, {0, 0.35f, 0}, {0, 0.35f, 0}, 0.25f},  // above a face
        {false, Vec3{0.4f, 0.1f, 0.3f} + Vec3(diagonal), Vec3{0.4f, 0.1f, 0.3f} + Vec3(diagonal),
         0.2f},                                                                            // off a corner
        {false, {0.4f + slant, 0.1f + slant, -1}, {0.4f + slant, 0.1f + slant, 1}, 0.2f},  // beside an edge
        {false, {0.6f, 0, 0}, {1.2f, 0, 0}, 0.2f},                                         // in line, beyond its end
        // The groove's hull, a wedge, below its slanted face.
        {true, {0.7f, 0.2f, 0}, {0.7f, 0.2f, 0}, 0.5f / std::sqrt(2.f)},
        {true, {0.7f, 0.2f, -0.5f}, {0.7f, 0.2f, 0.5f}, 0.5f / std::sqrt(2.f)},
    };
    const Pose pose{{1, 2, 3}, Euler(10, 30, 50)};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Stage stage;
        Node& node = NodeAt({});
        // The two calls return different types, so both are cast to void to fit one conditional
        // expression.
        c.isHull ? (void)AddMeshCollider(node, Groove(), true) : (void)AddBoxCollider(node, {0.8f, 0.2f, 0.6f});
        node.SetWorldPose(pose);
        for (float margin : {-0.001f, 0.001f}) {
            const float radius = c.gap + margin;
            const size_t found = c.from == c.to ? Overlap(Sphere{pose * c.from, radius}).size()
                                                : Overlap(Capsule{pose * c.from, pose * c.to, radius}).size();
            EXPECT_EQ(found, margin > 0 ? 1u : 0u) << margin;
        }
    }
}

TEST(Queries, SeeChangesOfTheSameFrameAndObeyTheirFilter) {
    Stage stage;
    std::vector<Ref<BoxCollider>> row;
    for (int i = 1; i <= 300; ++i) row.push_back(AddBoxCollider(NodeAt({0, 0, i}), Vec3(0.5f)));
    auto first = [](Filter filter = {}) { return Raycast({}, kEndless, filter)->collider; };
    EXPECT_EQ(first(), row[0].Get());

    // Each of the first six boxes is taken out of the ray's way by a different means, so the box
    // that is hit tells which of them the filter let through.
    row[0]->SetEnabled(false);
    row[1]->GetNode().SetPosition({5, 0, 0});
    row[2]->GetNode().SetLayer(scene::layer::kIgnoreRaycast);
    row[3]->SetTrigger();
    row[4]->GetNode().DestroyNow();
    row[5]->SetCenter(kUp);
    EXPECT_EQ(first(kEverything), row[2].Get());
    EXPECT_EQ(first(), row[3].Get());
    EXPECT_EQ(first({.triggers = Triggers::Ignore}), row[6].Get());

    // The scale changes while the box is off and must count once it is on: twice 0.5 centred at z
    // = 1 puts its near face at 0.5.
    row[0]->GetNode().SetLocalScale(Vec3(2));
    row[0]->SetEnabled(true);
    std::array<Hit, 3> hits;
    // More boxes lie on the ray than the buffer holds, so the result is the nearest three: rows 0,
    // 3 and 6.
    ASSERT_EQ(RaycastAll({}, hits), 3u);
    EXPECT_EQ(hits[0].distance, 0.5f);
    EXPECT_EQ(hits[2].collider, row[6].Get());

    std::vector<RayQuery> rays{{{{}, kRight}}, {{{}, -kUp}}, {{{}, Vec3(NAN)}}};
    RaycastBatch(rays, hits);
    EXPECT_EQ(hits[0].collider, row[1].Get());
    // The buffer still holds colliders from the query above, so a ray that misses or is not finite
    // has to clear its entry.
    EXPECT_FALSE(hits[1].collider || hits[2].collider);
}

TEST(Queries, MeshColliderFollowsItsMeshAndMayBeEmpty) {
    Stage stage;
    auto mesh = Groove();
    stage.Await(BakeMeshes({mesh, nullptr}));
    auto& collider = AddMeshCollider(NodeAt({}), mesh);
    const Ray down{{0, 5, 0}, -kUp};
    EXPECT_FLOAT_EQ(Raycast(down)->distance, 5);
    collider.SetConvex(true);
    EXPECT_FLOAT_EQ(Raycast(down)->distance, 4);

    for (Vec3& position : mesh->positions) position.y = 2;
    // The same mesh object is passed again after its positions changed, so SetMesh may not skip
    // the work because the pointer is equal.
    collider.SetMesh(mesh);
    EXPECT_FLOAT_EQ(Raycast(down)->distance, 3) << "a flat hull";
    collider.SetMesh(std::make_shared<graphics::Mesh>());
    EXPECT_FALSE(Raycast(down));
}

TEST(Queries, PenetrationAndBodySweep) {
    Stage stage;
    auto& ground = AddGround();
    Body& body = AddKinematicBody(NodeAt({0, 2, 0}));
    auto& sphere = AddSphereCollider(body.GetNode(), 0.2f);
    AddBoxCollider(body.GetNode().AddChild("Foot", {1, -1, 0}), Vec3(0.2f));

    auto hit = body.Sweep(-kUp, 5);
    ASSERT_TRUE(hit);
    // The foot, not the sphere, meets the ground first: its underside is at 2 - 1 - 0.1 = 0.9, the
    // sphere's at 1.8.
    EXPECT_NEAR(hit->distance, 0.9f, 1e-4f);
    EXPECT_CLOSE(hit->normal, kUp, 1e-4f);

    // All that its colliders meet on the way, nearest first; a buffer takes as many as it holds.
    AddBoxCollider(NodeAt({0, 1, 0}), {0.4f, 0.1f, 0.4f});
    std::array<Hit, 4> hits;
    // The sphere meets the new box at 1.8 - 1.05 = 0.75 and the ground at 1.8, and the foot passes
    // beside the box and meets the ground at 0.9.
    ASSERT_EQ(body.SweepAll(-kUp, 5, hits), 3u);
    EXPECT_NEAR(hits[0].distance, 0.75f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 0.9f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 1.8f, 1e-4f);
    std::array<Hit, 1> nearest;
    ASSERT_EQ(body.SweepAll(-kUp, 5, nearest), 1u);
    EXPECT_NEAR(nearest[0].distance, 0.75f, 1e-4f);
    EXPECT_EQ(body.SweepAll(-kUp, 0.5f, hits), 0u);

    // At -0.1 the sphere's centre is already below the surface, and the way out must still lead
    // up, by 0.3.
    for (float height : {0.15f, -0.1f}) {
        auto way = ComputePenetration(sphere, {{3, height, 0}}, ground, ground.GetNode().WorldPose());
        ASSERT_TRUE(way);
        EXPECT_CLOSE(way->direction * way->distance, Vec3(0, 0.2f - height, 0), 1e-4f);
    }
    EXPECT_FALSE(ComputePenetration(sphere, {{3, 0.21f, 0}}, ground, ground.GetNode().WorldPose()));
}

}  // namespace
}  // namespace atrium::physics

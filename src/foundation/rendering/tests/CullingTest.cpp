/*
 * Checks what gets shown or hidden: level-of-detail bands, avatars culled by distance, view and
 * walls, occlusion by rays, and frustum culling. Each test builds a stage with one camera at the
 * origin, creates the manager before the objects that register with it, moves things by hand and
 * steps the stage so that the manager can react. A positive z is therefore a distance in front of
 * the viewer, and a negative one lies behind.
 */
#include <gmock/gmock.h>

#include "foundation/rendering/frustum/CullingManager.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/rendering/lod/CullingManager.h"
#include "foundation/rendering/lod/GenericLodController.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scenes.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"

namespace atrium::rendering {
namespace {

using namespace test;
using scene::Node;
using testing::ElementsAre;

/// A camera at the origin that looks along +z.
struct Hall {
    explicit Hall(AppOptions options = {}) : stage(std::move(options)) { camera.GetNode().tag = "MainCamera"; }

    Node& At(Vec3 position) {
        Node& node = Node::Create("Thing");
        node.SetPosition(position);
        return node;
    }
    Node& Wall(float z, float width = 10) {
        // The box is centred on its node: with the default width it spans x from -5 to 5, and a
        // wall at z = 4 is 0.1 thick around that plane.
        return physics::AddBoxCollider(At({0, 0, z}), {width, 10, 0.1f}).GetNode();
    }

    // Has to stay declared before the camera: members are initialised in order, and the camera's
    // node is created once the stage stands.
    Stage stage;
    graphics::Camera& camera = Node::Create("Camera").Add<graphics::Camera>();
};

struct Nametag : scene::Component, INametag {
    void HideNametag() override {}
    void ShowNametag() override {}
    void SetNametagLookAtCamera(Ref<graphics::Camera>) override {}
    void SetNametagToggle(bool visible) override { toggles.push_back(visible); }
    std::vector<bool> toggles;
};

// Gives the root what registration asks for, above all a name tag among its children, and marks
// the controller as initialised by hand because no avatar is loaded here. An AvatarManager must
// exist already, since registration answers -1 without one. The tiny default radius keeps the
// avatar close to a point, so that distances and view edges can be read from its position.
LodController& AddAvatar(Node& root, int levels = 6, float radius = 0.01f) {
    root.AddChild("Highlighter").Add<Nametag>();
    auto& controller = root.Add<LodController>();
    controller.lodGroup = root.Add<graphics::LodGroup>();
    controller.lodGroup->levels.resize(levels);
    controller.initialized = true;
    EXPECT_GE(AvatarManager::RegisterAvatar(controller, root, radius), 0);
    return controller;
}

TEST(GenericLodController, ShowsABandUpToItsLevel) {
    Hall hall;
    Node::Create("Manager").Add<AvatarManager>();
    Node& thing = hall.At({});
    thing.AddChild("Highlighter").Add<Nametag>();
    Node& detail = thing.AddChild("Detail");
    thing.Add<GenericLodController>([&](auto& controller) {
        controller.radius = 0.01f;
        controller.bands = {{.index = 1, .gameObjects = {detail}}};
    });
    // Band 1 is shown at levels 0 and 1. At 0.9 the thing is at level 0 and at 2 it is at level 1,
    // so the detail is on; at 5 it is at level 2, and at -2 it is behind the camera, so the detail
    // is off.
    for (auto [z, shown] : {std::pair(2.f, true), {5.f, false}, {0.9f, true}, {-2.f, false}}) {
        thing.SetPosition({0, 0, z});
        hall.stage.Step(2);
        EXPECT_EQ(detail.IsActive(), shown) << z;
    }
}

TEST(AvatarCulling, StepsThroughTheBandsAndHidesBehindWalls) {
    Hall hall;
    Node::Create("Manager").Add<AvatarManager>();
    Node& avatar = hall.At({});
    LodController& controller = AddAvatar(avatar);
    for (int level = 0; float distance : {0.9f, 2.9f, 8.9f, 11.9f, 18.9f, 59.f, 159.f, 161.f}) {
        avatar.SetPosition({0, 0, distance});
        hall.stage.Step(2);
        EXPECT_EQ(controller.lodDistance, level);
        // The counter moves on here, after the level was compared. The group has levels 0 to 5, so
        // 59 metres, level 5, is still visible, while 159 and 161, levels 6 and 7, are not.
        EXPECT_EQ(controller.isVisible, level++ < 6) << distance;
    }

    avatar.SetPosition({0, 0, 5});
    Node& wall = hall.Wall(4);
    hall.stage.Step(2);
    EXPECT_FALSE(controller.isVisible);
    // Five metres would be level 2; the hidden avatar is forced to 6 instead, one past the last of
    // its six levels.
    EXPECT_EQ(controller.lodGroup->forcedLevel, 6);
    // The wall now spans x from -0.5 to 9.5 and still covers the head. A ray aimed a metre to the
    // left of it crosses z = 4 at x = -0.8, past the wall's edge.
    wall.SetPosition({4.5f, 0, 4});  // lets the leftmost ray pass
    hall.stage.Step(2);
    EXPECT_TRUE(controller.isVisible);
    EXPECT_EQ(controller.lodIndex, 2);
    // While nothing moves the rays are not cast again; whatever comes, goes or is switched is seen at once.
    Node& screen = hall.Wall(3);
    hall.stage.Step(2);
    EXPECT_FALSE(controller.isVisible);
    screen.Get<physics::Collider>()->SetEnabled(false);
    hall.stage.Step(2);
    EXPECT_TRUE(controller.isVisible);
    screen.Get<physics::Collider>()->SetEnabled(true);
    hall.stage.Step(2);
    EXPECT_FALSE(controller.isVisible);
    screen.Destroy();
    hall.stage.Step(2);
    EXPECT_TRUE(controller.isVisible);
}

// A head moves a little in every frame, and the rays are cast again only once it has gone a little way from where they
// were cast towards: a head that creeps out from behind a wall a centimetre a frame is seen soon after it comes clear.
TEST(AvatarCulling, AHeadThatCreepsOutFromBehindAWallIsSeenSoonAfterItComesClear) {
    Hall hall;
    Node::Create("Manager").Add<AvatarManager>();
    Node& avatar = hall.At({-0.45f, 0, 5});
    LodController& controller = AddAvatar(avatar);
    // Up to x = 0.5 at z = 4: the rightmost ray, aimed a metre to the side of the head, passes it from x = -0.375.
    physics::AddBoxCollider(hall.At({-4.5f, 0, 4}), {10, 10, 0.1f});
    hall.stage.Step(2);
    ASSERT_FALSE(controller.isVisible);
    float seenFrom = 0;
    // Zero stands for "not seen yet". It cannot be mistaken for a position, because x runs from
    // -0.44 to -0.25.
    for (int step = 1; step <= 20 && !seenFrom; ++step) {
        const float x = -0.45f + 0.01f * float(step);
        avatar.SetPosition({x, 0, 5});
        hall.stage.Step(1);
        if (controller.isVisible) seenFrom = x;
    }
    // The ray comes free at -0.375, so being seen before -0.38 would be too early. The upper bound
    // leaves a few steps of a centimetre, such as -0.37, -0.36 and -0.35, for the rays to be cast
    // again.
    EXPECT_GT(seenFrom, -0.38f);
    EXPECT_LT(seenFrom, -0.34f);
}

// Out of view an avatar casts no rays; back in view, it is judged anew whether the wall went meanwhile or not.
TEST(AvatarCulling, OutOfViewCastsNoRaysAndBackInViewIsJudgedAnew) {
    for (bool wallStays : {true, false}) {
        Hall hall;
        Node::Create("Manager").Add<AvatarManager>();
        LodController& controller = AddAvatar(hall.At({0, 0, 5}));
        Node& wall = hall.Wall(4);
        hall.stage.Step(2);
        ASSERT_FALSE(controller.isVisible);
        hall.camera.GetNode().SetRotation(Euler(0, 180, 0));
        hall.stage.Step(2);
        // Taken away while the camera looks the other way. An old answer kept over the turn would
        // fail this run, and an avatar shown merely because it is back in view would fail the one
        // where the wall stays.
        if (!wallStays) wall.SetActive(false);
        hall.stage.Step(2);
        EXPECT_FALSE(controller.isVisible);
        hall.camera.GetNode().SetRotation({});
        hall.stage.Step(3);
        EXPECT_EQ(controller.isVisible, !wallStays) << wallStays;
    }
}

TEST(AvatarCulling, APhotoSeesBehindTheViewerAndLeavesTheRadiiAsTheyWere) {
    Hall hall;
    Node::Create("Manager").Add<AvatarManager>();
    // Both stand behind the camera, but the second has a radius of 4 at a distance of 2, so its
    // sphere reaches around the viewer and it is visible even without a photo.
    LodController &behind = AddAvatar(hall.At({0, 0, -5})), &large = AddAvatar(hall.At({0, 0, -2}), 6, 4);
    // The last round switches the override off again: a radius left enlarged would keep the first
    // avatar visible.
    for (bool photo : {false, true, false}) {
        AvatarManager::OverrideSize(photo);
        hall.stage.Step(2);
        EXPECT_EQ(behind.isVisible, photo);
        EXPECT_TRUE(large.isVisible);
    }
}

TEST(AvatarCulling, HasAHundredSlotsWhileItsManagerLivesAndTogglesNametags) {
    Hall hall;
    Puppet user([&] { hall.stage.Step(); });
    Node& manager = Node::Create("Manager").Add<AvatarManager>().GetNode();
    std::vector<Ref<LodController>> all;
    for (int i = 0; i < 100; ++i) all.push_back(AddAvatar(hall.At({0, 0, 2})));
    Node& first = all[0]->GetNode();
    auto& late = first.Add<LodController>();
    // The hundred avatars above hold slots 0 to 99, so one more is refused.
    EXPECT_EQ(AvatarManager::RegisterAvatar(late, first, 1), -1);
    AvatarManager::UnregisterAvatar(*all[7]);
    // The refused attempt must not use up slot 7, which was just freed; the next line expects to
    // receive it.
    EXPECT_EQ(AvatarManager::RegisterAvatar(late, hall.At({}), 1), -1);  // it has no name tag
    EXPECT_EQ(AvatarManager::RegisterAvatar(late, first, 1), 7);

    // The tags start out shown, so the first press of the chord hides them and the second brings
    // them back.
    for (int press = 0; press < 2; ++press) user.PressKeys({Key::LeftControl, Key::T});
    EXPECT_THAT(first.GetInChildren<Nametag>()->toggles, ElementsAre(false, true));

    manager.DestroyNow();
    // Unregistering after the manager is gone has to be harmless, as avatars may outlive it.
    AvatarManager::UnregisterAvatar(late);
    EXPECT_EQ(AvatarManager::RegisterAvatar(late, first, 1), -1);
}

TEST(Occlusion, HidesWhatIsFarBehindAWallOrWellOutOfView) {
    for (bool capturing : {false, true}) {
        Hall hall({.arguments = {capturing ? "-HQCapture" : ""}});
        Node::Create("System").Add<OcclusionSystem>();
        hall.Wall(1, 1);
        // The wall is 1 wide at z = 1, so it spans x from -0.5 to 0.5. The first prop is 2 metres
        // behind it and hidden; the second, half a metre behind, is still shown. The line to (4,
        // 0, 3) crosses z = 1 at x = 1.33, clear of the wall, and (6, 0, 3) is about 63 degrees
        // off the axis, out of view. With the capture option none of them is told that it is
        // invisible.
        const std::pair<Vec3, bool> cases[] = {
            {{0, 0, 3}, false}, {{0, 0, 1.5f}, true}, {{4, 0, 3}, true}, {{6, 0, 3}, false}};
        for (auto [position, seen] : cases) {
            auto& prop = hall.At(position).Add<Occludable>();
            hall.stage.Step(3);
            EXPECT_EQ(prop.WasToldInvisible(), !seen && !capturing) << position.x << " " << position.z;
        }
    }
}

TEST(Occlusion, CastsRaysOnlyForPointsInViewAndDrawsThemByWhatTheyMet) {
    Hall hall;
    auto& system = Node::Create("System").Add<OcclusionSystem>();
    system.drawDebug = true;
    hall.Wall(1, 1);
    for (Vec3 position : {Vec3(0, 0, 3), {4, 0, 3}, {6, 0, 3}, {0, 0, -3}}) hall.At(position).Add<Occludable>();
    hall.stage.Step(2);
    std::vector<Color> rays;
    for (const auto& line : scene::FindAll<graphics::LineRenderer>()) rays.push_back(line->startColor);
    // The one behind the wall ends in red where it met it; the clear one is drawn whole. The other two got none.
    EXPECT_THAT(rays, testing::UnorderedElementsAre(kRed, kYellow));
}

TEST(Occlusion, AnObjectThatComesIntoViewIsShownWhateverElseChanges) {
    Hall hall;
    Node::Create("System").Add<OcclusionSystem>();
    auto& prop = hall.At({0, 0, -3}).Add<Occludable>();
    std::vector<bool> told;
    prop.onVisibilityChange.Add([&](bool visible) {
        told.push_back(visible);
        // Adds another object while the system is reporting, so the set it works on changes in the
        // middle of a round.
        hall.At({}).Add<Occludable>();
    });
    hall.stage.Step(3);

    // Moved while disabled, the prop returns in a new place. The earlier "invisible" must not
    // stick, and one false followed by one true is the whole expected history.
    prop.SetEnabled(false);
    prop.GetNode().SetPosition({0, 0, 3});
    prop.SetEnabled(true);
    hall.stage.Step(3);
    EXPECT_THAT(told, ElementsAre(false, true));
}

TEST(FrustumCulling, SwitchesWhatLeavesTheViewAndHoldsFiveHundred) {
    Hall hall;
    auto& manager = Node::Create("Manager").Add<frustum::CullingManager>();
    manager.targetCamera = hall.camera;
    manager.drawOnlyCulled = true;
    Node& prop = hall.At({});
    auto& renderer = prop.Add<graphics::MeshRenderer>();
    prop.Add<frustum::CullMesh>();
    auto& handler = prop.Add<frustum::CullHandler>();
    for (float z : {-3, 3, -3}) {
        prop.SetPosition({0, 0, z});
        hall.stage.Step();
        EXPECT_EQ(renderer.IsEnabled(), z > 0);
    }

    // The prop's own handler has the first place, so 499 more make five hundred, and the next is
    // turned away with -1.
    for (int i = 1; i < 500; ++i) hall.At({}).Add<frustum::CullHandler>();
    EXPECT_EQ(hall.At({}).Add<frustum::CullHandler>().managerIndex, -1);
    // Disabling gives the place back at once: the next handler receives index 0, which the first
    // one held.
    handler.SetEnabled(false);
    EXPECT_EQ(hall.At({}).Add<frustum::CullHandler>().managerIndex, 0);
}

}  // namespace
}  // namespace atrium::rendering

/*
 * Exercises how an avatar's parts choose a level of detail, shape their meshes and appear in a
 * mirror, on a stage without other players. A bare three-level part tests the choice of level
 * directly; the Room helper puts a remote avatar before a camera, with or without a culling
 * manager. Room's avatar starts with its face hidden, so tests step the stage until a level is
 * shown before they read ActiveBodyComponent. Weights, masks and baked shapes are read back from
 * the meshes themselves.
 */
#include <gtest/gtest.h>

#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/Register.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LodGroup.h"
#include "platform/relay/WireValue.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar {
namespace {

using rendering::AvatarManager;
using scene::Node;

/// A part with three levels, each a node with a mesh component.
struct ThreeLevels {
    explicit ThreeLevels(int groupLevels = 0) {
        Node& part = root.AddChild("Part");
        if (groupLevels > 0) part.Add<graphics::LodGroup>().levels.resize(size_t(groupLevels));
        std::vector<Ref<AvatarBodyComponent>> levels;
        for (int i = 0; i < 3; ++i)
            levels.push_back(part.AddChild(fmt::format("Level{}", i)).Add<AvatarBodyComponent>());
        face = part.Add<AvatarFace>([&](AvatarFace& face) { face.bodyComponents = levels; });
    }
    // Gives the one active level, -1 for none and -2 once a second is found. The -2 sticks, since
    // it no longer equals -1, so a match with an expected level also proves that the other two are
    // off.
    int Active() const {
        int active = -1;
        for (int i = 0; i < 3; ++i) {
            if (face->bodyComponents[size_t(i)]->GetNode().IsActiveSelf()) active = active == -1 ? i : -2;
        }
        return active;
    }
    // Initialised before the constructor's body runs, although declared below it, so the body can
    // already add children.
    Node& root = Node::Create("Avatar");
    Ref<AvatarFace> face;
};

TEST(AvatarBodyPart, ShowsOneLevelRaisedToTheSkipLevelOrNoneWhileCulled) {
    struct Case {
        int skip;
        bool visible;
        int level, active;
    };
    // Level 7 is cut to 2, the last of three; level 0 is raised to 1 by the skip level; the
    // invisible part shows nothing although level 1 is passed.
    for (const Case& c : {Case{0, true, 7, 2}, {0, true, 1, 1}, {1, true, 0, 1}, {0, false, 1, -1}}) {
        test::Stage stage;
        AvatarManager::SkipAvatarLevel() = c.skip;
        ThreeLevels part;
        part.face->SetLod(c.visible, c.level);
        EXPECT_EQ(part.Active(), c.active) << c.skip << " " << c.level;
        EXPECT_EQ(bool(part.face->ActiveBodyComponent), c.active >= 0);
    }
    test::Stage stage;
    // The group has levels 0 to 3 and the part has three meshes. Level 4 lies past the group's
    // end, so the part counts as invisible even though SetLod was passed true; the group gets the
    // 4 unclamped, while the mesh stays at its last level, 2.
    ThreeLevels grouped(4);
    grouped.face->SetLod(true, 4);
    EXPECT_FALSE(grouped.face->IsVisible);
    EXPECT_EQ(grouped.Active(), 2);
    EXPECT_EQ(grouped.face->Get<graphics::LodGroup>()->forcedLevel, 4);
}

/// An avatar as others see it, standing in front of a camera, in a room with or without an avatar manager.
struct Room {
    explicit Room(bool withManager) {
        Register();
        Node& eye = Node::Create("Camera");
        eye.SetPosition({0, 1.5f, -2});
        eye.tag = "MainCamera";
        eye.Add<graphics::Camera>();
        if (withManager) manager = Node::Create("AvatarManager").Add<rendering::AvatarManager>();
        avatar = scene::Build("Someone", BuildRemoteAvatar);
        avatar->Get<Avatar>()->Wear(Presets()[1]);
    }
    Ref<AvatarBodyComponent> FaceShown() const {
        return avatar->GetInChildren<AvatarFace>(scene::Search::All)->ActiveBodyComponent;
    }
    // Declared first, so it exists before the constructor's body creates nodes and is destroyed
    // after the two references below.
    test::Stage stage;
    Ref<rendering::AvatarManager> manager;
    Ref<Node> avatar;
};

TEST(AvatarLodController, WithoutCullingAnAvatarShowsAtTheFinestAllowedLevel) {
    Room room(false);
    // Set after the avatar is built but before the first step. The level is chosen during the
    // steps, so the setting still counts.
    AvatarManager::SkipAvatarLevel() = 1;
    EXPECT_FALSE(room.FaceShown());
    room.stage.Step(4);
    ASSERT_TRUE(room.FaceShown());
    EXPECT_EQ(room.FaceShown()->GetNode().name, "Avatar_LOD1");
    EXPECT_EQ(room.avatar->Get<graphics::LodGroup>()->forcedLevel, 1);
}

TEST(AvatarLodController, ARegisteredAvatarWaitsHiddenForItsFirstReport) {
    Room room(true);
    room.stage.Step(4);
    const auto controller = room.avatar->Get<AvatarLodController>();
    ASSERT_TRUE(controller->IsRegistered());
    // Two metres away: the second band.
    room.stage.Step(4);
    EXPECT_EQ(controller->lodIndex, 1);
    ASSERT_TRUE(room.FaceShown());
    EXPECT_EQ(room.FaceShown()->GetNode().name, "Avatar_LOD1");

    // Once the manager is gone, registering again takes the path without culling.
    room.manager->GetNode().DestroyNow();
    // Switching the avatar off and on makes the controller register anew. No step follows, so the
    // face has to be shown during the activation itself.
    room.avatar->SetActive(false);
    room.avatar->SetActive(true);
    EXPECT_FALSE(controller->IsRegistered());
    EXPECT_TRUE(room.FaceShown());
}

TEST(AvatarBeard, ADriveWithoutAMeshIsSkippedAndTheBeardFollowsTheJawLater) {
    Room room(false);
    const auto beard = room.avatar->GetInChildren<AvatarBeard>(scene::Search::All);
    ASSERT_TRUE(beard);
    AvatarDataModel model = AvatarDataModel::Sized();
    model.faceWeights[size_t(FaceIndex(FaceSlot::jawDrop))] = 80;
    // No mesh is active yet, so the values have nowhere to go; the call must return without
    // switching the beard off.
    beard->SetBlendShapeValues(model);  // still culled
    EXPECT_TRUE(beard->IsEnabled());
    room.stage.Step(4);
    ASSERT_TRUE(beard->ActiveBodyComponent);
    beard->SetBlendShapeValues(model);
    // The beard's mesh has its own numbering: the weight from the face's jawDrop slot drives shape
    // 0.
    EXPECT_EQ(beard->ActiveBodyComponent->mesh->BlendShapeWeight(0), 80);
}

// Between two frames of a stream the face weights are not given again: a level switched to meanwhile must have them
// at once all the same.
TEST(AvatarFace, ALevelSwitchedToBetweenFramesShowsTheStreamsFace) {
    Room room(false);
    room.stage.Step(4);
    const Ref<AvatarBodyComponent> first = room.FaceShown();
    ASSERT_TRUE(first);
    AvatarDataModel model = AvatarDataModel::Sized(true);
    const size_t jaw = FaceIndex(FaceSlot::jawDrop);
    model.faceWeights[jaw] = 80;
    AvatarTransportPacket packet;
    packet.Queue(model, 40, false);
    const ByteView bytes = packet.Write();
    relay::StreamReader reader(Value::Array{relay::ToWire(Bytes(bytes.begin(), bytes.end()))});
    room.avatar->Get<AvatarModelObservable>()->ReadStream(reader, {});
    room.stage.Step(2);
    ASSERT_EQ(first->mesh->BlendShapeWeight(int(jaw)), 80);
    const Ref<AvatarFace> face = room.avatar->GetInChildren<AvatarFace>(scene::Search::All);
    // Forces the next coarser level by hand. No further frame is read, so the 80 on the new mesh
    // has to come from weights the face has kept.
    face->SetLod(true, face->LODDistance + 1);
    room.stage.Step();
    const Ref<AvatarBodyComponent> second = room.FaceShown();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->mesh->BlendShapeWeight(int(jaw)), 80);
}

TEST(AvatarBeard, ItsSwitchesCutAFourByFourMask) {
    test::Stage stage;
    Register();
    Node& root = Node::Create("Avatar");
    root.Add<Avatar>();
    Node& beard = scene::Instantiate(scene::FindTemplate("Beard/Beard"), {.parent = root});
    model::AvatarLook look;
    // Ten switches for sixteen cells, with just number 5 on. A cell's number is x + 4 * y: (1, 1)
    // is 5 and stays, (0, 1) is 4 and is cut, (3, 3) is 15 and, having no switch, stays.
    for (int i = 0; i < 10; ++i)
        look.head.beardElements.beardBoolElements.push_back({fmt::format("part{}", i), i == 5});
    // The result is false here, where there are switches to cut by, and true further down for a
    // look without any.
    ASSERT_FALSE(beard.Get<AvatarBeard>()->SetBeardShape(look));
    const auto mask = beard.Get<AvatarBeard>()->bodyComponents[0]->mesh->GetPropertyBlock(0).GetTexture("_ClipMask");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetPixel(1, 1).r, 1);  // element 5
    EXPECT_EQ(mask->GetPixel(0, 1).r, 0);  // element 4
    EXPECT_EQ(mask->GetPixel(3, 3).r, 1);  // past the list
    EXPECT_TRUE(beard.Get<AvatarBeard>()->SetBeardShape(model::AvatarLook{}));
}

TEST(AvatarBody, ALookThatLeavesTheBodyAsItWasKeepsItsBakeAndOneThatShapesItBakesAgain) {
    Room room(false);
    const auto body = room.avatar->GetInChildren<AvatarBody>(scene::Search::All);
    // The bake sits on the first level's node, in the renderer that is not skinned; an empty
    // pointer means that there is none.
    const auto baked = [&] {
        for (const auto& renderer : body->bodyComponents[0]->GetNode().GetAll<graphics::MeshRenderer>()) {
            if (!renderer.As<graphics::SkinnedMeshRenderer>()) return renderer->mesh;
        }
        return std::shared_ptr<graphics::Mesh>();
    };
    model::AvatarLook look = Presets()[0];
    body->SetConfig(look, {}, {});
    // Holding this pointer keeps the first bake alive, so a later mesh cannot take over its
    // address and comparing pointers is enough to tell a new bake.
    const auto first = baked();
    ASSERT_TRUE(first);
    look.body.shaderColorElements.push_back({"_ColorCloth", "#102030ff"});
    body->SetConfig(look, {}, {});
    EXPECT_EQ(baked(), first);
    ASSERT_FALSE(look.body.shapes.empty());
    for (model::Shape& shape : look.body.shapes) shape.v += 30;
    body->SetConfig(look, {}, {});
    ASSERT_NE(baked(), first);
    EXPECT_NE(baked()->positions, first->positions);
}

TEST(AvatarBody, ALooksShapesDriveTheFirstMatchingShapeAndNoneBeyondTheMeshsCount) {
    Room room(false);
    const auto body = room.avatar->GetInChildren<AvatarBody>(scene::Search::All);
    model::AvatarLook look = Presets()[0];
    look.body.shapes.clear();
    // The twenty entries share the weight 40, so the 60 found on shape 4 cannot come from this
    // look: it is left from the one worn in Room.
    for (int i = 0; i < 20; ++i) look.body.shapes.push_back({i == 0 ? "fat" : i == 12 ? "male" : "other", 40});
    body->SetConfig(look, {}, {});
    const auto& skinned = *body->bodyComponents[0]->mesh;
    EXPECT_EQ(skinned.BlendShapeWeight(1), 40);  // "fat"
    EXPECT_EQ(skinned.BlendShapeWeight(4), 60);  // still the preset's: "male" stood at 12, past the mesh's 8
}

}  // namespace
}  // namespace atrium::avatar

namespace atrium::avatar {
namespace {

TEST(AvatarMirror, ShowsTheUsersOwnLookInTheUsersPose) {
    test::Stage stage;
    Register();
    Node& rig = Node::Create("Rig");
    const Ref<Node> head = rig.AddChild("Head", {0, 1.6f, 0});
    head->tag = "MainCamera";
    head->Add<graphics::Camera>();
    // PlayArea() is looked up through this rig, so the rig has to stand before the avatar is built
    // under it.
    rig.Add<toolkit::Rig>().head = head;
    scene::Build("LocalAvatar", BuildLocalAvatar, {.parent = toolkit::Rig::PlayArea()});
    AddMirror(Node::Create("Room"), {0, 0, 1.5f}, 0);
    stage.Step(10);
    const auto mirror = scene::FindFirst<AvatarMirror>();
    ASSERT_TRUE(mirror && mirror->MirrorAvatar());
    EXPECT_TRUE(mirror->MirrorCamera()->IsEnabled());
}

}  // namespace
}  // namespace atrium::avatar

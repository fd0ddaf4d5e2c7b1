#include <gtest/gtest.h>

#include "people/avatar/classic/ExpressionProvider.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar {
namespace {

using namespace test;
using classic::ClassicAvatar;
using scene::Node;

TEST(OculusHandTextureOverride, RequestsMadeEarlyAreAppliedOnceTheHandsStand) {
    Stage stage;
    Node& root = Node::Create("Classic");
    auto& restyle = root.Add<OculusHandTextureOverride>();
    restyle.SetFingerNail(true, Color::Rgb(0xC03030));
    restyle.SetHandColor(Color::Rgb(0x804020));  // replaces the nail request that still waits
    stage.Step(3);
    classic::BuildClassicAvatar(root);
    stage.Run(0.5s);
    ASSERT_TRUE(restyle.IsInitialized());
    for (const auto& hand : root.GetAllInChildren<classic::ClassicAvatarHand>()) {
        const auto& block = hand->RenderParts()[0]->Renderer()->GetPropertyBlock();
        EXPECT_EQ(block.GetColor("_Color"), Color::Rgb(0x804020));
        EXPECT_FALSE(block.Has("_NailLack"));
        EXPECT_EQ(block.GetTexture("_MainTex"), graphics::Texture::White());
    }

    restyle.SetFingerNail(true, Color::Rgb(0xC03030));
    restyle.SetConfig({}, {});
    stage.Run(0.5s);
    const auto& block =
        root.GetInChildren<classic::ClassicAvatarHand>()->RenderParts()[0]->Renderer()->GetPropertyBlock();
    EXPECT_EQ(block.GetFloat("_NailLack"), 1);
    EXPECT_EQ(block.GetColor("_Color"), Color::Rgb(0x804020));  // both live in the one block
}

TEST(AvatarBlendShapeProviderOculusBase, PutsTheExpressionsInTheirSlots) {
    Stage stage;
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    auto& provider = *root->GetInChildren<AvatarBlendShapeProviderOculusBase>();
    std::vector<float> weights(kFaceWeights);
    provider.UpdatePose(weights);
    EXPECT_FALSE(provider.IsTracked());

    stage.Step(3);
    auto& expressions = root->GetInChildren<classic::ClassicAvatarBody>()->expressions;
    expressions[3] = 0.5f;    // eyes closed
    expressions[28] = 1;      // jaw drop
    expressions[26] = 0.25f;  // mouth right
    provider.UpdatePose(weights);
    EXPECT_TRUE(provider.IsTracked());
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::eyesClosed)], 50);
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::jawDrop)], 100);
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::mouthRight)], 25);
    EXPECT_EQ(weights[29], 0);
}

TEST(OculusHandCollider, PutsMirroredTriggersOnTheIndexTips) {
    Stage stage;
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    stage.Run(0.5s);
    const auto& colliders = *root->Get<OculusHandCollider>();
    ASSERT_TRUE(colliders.Collider(xr::Side::Left) && colliders.Collider(xr::Side::Right));
    EXPECT_EQ(colliders.Collider(xr::Side::Left)->Center(), Vec3(0, 0, 0.02f));
    EXPECT_EQ(colliders.Collider(xr::Side::Right)->Center(), Vec3(0, 0, -0.02f));
    EXPECT_EQ(colliders.Collider(xr::Side::Left)->GetNode().Parent()->name, "hand_l_index_tip");
}

}  // namespace
}  // namespace atrium::avatar

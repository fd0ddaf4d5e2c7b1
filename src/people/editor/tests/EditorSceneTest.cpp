#include "people/editor/tests/EditorFixture.h"
#include "platform/base/Json.h"

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, ALookEasesOntoTheMirrorAvatarAndItsCopy) {
    Open();
    model::AvatarPreset look;
    look.name = "Test";
    look.head.shapes = {{"fs_round", 80}, {"ns_enlarge", 40}};
    int done = 0;
    AppHandler::onLoadAvatarPrefabDone().Add([&] { ++done; });
    AppHandler::Instance()->LoadAvatarPrefab(look);
    sim.Run(200ms);
    const float halfway = FaceWeight("fs_round");
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 80);
    sim.Run(400ms);
    EXPECT_FLOAT_EQ(FaceWeight("fs_round"), 80);
    const auto& copy = BlendshapeHandler::Instance()->avatarSkinnedMeshRendererVR;
    EXPECT_FLOAT_EQ(copy->BlendShapeWeight(copy->mesh->FindBlendShape("fs_round")), 80);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(JsonHandler::Instance()->currentAvatarObj.name, "Test");
}

}  // namespace
}  // namespace atrium::editor::test

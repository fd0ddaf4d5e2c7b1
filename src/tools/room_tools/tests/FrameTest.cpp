/*
 * Puts a resizable frame through one life: sizing, baking, hiding its shadow and being destroyed.
 * New size and offset values are gathered and answered by a single bake, whose still mesh then
 * stands in for the skinned one.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/frame/ToolFrameResizable.h"

namespace atrium::test {
namespace {

using room_tools::ToolFrameResizable;

TEST(Frame, FollowsTheScreensSizeAndOffsetWithOneBakePerFrame) {
    Stage stage;
    ToolFrameResizable& frame = room_tools::AddResizableFrame(scene::Node::Create("Screen"), "Frame");
    stage.Step(10);
    const int before = frame.BakeCount();
    frame.SetSize({1.6f, 0.9f});
    frame.SetOffset({0.1f, 0.2f, 0.3f});
    stage.Run(0.2s);
    EXPECT_EQ(frame.BakeCount(), before + 1) << "two changes in a frame make one bake";
    // Half of 1.6 by 0.9, measured from Root, which carries the offset by itself.
    EXPECT_EQ(frame.anchors.TopRight->LocalPosition(), Vec3(0.8f, 0.45f, 0));
    EXPECT_EQ(frame.anchors.BottomLeft->LocalPosition(), Vec3(-0.8f, -0.45f, 0));
    EXPECT_EQ(frame.anchors.Root->LocalPosition(), Vec3(0.1f, 0.2f, 0.3f));
    // The shadow takes x and y of the offset but stays at depth 0.
    EXPECT_EQ(frame.shadow->LocalPosition(), Vec3(0.1f, 0.2f, 0));
    EXPECT_EQ(frame.shadow->LocalScale(), Vec3(1.6f, 0.9f, 1));

    // The still copy is shown in place of the skinned one, and spans the new size.
    EXPECT_FALSE(frame.displayFrame->IsEnabled());
    ASSERT_TRUE(frame.Baked() && frame.Baked()->IsEnabled());
    const Bounds bounds = frame.Baked()->mesh->GetBounds();
    // A border of 0.025 on each side makes the width 1.65.
    EXPECT_NEAR(bounds.size.x, 1.6f + 2 * 0.025f, 1e-3f);
    EXPECT_NEAR(bounds.center.x, 0.1f, 1e-3f);

    frame.enableShadow(false);
    EXPECT_FALSE(frame.shadow->IsActive());
    // Gone within the bake's wait: nothing more happens, and nothing fails.
    frame.SetSize({2, 1});
    stage.Step(2);
    frame.GetNode().Destroy();
    stage.Run(0.2s);
    // Matches both "Error" and "error".
    EXPECT_EQ(stage.log.Count("rror"), 0);
}

}  // namespace
}  // namespace atrium::test

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"

namespace atrium::room_tools {
namespace {

using Mode = WorkspaceCard::FillModeEnum;

TEST(WorkspaceCard, FitsItsPictureAsItsModeSaysAndHidesNone) {
    test::Stage stage;
    scene::Node& node = scene::Node::Create("Poster");
    node.SetLocalScale(Vec3(4));
    WorkspaceCard& card = WorkspaceCard::Build(node);
    graphics::Renderer& picture = *node.Find("Picture")->Get<graphics::Renderer>();
    // A picture twice as wide as high, on a place 3.3 times as wide as high.
    struct Case {
        Mode mode;
        Vec2 scale, offset;
        graphics::Wrap wrap;
    };
    constexpr float kPlane = 0.43f / 0.13f;
    for (const Case& fit : {Case{Mode::DefaultStretch, {1, 1}, {0, 0}, graphics::Wrap::Repeat},
                            Case{Mode::InnerFit, {kPlane / 2, 1}, {(1 - kPlane / 2) / 2, 0}, graphics::Wrap::Clamp},
                            Case{Mode::OuterFit, {1, 2 / kPlane}, {0, (1 - 2 / kPlane) / 2}, graphics::Wrap::Repeat}}) {
        auto texture = std::make_shared<graphics::Texture>(graphics::Image::Filled(200, 100, kWhite));
        texture->wrap = graphics::Wrap::Repeat;
        card.fitMode = fit.mode;
        card.SetTexture(texture);
        EXPECT_TRUE(picture.IsEnabled());
        EXPECT_LT(glm::distance(picture.OwnMaterial().TextureScale(), fit.scale), 1e-4f) << int(fit.mode);
        EXPECT_LT(glm::distance(picture.OwnMaterial().TextureOffset(), fit.offset), 1e-4f) << int(fit.mode);
        EXPECT_EQ(texture->wrap, fit.wrap) << int(fit.mode);
    }
    card.SetTexture(nullptr);
    EXPECT_FALSE(picture.IsEnabled());
}

}  // namespace
}  // namespace atrium::room_tools

/*
 * Builds a WorkspaceCard on a bare node in a test Stage and checks it without any network or room.
 * The first test gives the card a texture under three fill modes and reads scale, offset and wrap
 * back from the picture's material and from the texture itself. The second fills the icon chips
 * from a workspace, from capacity updates and from a slot, then reads their labels and active
 * flags. Its steps share one card, so each check sees what the earlier steps left behind.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/tiles/PropertyIcons.h"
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
    // About 3.31. For the 200 by 100 picture, InnerFit expects a scale of 1.65 across and an
    // offset of -0.33, so the picture keeps its height and leaves margins left and right. OuterFit
    // expects 0.60 upwards and an offset of 0.20, so a strip of a fifth is cut off at the top and
    // at the bottom.
    constexpr float kPlane = 0.43f / 0.13f;
    for (const Case& fit : {Case{Mode::DefaultStretch, {1, 1}, {0, 0}, graphics::Wrap::Repeat},
                            Case{Mode::InnerFit, {kPlane / 2, 1}, {(1 - kPlane / 2) / 2, 0}, graphics::Wrap::Clamp},
                            Case{Mode::OuterFit, {1, 2 / kPlane}, {0, (1 - 2 / kPlane) / 2}, graphics::Wrap::Repeat}}) {
        auto texture = std::make_shared<graphics::Texture>(graphics::Image::Filled(200, 100, kWhite));
        // The texture is new in each round and starts on Repeat, so the Clamp expected for
        // InnerFit can come from the card alone.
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

TEST(WorkspaceCard, EachPropertyIconShowsItsPartOfTheWorkspaceAndTheSlotIconsOnlyAnEmptySlot) {
    test::Stage stage;
    scene::Node& node = scene::Node::Create("Tile");
    WorkspaceCard& card = WorkspaceCard::Build(node);
    const auto chip = [&](std::string_view name) -> scene::Node& { return *node.Find("Icons")->Find(name); };
    const auto label = [&](std::string_view name) -> graphics::TextRenderer& {
        return *chip(name).Find("Label")->Get<graphics::TextRenderer>();
    };
    EXPECT_TRUE(graphics::HasIcon("sofa") && graphics::HasIcon("alert-circle-outline") && graphics::HasIcon("earth"));

    model::Workspace workspace{.uuid = "w",
                               .userEntry = model::UserEntry{.nickname = "", .role = "host"},
                               .config = {.title = "Studio",
                                          .speechToTextLocale = "de-DE",
                                          .publicAccess = true,
                                          .numMaxUsers = 20,
                                          .ageRestriction = "12"}};
    card.Show(workspace);
    EXPECT_EQ(label("Capacity").text, "20");
    EXPECT_EQ(label("Language").text, "DE");
    EXPECT_EQ(label("Age").text, "12");
    EXPECT_EQ(label("Role").text, "host");
    // An empty nick leaves its icon, without a label.
    EXPECT_TRUE(chip("Nick").IsActiveSelf());
    EXPECT_FALSE(label("Nick").IsEnabled());
    EXPECT_EQ(chip("Access").Find("Icon")->Get<graphics::TextRenderer>()->text, graphics::Icon("earth"));
    EXPECT_FALSE(chip("Warnings").IsActiveSelf()) << "as designed";

    // The second number is how many are inside. Zero is a real count and is shown, while -1 leaves
    // out the "of" line and keeps the limit alone.
    for (const auto& [current, text] :
         {std::pair(3, "<size=60%>3 of\n</size>20"), {0, "<size=60%>0 of\n</size>20"}, {-1, "<size=60%>20"}}) {
        card.UpdateCapacity(20, current);
        EXPECT_EQ(label("Capacity").text, text) << current;
    }

    // A slot with a configured workspace hides the slot's icons; an empty one shows its plan.
    card.InitSlotIcons({.license = "pro", .workspace = workspace});
    EXPECT_FALSE(chip("License").IsActiveSelf() || chip("Seats").IsActiveSelf());
    // A default workspace takes the place of the Studio one before the empty slot is shown. The
    // loop at the end expects none of the property icons to be left from Show.
    card.InitPropertyIcons(model::Workspace(), false);
    card.InitSlotIcons({.license = "pro"});
    EXPECT_TRUE(chip("License").IsActiveSelf());
    EXPECT_EQ(label("License").text, "pro");
    EXPECT_FALSE(label("Seats").IsEnabled());
    for (const char* property : {"Capacity", "Language", "Age", "Role", "Nick", "Access"})
        EXPECT_FALSE(chip(property).IsActiveSelf()) << property;
}

}  // namespace
}  // namespace atrium::room_tools

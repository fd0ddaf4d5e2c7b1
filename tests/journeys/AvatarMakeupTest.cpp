// The make-up table of the avatar editor beside the lobby: swatches under the fingertip, the pencil dipped in the
// palette, the hair bottle on the head, the nail pen and the pad, and the look that is saved with all of it.

#include <gtest/gtest.h>

#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/tools/MakeupTable.h"
#include "people/editor/tools/MakeupTools.h"
#include "platform/net/Http.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using editor::JsonHandler;
using editor::ShaderHandler;

constexpr std::string_view kTable = "AvatarEditor/MakeupTable/";

Color SkinColor(Client& client, const char* property) {
    return client.Ask([&] { return ShaderHandler::Instance()->avatarMaterial->GetColor(property); });
}

/// Moves the hand so that a point that it carries comes to the target.
void Bring(Client& client, Vec3 carried, Vec3 target, Side side = Side::Right) {
    client.MoveHandBy(target - carried, side, 0.3f);
}

Vec3 PositionOf(Client& client, std::string_view path) {
    return client.Ask([&] { return client.At(path).Position(); });
}

/// Where a tool is, also in the hand.
template <class Tool>
Vec3 ToolAt(Client& client, std::string_view child = {}) {
    return client.Ask([&] {
        scene::Node& tool = scene::FindFirst<Tool>()->GetNode();
        return child.empty() ? tool.Position() : tool.FindDeep(child)->Position();
    });
}

std::string ColorIn(const model::AvatarPreset& look, const std::string& property) {
    for (const model::ShaderElements* elements : {&look.head.shaderElements, &look.head.hairElements.shaderElements}) {
        for (const model::ShaderColorElement& element : elements->shaderColorElements) {
            if (element.n == property) return element.c;
        }
    }
    return "";
}

TEST(AvatarMakeup, SwatchesPencilBottleNailsAndPadChangeTheLookThatIsSaved) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(
        sim.RunUntil([&] { return host.Ask([] { return bool(scene::FindFirst<editor::MakeupPencil>()); }); }, 30s));
    sim.Run(3s);
    std::vector<xr::SimulatedHeadset::Vibration> pulses;
    host.Headset().OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& pulse) { pulses.push_back(pulse); });
    host.StandBefore(host.At(std::string(kTable) + "Title"), 0.55f);

    // Skin and eyes, by touch.
    const Color skinBefore = SkinColor(host, "_ColorSkin"), eyesBefore = SkinColor(host, "_ColorEyes");
    host.Poke(std::string(kTable) + "SkinSwatch/Face");
    host.Poke(std::string(kTable) + "EyeSwatch/Face");
    sim.Run(200ms);
    const Color skin = SkinColor(host, "_ColorSkin"), eyes = SkinColor(host, "_ColorEyes");
    EXPECT_NE(skin, skinBefore);
    EXPECT_GT(skin.r, skin.b);
    EXPECT_NE(eyes, eyesBefore);

    // The pencil takes the palette's colour under it, recolours its tip and gives one short pulse.
    ASSERT_TRUE(host.Grab(host.At(std::string(kTable) + "MakeupPencil")));
    const Ref<editor::MakeupPencil> pencil = host.Find<editor::MakeupPencil>();
    const Color pencilBefore = host.Ask([&] { return pencil->currentColor; });
    pulses.clear();
    Bring(host, ToolAt<editor::MakeupPencil>(host),
          PositionOf(host, std::string(kTable) + "MakeupPalette/Face") + Vec3(0, 0.005f, 0));
    sim.Run(200ms);
    const Color dipped = host.Ask([&] { return pencil->currentColor; });
    EXPECT_NE(dipped, pencilBefore);
    EXPECT_EQ(host.Ask([&] {
        const auto tip = pencil->GetNode().FindDeep("Tip")->Get<graphics::MeshRenderer>();
        return tip->GetPropertyBlock(int(tip->materials.size()) - 1).GetColor("_BaseColor");
    }),
              dipped);
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.front().side, Side::Right);
    EXPECT_FLOAT_EQ(pulses.front().seconds, 0.03f);
    EXPECT_FLOAT_EQ(pulses.front().amplitude, 1);
    host.Release();

    // The hair bottle on the head: hair and beard take its colours.
    ASSERT_TRUE(host.Grab(host.At(std::string(kTable) + "HairBottle")));
    const Vec3 head = host.Ask([] { return toolkit::Rig::Head()->Position(); });
    Bring(host, ToolAt<editor::HairBottle>(host), head + Vec3(0, 0.1f, 0));
    sim.Run(200ms);
    const Color hair = Color::Rgb(editor::kBottleHair[0]);
    EXPECT_EQ(host.Ask([] { return ShaderHandler::Instance()->hairMaterial->GetColor("_ColorHairMain"); }), hair);
    EXPECT_EQ(host.Ask([] { return ShaderHandler::Instance()->beardMaterial->GetColor("_ColorHairMain"); }), hair);
    host.Release();

    // The nail pen paints; the pad in the right hand wipes the left hand's nails.
    host.StandBefore(host.At(std::string(kTable) + "Title"), 0.55f);
    ASSERT_TRUE(host.Grab(host.At(std::string(kTable) + "NailPen")));
    host.MoveHandBy({-0.1f, 0.1f, 0.1f}, Side::Left);
    Bring(host, ToolAt<editor::NailPen>(host, "NailTip"),
          host.Ask([] { return toolkit::Rig::Hand(Side::Left)->Find("L_IndexNail")->Position(); }));
    sim.Run(200ms);
    const Color painted = *Color::Parse(editor::kNailPaintColor);
    EXPECT_EQ(SkinColor(host, "_ColorNails"), painted);
    EXPECT_FLOAT_EQ(host.Ask([] { return ShaderHandler::Instance()->avatarMaterial->GetFloat("_NailLack"); }), 1);
    host.Release();
    host.RestHand(Side::Left);

    ASSERT_TRUE(host.Grab(host.At(std::string(kTable) + "DeMakeupPad")));
    // Held in the right hand, it brushes the right hand's nails and leaves them.
    sim.Run(300ms);
    EXPECT_EQ(SkinColor(host, "_ColorNails"), painted);
    host.MoveHandBy({-0.1f, 0.1f, 0.1f}, Side::Left);
    Bring(host, host.Ask([] { return toolkit::Rig::Hand(Side::Left)->Find("L_IndexNail")->Position(); }),
          ToolAt<editor::DeMakeupPad>(host), Side::Left);
    sim.Run(200ms);
    EXPECT_EQ(SkinColor(host, "_ColorNails"), Color(0, 0, 0, 0));
    host.Release();

    // Saved as the current look, with the colours as "#RRGGBBAA" and a new preview.
    sim.Await(host.Ask([] { return JsonHandler::Instance()->SetCurrentToJson(); }));
    const model::AvatarPreset saved = host.Ask([] { return JsonHandler::Instance()->currentAvatarObj; });
    EXPECT_EQ(ColorIn(saved, "_ColorSkin"), JsonHandler::ColorText(skin));
    EXPECT_EQ(ColorIn(saved, "_ColorEyes"), JsonHandler::ColorText(eyes));
    EXPECT_EQ(ColorIn(saved, "_ColorNails"), "#00000000");
    const std::vector<net::Request> put = host.Requests("PUT http://atrium.test/avatar/current");
    ASSERT_FALSE(put.empty());
    EXPECT_NE(put.back().body.find(JsonHandler::ColorText(skin)), std::string::npos);
    const std::vector<net::Request> previews = host.Requests("POST http://atrium.test/avatar/current");
    ASSERT_FALSE(previews.empty());
    std::optional<graphics::Image> preview;
    for (const net::FormPart& part : net::ParseMultipartBody(previews.back()).value_or(std::vector<net::FormPart>())) {
        if (part.name == "img") preview = graphics::Image::Decode(AsBytes(part.content));
    }
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 512);
    EXPECT_EQ(preview->height, 512);
}

}  // namespace
}  // namespace atrium::test

/*
 * Checks four independent parts on a stage: a pausable delay, a renderer fade, the conversion of
 * old materials and page navigation. Each test builds its own nodes, hooks counters or strings to
 * the events and then steps the stage, since the components do their timed work in its frames. The
 * material test calls static functions and needs no nodes.
 */
#include <gmock/gmock.h>

#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/core/navigation/QVXDoozyNavigation.h"
#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/core/scene_tools/ToggleAlpha.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using graphics::Material;
using scene::Node;

TEST(DelayEvent, StandsStillWhilePaused) {
    Stage stage;
    int raised = 0;
    auto& delay = Node::Create("Delay").Add<DelayEvent>([&](DelayEvent& made) {
        made.delay = 2;
        made.onDelayFinished.Add([&] { ++raised; });
    });
    stage.Run(1s);
    delay.Pause();
    stage.Run(5s);
    delay.StartDelay();
    // StartDelay goes on from the second already spent: 1 + 0.9 = 1.9 s is still short of 2, and
    // the next 0.2 s pass it. The 5 s of pause do not count.
    stage.Run(0.9s);
    EXPECT_EQ(raised, 0);
    stage.Run(0.2s);
    EXPECT_EQ(raised, 1);
}

TEST(ToggleAlpha, FadesItsOwnMaterialAndSwitchesOffWhenGone) {
    Stage stage;
    Node& node = Node::Create("Panel");
    auto shared = Material::Create(graphics::shader::kUnlitTransparent);
    auto& renderer = AddMesh(node, graphics::shapes::Quad(), shared);
    auto& fade = node.Add<ToggleAlpha>();
    // The null entry checks that gaps in the list are skipped.
    fade.whichRenderer = {renderer, nullptr};
    std::string story;
    fade.OnFadeUp.Add([&] { story += "up "; });
    fade.OnFadeDown.Add([&] { story += "down "; });
    stage.Step();
    EXPECT_FALSE(renderer.IsEnabled());

    fade.Show();
    stage.Run(0.4s);
    // Halfway through, the renderer carries a faded material of its own while the shared one keeps
    // its alpha of 1, so other users of that material do not fade. The tolerance allows for whole
    // frames.
    EXPECT_NEAR(renderer.SharedMaterial()->MainColor().a, 0.5, 0.03);
    EXPECT_EQ(shared->MainColor().a, 1);
    stage.Run(1s);
    fade.Toggle();
    stage.Run(1s);
    EXPECT_EQ(story, "up down ");
    // The renderer is switched off only once the fade down has ended, as it was before the first
    // Show.
    EXPECT_FALSE(renderer.IsEnabled());
}

TEST(MaterialConverter, KeepsColourAndTextureOrMarksWhatIsOld) {
    Stage stage;
    // Has to come first, so that the old shader names used below are known.
    URPMaterialRuntimeConverter::RegisterOldShaders();
    auto ignored = Material::Create("Unlit/Color");
    auto standard = Material::Create("Standard", kRed, graphics::Texture::Grey());
    auto glass = Material::Create("Unlit/Unlit Color Alpha SS DoubleSided");
    URPMaterialRuntimeConverter::Convert({nullptr, ignored, standard, glass});
    EXPECT_EQ(ignored->GetShader().name, "Unlit/Color");
    EXPECT_EQ(standard->GetShader().name, graphics::shader::kLit);
    EXPECT_EQ(standard->GetTexture("_BaseMap"), graphics::Texture::Grey());
    EXPECT_EQ(glass->Queue(), graphics::queue::kTransparent);
    // The double sided glass shader must stay double sided: _Cull 0 means that no face is culled.
    EXPECT_EQ(glass->GetInt("_Cull"), 0);

    // The _SampleGI property is all that marks this shader as a scriptable one, and Convert then
    // leaves it alone.
    graphics::RegisterShader({.name = "Baked", .properties = {{"_SampleGI", 1.f}}});
    auto baked = Material::Create("Baked");
    EXPECT_TRUE(URPMaterialRuntimeConverter::IsScriptableShader(*baked));

    URPMaterialRuntimeConverter::DebugShaders() = true;
    auto old = Material::Create("Standard");
    // In debug mode an old material turns green instead of being converted. The first one was
    // converted above and is no longer old, so it keeps its red and only one message is logged.
    URPMaterialRuntimeConverter::Convert(std::vector{standard, old, baked});
    EXPECT_EQ(standard->GetColor("_BaseColor"), kRed);
    EXPECT_EQ(old->GetColor("_BaseColor"), kGreen);
    EXPECT_EQ(stage.log.Count("has incompatible shader Standard"), 1);
    EXPECT_EQ(baked->GetShader().name, "Baked");
}

TEST(Navigation, OpensOnlyWebLinksAndRemembersItsWay) {
    struct Browser : IUrlOpener {
        void Open(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    };
    Stage stage;
    auto browser = std::make_shared<Browser>();
    Provide<IUrlOpener>(browser);
    Node& root = Node::Create("Menu");
    auto& home = root.AddChild("Home").Add<QVXDoozyNavigationPage>();
    auto& help = root.AddChild("Help").Add<QVXDoozyNavigationPage>();
    auto& topic = help.GetNode().AddChild("About http").Add<QVXDoozyNavigationPage>();
    auto& navigation = root.Add<QVXDoozyNavigation>();
    stage.Step();
    EXPECT_TRUE(help.IsHidden());

    navigation.SetNextPageParameters("a=1&b=two");
    // All three contain http. The first is neither a web link nor a page, the second goes to the
    // browser, and the third is the name of a page, so only the last one navigates and takes up
    // the waiting parameters.
    for (const char* id : {"file:///tmp/http", "https://example.org", "About http"})
        navigation.NavigateByTextLinkID(id);
    EXPECT_THAT(browser->opened, testing::ElementsAre("https://example.org"));
    EXPECT_TRUE(topic.GetNode().IsActive() && home.IsHidden());

    int hidden = 0;
    for (auto* page : {&help, &topic}) page->OnPageHidden.Add([&] { ++hidden; });
    navigation.NavigateToPage(home);
    // The parameters went to one page only; a missing one reads as the text "NULL".
    EXPECT_EQ(home.navObject->GetParameterValue("b"), "NULL");
    // Topic lies inside help, so leaving it hides both pages.
    EXPECT_EQ(hidden, 2);
    // The way so far is home, topic, home. Going back to topic also brings back the parameters it
    // was opened with.
    navigation.Back();
    EXPECT_EQ(topic.navObject->GetParameterValue("b"), "two");
    navigation.Back();
    EXPECT_EQ(navigation.CurrentPage().Get(), &home);
}

}  // namespace

}  // namespace atrium::core

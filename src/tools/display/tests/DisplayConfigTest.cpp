/*
 * Checks how a screen's size follows from its configuration: fitting a picture's aspect into it,
 * stepping through aspects and presets, and what is announced after a change. The fixture loads
 * two presets from a scripted back end, gives a config its surface, frame and tool bar, and keeps
 * the announced configurations in order. Tests then call the config and compare the surface, the
 * frame and the last announcement.
 */
#include <gmock/gmock.h>

#include "foundation/api/tests/ScriptedBackEnd.h"
#include "platform/base/Json.h"
#include "tools/display/config/DisplayConfig.h"

namespace atrium::display {
namespace {

using model::DisplayConfigObject;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Optional;

class Frame : public scene::Component, public IResizableFrame {
public:
    Vec2 size{0};
    bool shown = true, shadow = true;

    void SetSize(Vec2 value) override { size = value; }
    void SetOffset(Vec3) override {}
    void SetShadowEnabled(bool enabled) override { shadow = enabled; }
    void Toggle(bool value) override { shown = value; }
    bool IsShown() const override { return shown; }
};

/// A screen with its surface, frame and tool bar, and the presets "wall" and "desk" from the back end.
class Screen : public test::GatewayTest {
protected:
    Screen() {
        // The answer is scripted before the settings are asked for, so the fetch finds it; the
        // config is built only once the presets are in.
        backEnd->Succeed("/app/tools/display/presets",
                         R"([{"presetId":"wall","scaleX":4,"scaleY":2},{"presetId":"desk","scaleX":1.6,"scaleY":0.9,
                             "showFrame":false}])");
        settings = DisplayConfigScriptable::Instance();
        stage.RunUntil([&] { return settings->displayConfigurations.has_value(); });
        scene::Node& node = scene::Node::Create("Display");
        surface = &node.AddChild("Surface");
        tools = &node.AddChild("Tools");
        frame = &node.Add<Frame>();
        config = &node.Add<DisplayConfig>([&](DisplayConfig& display) {
            display.size = {6.405f, 3.604f};
            display.displays = {*surface};
            display.frame = *frame;
            display.tools = *tools;
        });
        config->OnConfigurationChanged.Add([this](const DisplayConfiguration& sent) { changes.push_back(sent); });
        stage.Step();
    }

    std::shared_ptr<DisplayConfigScriptable> settings;
    scene::Node *surface, *tools;
    Frame* frame;
    DisplayConfig* config;
    std::vector<DisplayConfiguration> changes;
};

TEST(DisplayFit, APictureFitsInsideOrCoversTheSize) {
    struct Case {
        float aspect;
        DisplayFillMode mode;
        Vec2 fitted;
    };
    // The size has an aspect of about 1.78. An aspect of 1 fits by height, 3.604 wide, and covers
    // by width, 6.405 high. 7/3 is wider than the size, so it fits by width, 6.405 / (7/3) = 2.745
    // high, and covers by height, 3.604 * 7/3 = 8.409 wide. A negative aspect returns the size
    // unchanged.
    for (Case each : std::initializer_list<Case>{{1.0f, DisplayFillMode::Fit, {3.604f, 3.604f}},
                                                 {1.0f, DisplayFillMode::Overflow, {6.405f, 6.405f}},
                                                 {7.f / 3, DisplayFillMode::Fit, {6.405f, 2.745f}},
                                                 {7.f / 3, DisplayFillMode::Overflow, {8.409f, 3.604f}},
                                                 {-1, DisplayFillMode::Fit, {6.405f, 3.604f}}}) {
        Vec2 fitted = DisplayConfig::Fit({6.405f, 3.604f}, each.aspect, each.mode);
        EXPECT_THAT(fitted.x, FloatNear(each.fitted.x, 0.001f)) << each.aspect;
        EXPECT_THAT(fitted.y, FloatNear(each.fitted.y, 0.001f)) << each.aspect;
    }
}

TEST_F(Screen, AspectsCycleAndEachChangeIsSentWithTheCustomValues) {
    // A negative width is held at 0 while the height is taken as given.
    config->SetSize({-2, 3}, -1, DisplayFillMode::Fit);
    EXPECT_EQ(config->size, Vec2(0, 3));
    config->size = {6.405f, 3.604f};

    config->SetAspect("Poster");
    config->NextAspect();
    EXPECT_THAT(config->targetAspect, FloatNear(16.f / 9, 1e-5f));
    // Stepping on from 1.5 leads to 16:9, just as from "Poster", and the step after 16:9 is 9:16.
    config->SetAspect(1.5f);
    config->NextAspect();
    EXPECT_THAT(config->targetAspect, FloatNear(16.f / 9, 1e-5f));
    config->NextAspect();
    EXPECT_EQ(config->targetAspect, 9.f / 16);
    // 9:16 is narrower than the size, so the height stays 3.604 and the width shrinks to about
    // 2.027; the frame takes this fitted size, while the announcement carries the full 6.405.
    EXPECT_THAT(surface->LocalScale().x, FloatNear(3.604f * 9 / 16, 1e-4f));
    EXPECT_EQ(frame->size, Vec2(surface->LocalScale()));

    ASSERT_EQ(changes.size(), 5u);
    Value sent = ParseJson(changes.back().Serialize());
    EXPECT_EQ(sent["preset"].AsText(), "custom");
    EXPECT_THAT(sent["aspect"].ToFloat(), FloatNear(0.5625f, 1e-5f));
    EXPECT_THAT(sent["config"]["scaleX"].ToFloat(), FloatNear(6.405f, 1e-5f));
}

TEST_F(Screen, PresetsComeFromTheBackEndAndAFailedFetchKeepsThem) {
    config->ApplyPreset("desk");
    EXPECT_EQ(config->size, Vec2(1.6f, 0.9f));
    EXPECT_FALSE(frame->shown);
    // A named preset is announced by its id without values; a custom one, as in the test above,
    // carries them.
    EXPECT_FALSE(changes.back().config);
    EXPECT_EQ(changes.back().aspect, config->targetAspect);
    // "desk" is the last of the two presets, so the next one wraps round to "wall".
    config->NextPreset();
    EXPECT_EQ(config->SelectedPreset(), "wall");
    EXPECT_EQ(config->size, Vec2(4, 2));

    // Only an exact id is found; any case of "custom" takes the document's own values.
    config->ApplyConfiguration(DisplayConfiguration{.preset = "DESK"});
    EXPECT_EQ(config->size, Vec2(4, 2));
    config->ApplyConfiguration(
        DisplayConfiguration{.preset = "Custom",
                             .aspect = 0,
                             .config = DisplayConfigObject{.presetId = "custom", .scaleX = 2, .scaleY = 1}});
    EXPECT_EQ(config->size, Vec2(2, 1));

    size_t sent = changes.size();
    config->ApplyPreset("");
    EXPECT_EQ(changes.size(), sent);

    backEnd->Drop("/app/tools/display/presets");
    stage.Await(DisplayConfigScriptable::FetchPresets(settings));
    EXPECT_THAT(settings->NextConfig("desk"), Optional(testing::Field(&DisplayConfigObject::presetId, "wall")));
    // An unknown id leads to the first preset, and index 2 is past the end of the two that
    // outlived the failed fetch.
    EXPECT_THAT(settings->NextConfig("unknown"), Optional(testing::Field(&DisplayConfigObject::presetId, "wall")));
    EXPECT_FALSE(settings->GetConfig(2));
}

}  // namespace
}  // namespace atrium::display

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/controls/Controls.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::test {
namespace {

using room_tools::Tool3DModelLoader;

std::vector<bool> Shown(const Client& user) {
    return user.Ask([&] {
        const auto loader = user.Find<Tool3DModelLoader>();
        std::vector<bool> shown;
        for (const auto& toggle : loader->Toggles) shown.push_back(toggle.geo->IsActiveSelf());
        return shown;
    });
}

TEST(ModelSwitcher, ShowsOneModelForEverybodyAndANewcomerAndHidesItsPanelFromAfar) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    Client& guest = JoinStudio(sim, "user");
    const auto loader = host.Find<Tool3DModelLoader>();
    ASSERT_TRUE(loader);
    host.StandBefore(host.At("Model Switcher/Panel"), 0.45f);
    host.Poke("Model Switcher/Panel/Tower/Cap");
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(guest) == std::vector{false, true}; }, 3s));
    host.Poke("Model Switcher/Panel/House/Cap");
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(guest) == std::vector{true, false}; }, 3s));
    EXPECT_EQ(Shown(host), (std::vector{true, false})) << "one model at a time";

    Client& third = JoinStudio(sim, "guest");
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(third) == std::vector{true, false}; }, 3s));

    // A peer whose switcher has other entries changes nothing here.
    host.Use();
    relay::View::Of(*loader)->Call(relay::Target::Others, "_toggleModels", -1, std::vector{false, true, true});
    sim.Run(0.5s);
    EXPECT_EQ(Shown(guest), (std::vector{true, false}));

    EXPECT_TRUE(host.Ask([&] { return loader->PanelsShown(); }));
    host.StandAt({-6, 0, -5});
    sim.Run(0.5s);
    EXPECT_FALSE(host.Ask([&] { return loader->PanelsShown(); }));
    EXPECT_FALSE(host.Ask([&] { return loader->canvases[0]->IsActiveSelf(); }));
    EXPECT_TRUE(guest.Ask([&] { return guest.Find<Tool3DModelLoader>()->PanelsShown(); }));
}

TEST(Table, TakesASavedHeightOfAnyNumberAndGivesItBack) {
    Stage stage;
    session::RestoreState::Current().isSpawningFinished = true;
    scene::Node& root = scene::Node::Create("Table");
    scene::Node& slider = root.AddChild("Slider");
    auto& control = slider.Add<toolkit::LinearControl>();
    control.maximum = 2;
    scene::Node& variant = root.AddChild("Variant");
    physics::AddBoxCollider(variant.AddChild("Top"), Vec3(1));
    auto& table = root.Add<room_tools::ToolTable>([&](room_tools::ToolTable& made) { made.tableVariants = {variant}; });
    stage.Step(2);
    struct Case {
        Value saved;
        float height;
    };
    for (const Case& c : {Case{int64_t(1), 1}, Case{1.5, 1.5}, Case{"high", 0}, Case{int32_t(2), 2}}) {
        table.SetConfig({c.saved});
        stage.Step(2);
        EXPECT_FLOAT_EQ(control.GetValue(), c.height) << WriteJson(c.saved);
        EXPECT_EQ(table.GetConfig(), Value(Value::Array{c.height}));
    }
    EXPECT_EQ(variant.Find("Top"), nullptr) << "the top rides on the slider";
    EXPECT_TRUE(slider.Find("Top"));
}

}  // namespace
}  // namespace atrium::test

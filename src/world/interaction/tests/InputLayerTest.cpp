#include <gtest/gtest.h>

#include "foundation/session/SessionManager.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/buttons/UserRoleToggle.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::interaction {

TEST(XRInputLayer, AHeadsetThatComesLateIsStillReadAndARemovedHandIsNotTracked) {
    test::Stage stage;
    scene::Node::Create("Input").Add<XRInputManager>();
    stage.Step();
    EXPECT_TRUE(stage.log.Has("XR Input as fallback!"));

    auto headset = std::make_shared<xr::SimulatedHeadset>();
    xr::PlugIn(headset);
    headset->Start();
    headset->state.controllers.right.trigger = 1;
    headset->ShowHand(xr::Side::Left, {{-0.2f, 1.2f, 0.3f}, {}});
    stage.Step(2);
    EXPECT_TRUE(XRInput::Get(XRInput::Button::IndexTrigger, XRInput::Controller::RController));
    EXPECT_TRUE(XRInput::HandOn(xr::Side::Left).currentState.IsTracked);

    headset->HideHand(xr::Side::Left);
    stage.Step();
    EXPECT_FALSE(XRInput::HandOn(xr::Side::Left).currentState.IsTracked);
}

TEST(XRRigRecord, TheOldRigsEndLeavesTheNewOneInPlace) {
    test::Stage stage;
    scene::Node& old = scene::Node::Create("Old");
    old.Add<XRRig>();
    auto& young = scene::Node::Create("Young").Add<XRRig>();
    old.DestroyNow();
    EXPECT_EQ(XRRig::Instance(), &young);
}

TEST(UserRoleToggleTest, WithoutAUserOnlyWhatIsForEveryoneIsEnabled) {
    struct Case {
        std::optional<std::string> user;
        model::UserRoleEnum selected;
        bool enables;
    };
    using enum model::UserRoleEnum;
    for (auto [user, selected, enables] :
         {Case{{}, all, true}, Case{{}, host, false}, Case{"host", host, true}, Case{"guest", host, false}}) {
        test::Stage stage;
        auto& session = session::SessionManager::Current();
        if (user) session.UserObject.emplace().role.name = *user;
        std::vector<bool> runs;
        scene::Node::Create("Panel").Add<UserRoleToggle>([&](UserRoleToggle& toggle) {
            toggle.selectedRoles = selected;
            toggle.stage = UserRoleToggle::StageEnum::OnEnable;
            toggle.onEnable.Add({&toggle, [&] { runs.push_back(true); }});
            toggle.onDisable.Add({&toggle, [&] { runs.push_back(false); }});
        });
        EXPECT_EQ(runs, std::vector{enables});
    }
}

TEST(ButtonLooks, EachColourAppearanceSetsItsOwnProperty) {
    test::Stage stage;
    scene::Node& root = scene::Node::Create("Button");
    root.SetActive(false);
    auto& button = root.Add<Button>();
    const char* ids[] = {"_EdgeColor", "_RimColor"};
    std::vector<Ref<graphics::MeshRenderer>> renderers;
    for (const char* id : ids) {
        auto material = graphics::Material::Create(graphics::shader::kLit);
        material->Set(id, kWhite);
        scene::Node& part = root.AddChild(id);
        renderers.push_back(&graphics::theme::AddShape(part, "Shape", graphics::shapes::Box(), material));
        part.Add<ButtonColorAppearance>([&](ButtonColorAppearance& look) {
            look.overrideColorId = id;
            look.renderers = {renderers.back()};
        });
    }
    root.SetActive(true);
    stage.Step();
    button.SetState(ButtonState::Pressed);
    stage.Step();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(renderers[i]->GetPropertyBlock().Has(ids[i]));
        EXPECT_FALSE(renderers[i]->GetPropertyBlock().Has(ids[1 - i]));
    }
}

}  // namespace atrium::interaction

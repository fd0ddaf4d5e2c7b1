/*
 * Checks the smaller props of a room: model switcher, table, door, desk, canvas, persona,
 * presentation panel, wool ball and picture frame. What must reach other users runs in a
 * simulation with several clients in one studio, where Ask or Use picks whose app is read. What
 * works alone runs on a stage, with the session state it needs set by hand before the component is
 * added. Where something must not happen, a test lets a fixed time pass and then looks, since
 * there is no event to wait for.
 */
#include <gtest/gtest.h>

#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/controls/Controls.h"
#include "tests/stage/Stage.h"
#include "tools/media/panel/WebView.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/props/WoolKnot.h"
#include "tools/room_tools/scenery/SceneProps.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/objects/components/Respawnable.h"

namespace atrium::test {
namespace {

using room_tools::Tool3DModelLoader;

// One flag for each entry of Toggles, in their order, read in the user's own app: {true, false} is
// the house and {false, true} the tower. The user must already have a loader.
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

    // Joins after both pokes, so it cannot have heard them as they happened and must get the
    // current choice from the room.
    Client& third = JoinStudio(sim, "guest");
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(third) == std::vector{true, false}; }, 3s));

    // A peer whose switcher has other entries changes nothing here.
    host.Use();
    // Sent through the relay view directly, because the host's own switcher has two entries and
    // would not send three flags. The whole list must be refused: applying just the part that fits
    // would show the tower.
    relay::View::Of(*loader)->Call(relay::Target::Others, "_toggleModels", -1, std::vector{false, true, true});
    sim.Run(0.5s);
    EXPECT_EQ(Shown(guest), (std::vector{true, false}));

    EXPECT_TRUE(host.Ask([&] { return loader->PanelsShown(); }));
    // Only the host walks away. The guest's panel must stay, since the distance is judged by each
    // user separately.
    host.StandAt({-6, 0, -5});
    sim.Run(0.5s);
    EXPECT_FALSE(host.Ask([&] { return loader->PanelsShown(); }));
    EXPECT_FALSE(host.Ask([&] { return loader->canvases[0]->IsActiveSelf(); }));
    EXPECT_TRUE(guest.Ask([&] { return guest.Find<Tool3DModelLoader>()->PanelsShown(); }));
}

TEST(Table, TakesASavedHeightOfAnyNumberAndGivesItBack) {
    Stage stage;
    // No restore runs on a stage, so the flag that marks its end is set by hand.
    session::RestoreState::Current().isSpawningFinished = true;
    scene::Node& root = scene::Node::Create("Table");
    scene::Node& slider = root.AddChild("Slider");
    auto& control = slider.Add<toolkit::LinearControl>();
    // The range has to reach 2, the highest height among the cases.
    control.maximum = 2;
    scene::Node& variant = root.AddChild("Variant");
    physics::AddBoxCollider(variant.AddChild("Top"), Vec3(1));
    auto& table = root.Add<room_tools::ToolTable>([&](room_tools::ToolTable& made) { made.tableVariants = {variant}; });
    stage.Step(2);
    struct Case {
        Value saved;
        float height;
    };
    // A saved number may come back as either integer width or as a double. Text counts as 0, and
    // as it follows 1.5 the case also shows that the old height is not kept.
    for (const Case& c : {Case{int64_t(1), 1}, Case{1.5, 1.5}, Case{"high", 0}, Case{int32_t(2), 2}}) {
        table.SetConfig({c.saved});
        stage.Step(2);
        EXPECT_FLOAT_EQ(control.GetValue(), c.height) << WriteJson(c.saved);
        // Whatever type came in, the height goes out as a float in an array of one.
        EXPECT_EQ(table.GetConfig(), Value(Value::Array{c.height}));
    }
    // The table takes the variant's part out of its parent and hangs it on the slider, so code
    // that looks for it under the variant finds nothing.
    EXPECT_EQ(variant.Find("Top"), nullptr) << "the top rides on the slider";
    EXPECT_TRUE(slider.Find("Top"));
}

TEST(SmallTools, ADoorOpensOneWayAfterItsFirstHalfSecondAndDesksCanvasesAndPersonasWorkAlone) {
    Stage stage;
    scene::Node& door = scene::Node::Create("Door");
    auto& leaf = door.AddChild("Leaf").Add<toolkit::RotaryControl>();
    scene::Node& left = door.AddChild("StopperLeft");
    scene::Node& right = door.AddChild("StopperRight");
    auto& tool = door.Add<room_tools::ToolDoor>([&](room_tools::ToolDoor& made) {
        made.openDirection = room_tools::ToolDoor::Direction::Right;
        made.stopperLeft = left;
        made.stopperRight = right;
    });
    int opened = 0, closed = 0;
    Object listener;
    tool.OnDoorOpened.Add(&listener, [&] { ++opened; });
    tool.OnDoorClosed.Add(&listener, [&] { ++closed; });
    stage.Step(2);
    // Opening to the right gives the hinge 0 to 125 degrees and leaves only the right stopper
    // active.
    EXPECT_EQ(leaf.minimum, 0);
    EXPECT_EQ(leaf.maximum, 125);
    EXPECT_FALSE(left.IsActiveSelf());
    EXPECT_TRUE(right.IsActiveSelf());
    // Within the first half second a moved leaf does not count as opening. It goes back to 0
    // before the wait, so that the door is closed when counting begins.
    leaf.SetValue(30);
    EXPECT_FALSE(tool.IsDoorOpen()) << "too early to count";
    leaf.SetValue(0);
    stage.Run(0.6s);
    // The control clamps 200 to its maximum of 125, and the door then counts as open.
    leaf.SetValue(200);
    EXPECT_EQ(leaf.GetValue(), 125);
    EXPECT_TRUE(tool.IsDoorOpen());
    leaf.SetValue(0);
    stage.Step(2);
    EXPECT_FALSE(tool.IsDoorOpen());
    // Exactly one of each: the early move to 30 and back raised neither event.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    scene::Node& desk = scene::Node::Create("Desk");
    auto& taskDesk = desk.Add<room_tools::ToolTaskDesk>(
        [&](room_tools::ToolTaskDesk& made) { made.flowGraph = desk.AddChild("Flow"); });
    std::vector<bool> told;
    taskDesk.OnToggleFlowCallback.Add(&listener, [&](bool state) { told.push_back(state); });
    // The flow node starts active, so the first toggle reports false and the second true, which
    // leaves it active again.
    taskDesk.ToggleFlow();
    taskDesk.ToggleFlow();
    EXPECT_EQ(told, (std::vector{false, true}));
    EXPECT_TRUE(taskDesk.flowGraph->IsActiveSelf());
    taskDesk.TogglePlatform();
    EXPECT_TRUE(stage.log.Has("_setPlatformState false")) << "without a platform it only tells";

    auto& canvas = scene::Node::Create("Canvas").Add<room_tools::ToolPaintCanvas>();
    bool active = false;
    canvas.OnActivate.Add(&listener, [&] { active = true; });
    canvas.OnDeactivate.Add(&listener, [&] { active = false; });
    canvas.TogglePaintCanvas(true);
    EXPECT_TRUE(active);

    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // Adding the component renames the node at once, without a step: the "(Clone)" ending
        // gives way to a running number, so three alike get 0, 1 and 2.
        scene::Node& persona = scene::Node::Create("Persona(Clone)");
        persona.Add<room_tools::ToolPersona>();
        names.push_back(persona.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Persona | 0", "Persona | 1", "Persona | 2"}));
}

TEST(SmallTools, APanelOpensOnTheAccountsPresentationAndWithoutOneOnTheStartPage) {
    Stage stage;
    auto& session = session::SessionManager::Current();
    session.SessionConfig.emplace();
    session.SessionConfig->browserStartUrl = "https://start.example";
    // The account is set before the panel is built, and the address is read straight after the
    // tool is added, with no step between. An empty presentation leaves the view on the session's
    // start page.
    const auto panelFor = [](std::string presentation) {
        session::SessionManager::Current().AccountObject = model::AccountObject{.presentation = presentation};
        scene::Node& panel = scene::Node::Create("Panel");
        auto& view = panel.Add<media::WebView>();
        panel.Add<room_tools::ToolPresentation>();
        return view.DefaultUrl();
    };
    EXPECT_EQ(panelFor("https://deck.example/talk"), "https://deck.example/talk");
    EXPECT_EQ(panelFor(""), "https://start.example");
}

TEST(WoolKnot, TheMasterMakesOneBallThatComesBackOnceEachTimeItFalls) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    Client& guest = JoinStudio(sim, "user");
    ASSERT_TRUE(sim.RunUntil([&] { return guest.FindAll<room_tools::ToolWoolKnot>().size() == 1; }, 5s));
    // Gives a second ball, made by the guest as well, time to show up before the host's balls are
    // counted.
    sim.Run(1s);
    EXPECT_EQ(host.FindAll<room_tools::ToolWoolKnot>().size(), 1u) << "one ball for the room";
    const auto ball = host.Find<room_tools::ToolWoolKnot>();
    const auto respawn = host.Ask([&] { return ball->Get<objects::Respawnable>(); });
    const Vec3 home = host.Ask([&] { return ball->GetNode().Position(); });
    int kills = 0;
    Object listener;
    // The value returned has no meaning here; it only gives Ask something to hand back.
    host.Ask([&] {
        ball->OnKill.Add(&listener, [&] { ++kills; });
        return true;
    });
    // Dropped below the line: it is put back, once.
    host.Ask([&] {
        // Taking away home.y and adding 0.1 puts the ball 0.1 m above zero whatever its home
        // height. The 0.6 m sideways is more than the 0.3 m allowed below, so a ball left where it
        // fell fails the check.
        ball->GetNode().SetPosition(home + Vec3(0.6f, -home.y + 0.1f, 0));
        return true;
    });
    sim.Run(1s);
    // Once in a whole second: being below the line must not raise the event again on each frame.
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(host.Ask([&] { return glm::distance(ball->GetNode().Position(), home); }), 0, 0.3f);
    // Compared exactly, because the fall must not move the respawn point itself.
    EXPECT_EQ(host.Ask([&] { return respawn->RespawnPoint().position; }), home);
}

TEST(PictureFrame, OneDeactivatedWhileItsPictureLoadsTakesNothingOfItLater) {
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    user.Use();
    // Set before the frame is built, so that it has a picture to ask for.
    session::SessionManager::Current().AccountObject->videodisplayposter =
        "/GlobalResources/Images/display_posterframe.jpg";
    // Replies now take half a second. The 0.2 s run below lets the request go out while its answer
    // is still on the way, and that is when the frame is switched off.
    user.device->delay = 0.5;
    const Ref<room_tools::PictureFrame> frame = scene::Build("Frame", [](scene::Node& root) {
                                                    root.Add<room_tools::PictureFrame>();
                                                }).Get<room_tools::PictureFrame>();
    sim.Run(0.2s);
    const size_t asked = user.device->requests.size();
    user.Use();
    frame->GetNode().SetActive(false);
    // Long enough for the delayed answer to arrive at the inactive frame, which must come through
    // it still alive.
    sim.Run(2s);
    EXPECT_GE(asked, 1u);
    EXPECT_TRUE(frame);
}

}  // namespace
}  // namespace atrium::test

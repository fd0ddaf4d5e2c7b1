/*
 * Plays scenes in a simulated studio and checks the room's tools from several sides: what another
 * client sees, what the simulated back end was sent, and what returns when a room is opened again.
 * The clients share one simulated clock, so time passes when a test runs or steps the simulation
 * or lets a client wait. Calls such as Current and Instance speak for the client in use, which Use
 * and Ask choose, so the order of those calls matters. Some tests need no room and work on a bare
 * Stage.
 */
#include <gtest/gtest.h>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/relay/RelayEvents.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/xr/Input.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Process.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/furniture/Furniture.h"
#include "tools/room_tools/furniture/ToolBin.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "tools/room_tools/music/MusicSpeakers.h"
#include "tools/room_tools/music/MusicTemplates.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/actions/Watchers.h"
#include "world/room/ILocalVoice.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/controls/MenuController.h"
#include "world/tooling/controls/WristWatchMenu.h"
#include "world/tooling/factory/Spawners.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/save/SaveItems.h"
#include "world/tooling/save/SessionStore.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/tooling/session/Switches.h"
#include "world/tooling/slots/ToolSelector.h"
#include "world/widgets/menu/MenuView.h"
#include "world/widgets/status/Indicators.h"
#include "world/widgets/status/StatusBar.h"
#include "world/widgets/status/StatusBox.h"

namespace atrium::test {
namespace {

using room_tools::PrimitiveItem;
using room_tools::WorkspaceTile;
using scene::Node;
using tooling::ToolManager;

// Closes the grip on an element of the shape list and returns the shape that came of it. Several
// shapes may stand in the room, so the new one is known by being grabbed. On success the grip
// stays closed and the caller has to release it. If nothing came within 0.4 s, as at the limit,
// the grip is opened here and the result is empty.
Ref<Node> TakeShape(Client& user, const std::string& name) {
    Node& element = user.At("Primitives/Container/" + name);
    user.StandBefore(element);
    user.MoveFingertipTo(element.Position());
    user.Press(Button::Grip);
    user.Wait(0.4f);
    for (const auto& item : user.FindAll<PrimitiveItem>()) {
        if (item->Get<toolkit::Interactable>()->IsGrabbed()) return item->GetNode();
    }
    user.LetGo(Button::Grip);
    return {};
}

// Saves at once and lets the upload arrive, so that LastSave can be read right after this call. A
// positive result means that a save was begun; a workspace with saving switched off gives -1
// instead.
void Save(Simulation& sim, Client& master) {
    EXPECT_GT(master.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.3s);
}

net::Response Answer(int status, std::string body) {
    net::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// Answers the download of the saved tools with the given status and body. An empty result hands a
// request on to the simulated back end. Uploads go there too, because their address runs on after
// "tools" and so does not end with it.
void ServeTools(Simulation& sim, int status, const std::string& body) {
    // Captured by value, since the handler outlives this call and its parameters.
    sim.intercept = [=](const net::Request& request) -> std::optional<net::Response> {
        if (!request.url.ends_with("/savestate/tools")) return {};
        return Answer(status, body);
    };
}

// Follows one cube through a whole life: taken by a user, stretched, seen by those present and by
// a latecomer, kept while the others leave or are kicked, saved on the way out, and restored for
// the next visitor. The pose and scale noted after the release are the measure for each of these
// stages.
TEST(Shapes, GoFromTheListToEverybodyIntoTheSaveAndBack) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const Ref<Node> cube = TakeShape(user, "Cube");
    ASSERT_TRUE(cube);
    // Up out of the list first: a hand that sweeps through it with the grip closed takes the next shape.
    user.MoveHandBy(kUp * 0.3f);
    user.MoveHandBy({0.6f, 0, -0.3f});
    // The left hand grips 0.07 m beside the cube's origin and draws 0.1 m further away. The
    // growing distance between the hand and the cube stretches it, which the check for a scale
    // above 0.2 confirms.
    user.MoveHandTo(cube->Position() - kRight * 0.07f, Side::Left);
    user.Press(Button::Grip, Side::Left);
    user.MoveHandBy(-kRight * 0.1f, Side::Left);
    user.LetGo(Button::Grip, Side::Left);
    user.Release();
    sim.Run(1s);
    const Vec3 place = cube->Position();
    const float scale = cube->LossyScale().x;
    EXPECT_GT(scale, 0.2f);
    // Asks for exactly one shape, so a copy made by a change of master or by a restore fails here
    // as surely as a lost one.
    const auto expectCube = [&](Client& client) {
        ASSERT_EQ(client.FindAll<PrimitiveItem>().size(), 1u);
        const Node& seen = client.Find<PrimitiveItem>()->GetNode();
        EXPECT_TRUE(seen.name.starts_with("Primitive | Cube"));
        EXPECT_LT(Distance(seen.Position(), place), 0.01f);
        EXPECT_NEAR(seen.LossyScale().x, scale, 0.005f);
    };
    expectCube(host);
    expectCube(JoinStudio(sim, "owner"));

    // The list is built before the loop starts, so the admin has already joined when the host
    // leaves. Both go without taking the cube with them.
    for (Client* leaver : {&host, &JoinStudio(sim, "admin")})
        leaver->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(0.5s);
    // From here on Current means the user's own connection. The user has to be in charge by now to
    // kick the rest, and is then alone in the room.
    user.Use();
    for (const auto& other : relay::Client::Current().CurrentRoom()->OtherPlayers())
        relay::Client::Current().CurrentRoom()->Kick(*other);
    sim.Run(0.5s);
    expectCube(user);

    LookAtWatch(user);
    EXPECT_NEAR(user.At("WristWatch").LocalScale().x, 1.5f, 1e-3f);
    Ear ear(user);
    // In place of a web view: what is told to go blank, and when.
    double acceptedAt = 0, blankedAt = 0, leftAt = 0;
    bool webViewsGone = false;
    // The handlers note the simulated time of each step on the way out. The test keeps the locals
    // they refer to alive until the exit is over.
    tooling::WristWatchMenu::Events().OnCleanup.Add([&] {
        blankedAt = sim.clock->Seconds();
        webViewsGone = scene::FindAll<browser::WebSurface>().empty();
    });
    // The waiting sound marks the moment when the exit was accepted. The one second to the
    // blanking and the 1.5 s to the leaving are both measured from it.
    core::Signals::Add(model::PLAY_SYSTEM_SOUND, {&ear, [&](const std::string&, const std::any& sound) {
                                                      if (std::any_cast<model::SystemSoundsEnum>(sound) ==
                                                          model::SystemSoundsEnum::SavingSessionWait)
                                                          acceptedAt = sim.clock->Seconds();
                                                  }});
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.6f);
    }
    ASSERT_TRUE(user.log.Has("Exit via wristwatch"));
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::SavingSessionWait], 1);
    // Read while the user is still in the room: the save with the one cube has already arrived by
    // then.
    ASSERT_EQ(sim.LastSave("studio", "tools").Size(), 1u);
    const auto inRoom = [&] { return user.Ask([] { return relay::Client::Current().InRoom(); }); };
    EXPECT_TRUE(inRoom()) << "It waits for the save before it leaves";
    EXPECT_TRUE(sim.RunUntil([&] { return !inRoom(); }, 7s));
    leftAt = sim.clock->Seconds();
    EXPECT_NEAR(blankedAt - acceptedAt, 1, 0.03) << "Web views go blank a second after the exit";
    EXPECT_TRUE(webViewsGone);
    EXPECT_NEAR(leftAt - acceptedAt, 1.5, 0.05) << "A short save still waits 1.5 s";
    // Nobody is left in the room, so the cube that the host now finds comes out of the save, at
    // the same place and size.
    expectCube(JoinStudio(sim, "host"));
}

// A shape can be asked for in two ways, and the master must understand both. The number of members
// in the event's data tells the forms apart: 7 for a shape taken from the list, 10 for one that is
// asked for through SpawnViaMaster.
TEST(Shapes, AreAskedForInTheShortFormAndOtherToolsInTheLong) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    struct Requests : Object {
        std::vector<size_t> sizes;
    } requests;
    // The listener goes on the host's events, because the host was first in the room and receives
    // the requests as master.
    host.Use();
    relay::RelayEvents::Current().OnEvent.Add(&requests, [&](const relay::RoomEvent& event) {
        if (event.code == model::PhotonEvents::DynamicToolInstantiate) requests.sizes.push_back(event.data.Size());
    });
    ASSERT_TRUE(TakeShape(user, "Cube"));
    user.Release();
    user.Use();
    ToolManager::SpawnViaMaster(
        {.tool = "PrimitiveBase", .senderId = 1, .config = Value::Array{"primitives::Cube", 0.3}});
    sim.Run(1s);
    EXPECT_EQ(requests.sizes, (std::vector<size_t>{7, 10}));
    EXPECT_EQ(host.FindAll<PrimitiveItem>().size(), 2u) << "The master reads both";
}

// With a limit of one shape, the sphere uses it up and the cube is refused with a sound. Once the
// bin has taken the sphere, the same reach gives a cube, so the limit counts what is in the room
// now and not what was ever taken.
TEST(Shapes, StopAtTheLimitUntilOneIsBinned) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    session::SessionManager::Current().QualitySettings = {.primitivesLimit = 1};
    const Ref<Node> sphere = TakeShape(host, "Sphere");
    ASSERT_TRUE(sphere);
    host.MoveHandBy(kUp * 0.4f);
    host.Release();
    Ear ear(host);
    EXPECT_FALSE(TakeShape(host, "Cube"));
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
    host.Carry(*sphere, host.At("Opening").Position());
    host.Wait(0.5f);
    // A reference turns false when its node is destroyed, which tells that the bin has taken the
    // sphere.
    EXPECT_FALSE(sphere);
    EXPECT_TRUE(TakeShape(host, "Cube"));
}

// The host puts a sphere into the bin and dies before the bin has finished with it. The next
// master has to clear it away, although it never saw the throw as its own.
TEST(Shapes, ThatWereLeftInTheBinWhenItsMasterDiedGoUnderTheNext) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const Ref<Node> sphere = TakeShape(host, "Sphere");
    ASSERT_TRUE(sphere);
    // The hand moves by the distance between the sphere and the opening, so it is the sphere, not
    // the hand, that ends up in the opening.
    host.MoveHandBy(host.At("Opening").Position() - sphere->Position(), Side::Right, 0);
    host.Step(3);
    host.Kill();
    // A killed client says no goodbye, so the test runs on until the user counts nobody but itself
    // as active. After that the new master's bin gets up to 10 s.
    EXPECT_TRUE(sim.RunUntil([&] { return user.Ask(room::Connection::ActivePlayerCount) == 1; }));
    EXPECT_TRUE(sim.RunUntil([&] { return user.FindAll<PrimitiveItem>().empty(); }, 10s));
}

// A bin can be moved, and a new room puts it back: a shape saved where it stood at first was not thrown in.
TEST(Shapes, ThatWereSavedWhereANewRoomPutsTheBinComeBackUntilTheyAreMoved) {
    Simulation sim;
    Client* host = &JoinStudio(sim, "host");
    // Remembered before the bin is moved. This is where the opening stands in a fresh room, and
    // where the cube is going to be saved.
    const Vec3 place = host->At("Opening").Position();
    Node& bin = *host->At("Opening").Parent()->Find("Body");
    host->StandBefore(bin);
    // The bin goes 0.8 m back, which frees the place of its opening for the cube.
    ASSERT_TRUE(host->Carry(bin, bin.Position() - kForward * 0.8f));
    // Made 0.8 m above the remembered place and then carried down into it by hand, so the cube's
    // last move ends there as a user's own would.
    const Ref<Node> cube = ToolManager::ParseSpawnData({.tool = "PrimitiveBase",
                                                        .position = {place.x, place.y + 0.8f, place.z},
                                                        .config = Value::Array{"primitives::Cube", 0.2f}});
    sim.Run(0.5s);
    host->StandBefore(*cube, 0.4f);
    ASSERT_TRUE(host->Carry(*cube, place));
    sim.Run(1s);
    // The bin stands elsewhere now, so the cube must still be there after a second.
    ASSERT_TRUE(cube);
    Save(sim, *host);
    ASSERT_EQ(sim.LastSave("studio", "tools").Size(), 1u);
    relay::Client::Current().LeaveRoom(false);
    sim.Run(0.5s);

    host = &JoinStudio(sim, "host");
    sim.Run(1s);
    const Ref<PrimitiveItem> restored = host->Find<PrimitiveItem>();
    ASSERT_TRUE(restored);
    // The new room has put the bin back and the restored cube lies right in its opening, still
    // untouched a second after joining.
    EXPECT_LT(Distance(host->At("Opening").Position(), place), 0.01f);
    EXPECT_LT(Distance(restored->GetNode().Position(), place), 0.01f);
    host->StandBefore(restored->GetNode(), 0.4f);
    // A carry of 5 cm is enough: the cube stays within the opening but has now been moved by a
    // hand, and so it counts as thrown in.
    host->Carry(restored->GetNode(), place + kUp * 0.05f);
    sim.Run(0.5s);
    EXPECT_FALSE(restored) << "Once moved, it is thrown in";
}

// Saves while a sphere is on its way into the bin. After two frames the sphere still exists, as
// the assertion makes sure, yet the save must not contain it, or it would come back with the next
// room.
TEST(Shapes, ThatTheBinIsTakingAreNotSaved) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<Node> sphere = TakeShape(host, "Sphere");
    ASSERT_TRUE(sphere);
    host.MoveHandBy(host.At("Opening").Position() - sphere->Position(), Side::Right, 0);
    host.Step(2);
    ASSERT_TRUE(sphere);
    Save(sim, host);
    EXPECT_EQ(sim.LastSave("studio", "tools").Size(), 0u);
    EXPECT_FALSE(sphere);
}

// The request takes longer than the click: with a delay of 0.4 the grip is open again before the
// shape arrives. It must then appear on both clients without being stuck to the hand that asked
// for it.
TEST(Shapes, ThatComeAfterTheHandLetGoStayWhereTheyWereTaken) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    user.device->delay = 0.4;
    Node& element = user.At("Primitives/Container/Cube");
    user.StandBefore(element);
    user.MoveFingertipTo(element.Position());
    user.Click(Button::Grip);
    sim.Run(2s);
    for (Client* client : {&host, &user}) {
        ASSERT_EQ(client->FindAll<PrimitiveItem>().size(), 1u);
        EXPECT_FALSE(client->Find<PrimitiveItem>()->Get<toolkit::Interactable>()->IsGrabbed());
    }
}

// Runs the studio with a desktop profile and a mouse. The right button grabs and carries, the left
// button works the watch's menu, and the V key brings the watch into view. Leaving this way saves
// the one shape just as it does with hands.
TEST(Shapes, AreTakenAndTheRoomIsLeftByMouse) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host",
                              [] { xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop"))); });
    host.At("Rig").SetPosition({0, 0, -2.5f});
    xr::Input& input = xr::Input::Current();
    // Turns a point in the world into a place on the screen and moves the mouse there. The half
    // second lets the pointer settle before a button goes down.
    const auto aim = [&](Vec3 point) {
        input.FeedMouse(Vec2(graphics::Camera::Main()->WorldToScreen(point)));
        sim.Run(0.5s);
    };
    const auto set = [&](xr::MouseButton button, bool down) {
        input.FeedButton(button, down);
        sim.Run(0.6s);
    };
    sim.Run(0.5s);
    aim(host.At("Primitives/Container/Cube").Position());
    set(xr::MouseButton::Right, true);
    const Ref<PrimitiveItem> cube = host.Find<PrimitiveItem>();
    ASSERT_TRUE(cube && cube->Get<toolkit::Interactable>()->IsGrabbed());
    aim({0, 1.5f, 0});
    set(xr::MouseButton::Right, false);
    EXPECT_NEAR(cube->GetNode().Position().x, 0, 0.2f);

    host.PressKey(Key::V);
    sim.Run(1s);
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        // The button's place is looked up just before each click, because the menus come up one
        // after another and a later one need not exist yet when an earlier one is clicked.
        aim(host.At(button).Position());
        set(xr::MouseButton::Left, true);
        set(xr::MouseButton::Left, false);
    }
    EXPECT_EQ(sim.LastSave("studio", "tools").Size(), 1u);
}

TEST(Shapes, AnIconIsScaledWithTwoHandsWithinAThirdAndTwelveTimesItsFirstSize) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    // The direction of view is flattened, so that a tilted head neither raises nor lowers the
    // icon. It ends up 0.45 m ahead of the head and 0.3 m below it, within reach.
    Vec3 ahead = user.At("Head").Rotation() * kForward;
    ahead.y = 0;
    const Vec3 at = user.At("Head").Position() + Normalized(ahead) * 0.45f - kUp * 0.3f;
    ToolManager::SpawnViaMaster(
        {.tool = "IconBase", .position = {at.x, at.y, at.z}, .config = Value::Array{"icons::Idea", 0.5}});
    ASSERT_TRUE(sim.RunUntil([&] { return host.Find<room_tools::IconItem>() && user.Find<room_tools::IconItem>(); }));
    const Ref<Node> icon = user.Find<room_tools::IconItem>()->GetNode();
    const Ref<Node> seen = host.Find<room_tools::IconItem>()->GetNode();
    ASSERT_TRUE(user.Grab(*icon));
    const Vec3 origin = icon->Position();
    // This first distance of 0.07 m is the measure for the scaling that follows, while the right
    // hand keeps hold of the icon.
    user.MoveHandTo(origin - kRight * 0.07f, Side::Left);
    user.Press(Button::Grip, Side::Left);
    // The second hand's distance from the icon's origin scales it in proportion, up to the limits.
    for (const auto [reach, scale] : {std::pair(0.14f, 1.f), std::pair(1.2f, 6.f), std::pair(0.01f, 0.5f / 3)}) {
        user.MoveHandTo(origin - kRight * reach, Side::Left);
        user.Wait(0.2f);
        EXPECT_NEAR(icon->LocalScale().x, scale, 0.02f) << reach;
    }
    // The hand returns to 0.14 m before it lets go, so the size that stays is 1 and not the lower
    // limit of the last round.
    user.MoveHandTo(origin - kRight * 0.14f, Side::Left);
    user.LetGo(Button::Grip, Side::Left);
    user.Release();
    sim.Run(1s);
    EXPECT_NEAR(icon->LocalScale().x, 1, 0.02f);
    EXPECT_NEAR(seen->LocalScale().x, icon->LocalScale().x, 0.005f) << "Everybody sees the new size";
}

// A shape's configuration holds the shape first and its scale second, and each is judged by
// itself. An unknown shape with a good scale still gets the scale, and a known shape with a bad
// scale falls back to the template's. The tool itself is made in each of these cases, so a bad
// record costs no more than the part that cannot be read.
TEST(Shapes, ABadConfigurationIsLoggedAndGivesNoShapeOrTheTemplatesScale) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    // What one configuration should give: whether a shape is found, the resulting scale, and the
    // two limits for scaling with both hands.
    struct Case {
        const char* tool;
        Value config;
        bool hasShape;
        float scale, lower, upper;
    };
    // The scale that both templates bring along. It stands in the table wherever the scale is
    // missing, not a number, zero, negative or infinite.
    const float kTemplate = 0.16f;
    const std::vector<Case> cases{
        {"PrimitiveBase", Value(), false, kTemplate, 0.04f, 3},
        {"PrimitiveBase", Value::Array{2}, true, kTemplate, 0.04f, 3},
        {"PrimitiveBase", Value::Array{99, 0.5}, false, 0.5f, 0.04f, 3},
        {"PrimitiveBase", Value::Array{true, 0.5}, false, 0.5f, 0.04f, 3},
        {"PrimitiveBase", Value::Array{"primitives::Cube", "big"}, true, kTemplate, 0.04f, 3},
        {"PrimitiveBase", Value::Array{1, 0}, true, kTemplate, 0.04f, 3},
        {"PrimitiveBase", Value::Array{1, -2}, true, kTemplate, 0.04f, 3},
        {"PrimitiveBase", Value::Array{1, INFINITY}, true, kTemplate, 0.04f, 3},
        {"IconBase", Value::Array{"icons::Idea", NAN}, true, kTemplate, 0.1f, 2},
        {"IconBase", Value::Array{"icons::Idea", 0.5}, true, 0.5f, 0.5f / 3, 6},
    };
    for (const Case& each : cases) {
        // Errors gather over the whole test, so each round compares with the count it began with.
        const int errors = int(host.log.Errors().size());
        const Ref<Node> tool =
            ToolManager::ParseSpawnData({.tool = each.tool, .position = {0, 1, 0}, .config = each.config});
        sim.Run(0.1s);
        ASSERT_TRUE(tool) << WriteJson(each.config);
        const auto item = tool->Get<room_tools::ShapeItem>();
        const auto grip = tool->Get<toolkit::TwoHandScale>();
        // The tool reports a null configuration when no shape could be found for it.
        EXPECT_EQ(!item->GetConfig().IsNull(), each.hasShape) << WriteJson(each.config);
        EXPECT_NEAR(tool->LocalScale().x, each.scale, 1e-4f) << WriteJson(each.config);
        // The primitives keep 0.04 to 3 in each row. The icon keeps its template's 0.1 to 2 when
        // its scale is bad, but a good first size of 0.5 sets the limits anew to a third of it and
        // to twelve times it.
        EXPECT_NEAR(grip->lowerLimit, each.lower, 1e-4f) << WriteJson(each.config);
        EXPECT_NEAR(grip->upperLimit, each.upper, 1e-4f) << WriteJson(each.config);
        // In this table a shape together with a scale other than the template's means that both
        // parts were read. That holds for the last row alone; each of the others must log at least
        // one error.
        const bool isSound = each.hasShape && each.scale != kTemplate;
        EXPECT_EQ(int(host.log.Errors().size()) > errors, !isSound) << WriteJson(each.config);
    }
}

// The user lifts the ball and throws it, and the host's copy is watched on its way. Each client
// has its own node for the ball, so the throw counts as seen only if the host's node rises,
// travels and ends within 5 cm of the user's.
TEST(Basketball, IsSeenThrownByEveryone) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const auto ballOf = [](Client& client) {
        return client.Find<room_tools::ToolBasketball>()->GetNode().Find("Ball");
    };
    ASSERT_EQ(host.FindAll<room_tools::ToolBasketball>().size(), 1u);
    ASSERT_EQ(user.FindAll<room_tools::ToolBasketball>().size(), 1u);
    // Host and user are the two who are present, and 20 is the workspace's limit.
    EXPECT_TRUE(user.Shows("2 of\n</size>20")) << "The poster counts against the workspace's limit";
    const Ref<Node> ball = ballOf(user);
    const Vec3 rest = ball->Position();
    user.StandBefore(*ball, 0.4f);
    ASSERT_TRUE(user.Grab(*ball));
    user.MoveHandBy({0, 0.6f, 0});
    // The throw goes away from the head and is levelled first, so that its rise comes from the
    // upward part alone.
    Vec3 away = ball->Position() - user.At("Head").Position();
    away.y = 0;
    user.Throw(Normalized(away) * 2.f + kUp * 2.5f);
    const Ref<Node> seen = ballOf(host);
    float highest = 0;
    // Stepped frame by frame to catch the top of the flight, which a single look at the end would
    // miss.
    for (int frame = 0; frame < 100; ++frame) {
        sim.Step();
        highest = std::max(highest, seen->Position().y);
    }
    EXPECT_GT(highest, rest.y + 0.5f);
    EXPECT_LT(Distance(seen->Position(), ball->Position()), 0.05f);
    EXPECT_GT(Distance(seen->Position(), rest), 0.3f);
    // The user's client owns the ball's view after the grab and the throw.
    EXPECT_TRUE(user.Ask([&] { return ball->Get<relay::View>()->IsMine(); }));
}

// The tray works only while it is open, and its tools count against a limit of their own, here
// one. The test reaches into the closed tray first, then opens it and takes a tool, and at last
// tries for a second one.
TEST(ToolBox, HandsOutPartyAssetsFromItsTrayUpToTheLimit) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Ear ear(user);
    session::SessionManager::Current().QualitySettings = {.specialAssetLimit = 1};
    Node& box = user.At(fmt::format("TOOL_ToolBox - {}", user.At("ToolBoxPlace").Id()));
    Node& flyout = *box.FindDeep("Flyout");
    Node& point = *flyout.FindDeep("SpawnPoint");
    const Ref<graphics::Renderer> highlighter = point.Find("Highlighter")->Get<graphics::Renderer>();
    user.StandBefore(flyout, 0.45f);
    // Returns whether the point was lit up just before the grip closed. The grip stays closed
    // afterwards, so that the caller can look at what is held.
    const auto take = [&] {
        user.MoveFingertipTo(point.Position() + kUp * 0.05f);
        user.Wait(0.2f);
        const bool lit = highlighter->IsEnabled();
        user.Press(Button::Grip);
        user.Wait(0.5f);
        return lit;
    };
    EXPECT_FALSE(take()) << "The closed box's tray takes no touch";
    user.LetGo(Button::Grip);
    user.RestHand();
    EXPECT_TRUE(user.FindAll<room_tools::Tool>().empty());

    user.Poke(flyout);
    user.RestHand();
    user.Wait(0.8f);
    // The opened tray stands at full size, so the tools in it are neither shrunk nor stretched.
    EXPECT_NEAR(point.LossyScale().x, 1, 1e-3f);
    EXPECT_TRUE(take());
    const Ref<room_tools::Tool> popper = user.Find<room_tools::Tool>();
    ASSERT_TRUE(popper);
    EXPECT_TRUE(popper->Get<toolkit::Interactable>()->IsGrabbed());
    EXPECT_EQ(host.FindAll<room_tools::Tool>().size(), 1u);
    user.MoveHandBy({0, 0.3f, -0.3f});
    user.Release();
    user.RestHand();

    // The limit of one is used up by the tool that was dropped. The hand gets nothing, the host
    // still counts one tool, and the user hears the sound for the limit once.
    take();
    user.LetGo(Button::Grip);
    sim.Run(0.5s);
    EXPECT_EQ(host.FindAll<room_tools::Tool>().size(), 1u);
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
}

// The third round sits down again after standing up and must land at -0.3 once more, not at -0.6.
// The shift is measured from the standing height and does not add up from one change to the next.
TEST(Spawners, ABillboardComesDownForASeatedUserAndBackAsTheyStand) {
    Stage stage;
    Node& place = Node::Create("BillboardPlace");
    place.SetPosition({0, 1.6f, 2});
    auto& spawner = place.Add<tooling::BillboardSpawner>();
    spawner.enableSeatedAdjustment = true;
    Node& billboard = Node::Create("Billboard");
    spawner.ConfigureTool(billboard);
    const auto seated = billboard.Get<interaction::SeatedAction>();
    ASSERT_TRUE(seated);
    for (auto [isSeated, height] : {std::pair(true, -0.3f), std::pair(false, 0.f), std::pair(true, -0.3f)}) {
        seated->onSeatedChangedCallback(isSeated);
        stage.Run(1s);
        EXPECT_NEAR(billboard.LocalPosition().y, height, 1e-4f) << isSeated;
    }
    // The place's height of 1.6 less the 0.3 for a seated user.
    EXPECT_NEAR(billboard.Position().y, 1.3f, 1e-4f);
}

// Tells two kinds of tool apart. Networked ones have the same view ids on both clients, because
// the room has one set of them. The others are found by name among the user's root nodes, where
// each must appear exactly once.
TEST(Switches, AWorkspaceWithAllOnHasEverythingOnceForAll) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    // The ids are sorted because the two clients need not list their views in the same order.
    const auto viewIds = [](Client& client, const char* name) {
        return client.Ask([name] {
            std::vector<int> ids;
            for (const auto& view : relay::Views::Current().All()) {
                if (view->GetNode().name.starts_with(name)) ids.push_back(view->Id());
            }
            std::ranges::sort(ids);
            return ids;
        });
    };
    for (const char* name : {"CHAIR", "TOOL_Bin", "TOOL_Ladder", "TOOL_Archiv", "TOOL_Basketball"}) {
        EXPECT_FALSE(viewIds(host, name).empty()) << name;
        EXPECT_EQ(viewIds(user, name), viewIds(host, name)) << name;
    }
    EXPECT_EQ(viewIds(user, "CHAIR").size(), 2u);
    std::vector<Vec3> drawers;
    for (const auto& view : user.Ask([] { return relay::Views::Current().All(); })) {
        if (view->GetNode().name.starts_with("TOOL_Archiv")) drawers.push_back(view->GetNode().Position());
    }
    ASSERT_EQ(drawers.size(), 21u);
    // The drawers stand in a row along x. Sorting by x puts neighbours next to each other, so the
    // loop can check the same gap of 0.136 m between each pair.
    std::ranges::sort(drawers, {}, [](Vec3 at) { return at.x; });
    for (size_t i = 1; i < drawers.size(); ++i) EXPECT_NEAR(Distance(drawers[i], drawers[i - 1]), 0.136f, 1e-4f);
    for (const char* tool : {"TOOL_ToolBox", "TOOL_WorkspacePoster", "TOOL_MusicStationDouble", "TOOL_BrandingLogo"}) {
        EXPECT_EQ(user.Ask([tool] {
            return std::ranges::count_if(scene::AllRoots(),
                                         [tool](const Ref<Node>& root) { return root->name.starts_with(tool); });
        }),
                  1)
            << tool;
    }
}

// The switches are edited before anybody joins, since the room is furnished from the configuration
// it finds then. Chairs and tool boxes must be absent, and nothing may be saved.
TEST(Switches, LeaveOutWhatTheWorkspaceDoesNotWant) {
    Simulation sim;
    sim.EditConfig("studio", {{"chairs", false}, {"toolBoxes", false}, {"saveState", false}});
    Client& host = JoinStudio(sim, "host");
    EXPECT_EQ(host.log.Count("Spawning Networked Tool CHAIR"), 0);
    EXPECT_FALSE(host.FindNode(fmt::format("TOOL_ToolBox - {}", host.At("ToolBoxPlace").Id())));
    EXPECT_TRUE(host.FindNode(fmt::format("TOOL_LoungeChair - {}", host.At("LoungeChairPlace").Id())));
    // What stays on is there: the networked ladder, bin and music station once for the room, the rest on each client.
    EXPECT_EQ(host.log.Count("Spawning Networked Tool TOOL_Ladder"), 1);
    EXPECT_EQ(host.log.Count("Spawning Networked Tool TOOL_Bin"), 1);
    EXPECT_EQ(host.log.Count("Spawning Networked Tool TOOL_MusicStationDouble"), 1);
    for (const auto& [tool, place] :
         {std::pair("TOOL_Wetter_Station", "WeatherStationPlace"), std::pair("TOOL_Woolknot_Podest", "WoolKnotPlace"),
          std::pair("TOOL_WorkspacePoster", "WorkspacePosterPlace")}) {
        EXPECT_TRUE(host.FindNode(fmt::format("{} - {}", tool, host.At(place).Id()))) << tool;
    }
    // With saving switched off, -1 is returned instead of a guess of the time.
    EXPECT_EQ(host.Find<tooling::SessionStore>()->SaveSessionData(true), -1);

    // A fifth of the charge must turn the bar red. The ten seconds give the display time to notice
    // the new level, and the watch has to be looked at to be seen.
    host.Headset().battery.level = 0.2f;
    sim.Run(10s);
    LookAtWatch(host);
    host.Wait(0.2f);
    EXPECT_EQ(host.Find<widgets::BatteryStateUi>()->bar->color, widgets::BatteryStateUi::kRedBar);
    // Asked at the end, so that it covers the explicit save as well as the time that has passed in
    // the room.
    EXPECT_TRUE(host.Requests("POST http://atrium.test/app/workspace/studio/savestate").empty());
}

// The saves of a room go under a history of their own: "session" in the ordinary workspace and
// "edit" in edit mode. Both rounds expect one upload of each kind after the first minute.
TEST(SavedRoom, EachMinuteGoesUnderTheSessionOrInEditModeUnderTheEdits) {
    for (const auto& [user, workspace, history] :
         {std::tuple("host", "Studio", "session"), std::tuple("tester", "Edit Mode", "edit")}) {
        Simulation sim;
        Client& master = sim.Enter(user, workspace);
        // Longer frames from here on make the minute cheap to simulate. The 61 s reach just past
        // the first save and stay well before a second.
        sim.frameSeconds = 0.1;
        sim.Run(61s);
        // Lines and bookmarks go only once there are some.
        for (const char* kind : {"toolconfig", "tools"}) {
            EXPECT_EQ(master.Requests(fmt::format("/savestate/{}/{}/", kind, history)).size(), 1u) << kind << workspace;
        }
    }
}

// A workspace without a save must not look like one whose download failed: no message, no shapes
// and no logged error.
TEST(SavedRoom, ARoomNeverSavedOpensWithoutAWord) {
    Simulation sim;
    Client& user = sim.Enter("tester", "Bare");
    sim.Run(3s);
    EXPECT_FALSE(user.Find<widgets::StatusBox>()->panel->IsEnabled());
    EXPECT_TRUE(user.FindAll<PrimitiveItem>().empty());
    EXPECT_EQ(user.log.Errors(), std::vector<std::string>());
}

TEST(SavedRoom, LinesAreSavedAnewEachTimeButNotWhileTheyAreRebuilt) {
    // Stands in for the studio's drawing lines. It offers a single line whose id the test chooses,
    // so the id found in a save tells which moment the save has caught.
    struct Lines : Object, tooling::ILineStore {
        int LineCount() const override { return count; }
        model::LineInformationList GetLines() const override { return {{{.lineId = id}}}; }
        /// A saved list starts a rebuild, which the test ends.
        void ReadLines(const model::LineInformationList& saved) override { reading = !saved.dataList.empty(); }
        bool IsReadingLines() const override { return reading; }
        int count = 1, id = 1;
        bool reading = false;
    };
    Simulation sim;
    // The studio's own line store takes the save's lines when the room's scene loads: the fake takes them back.
    sim.onFrame = [&] {
        for (Client* client : sim.Clients()) {
            if (!client->IsRunning()) continue;
            client->Ask([] {
                auto& contributors = tooling::SaveContributors::Current();
                // Checked on each frame, because the room's scene puts its own store back whenever
                // it loads. The comparison leaves the slot alone while the fake is still in place.
                if (contributors.lines.Get() != &Slot<Lines>()) contributors.lines = Slot<Lines>();
            });
        }
    };
    const auto join = [&] {
        // The fake may still hold the count and the reading flag of an earlier stay, so both are
        // cleared before the room is entered.
        return &JoinStudio(sim, "host", [] { Slot<Lines>().count = 0, Slot<Lines>().reading = false; });
    };
    // Sets the line's id, saves, and returns the id that the back end holds afterwards. An older
    // id in return means that this save left the lines out.
    const auto saveAs = [&](Client& host, int id) {
        Slot<Lines>().id = id;
        Save(sim, host);
        return sim.LastSave("studio", "lines")["dataList"].At(0)["lineId"].ToInt32();
    };
    Client* host = join();
    EXPECT_EQ(saveAs(*host, 1), 1);
    // The guess of the upload's time counts the characters of the text that went up.
    const size_t sent = host->Requests("/savestate/lines").back().body.size();
    // A thousand characters count as one millisecond, so the length of the body that was sent,
    // divided by 1000, must appear in the log.
    EXPECT_TRUE(host->log.Has(fmt::format("lines:{}ms", double(sent) / 1000))) << sent;
    EXPECT_EQ(saveAs(*host, 2), 2);
    relay::Client::Current().LeaveRoom(false);
    sim.Run(0.3s);

    host = join();
    // Joining has handed the saved line to ReadLines, which set the reading flag. While it is set,
    // the save goes out without lines and the back end keeps id 2.
    EXPECT_EQ(saveAs(*host, 3), 2);
    // Ends the rebuild by hand: there is a line again and nothing is being read, so the next save
    // may carry it.
    Slot<Lines>().count = 1;
    Slot<Lines>().reading = false;
    sim.Run(0.3s);
    EXPECT_EQ(saveAs(*host, 3), 3);
    // Of two saves asked for in one frame, the lines of the later one alone are uploaded, as the room was then.
    const size_t uploads = host->Requests("/savestate/lines").size();
    // Ask runs all of this within one frame. The ids 4 and 5 are set ahead of the two saves and 6
    // after them. The upload holds 5, so the lines are read when the later save is asked for, not
    // when they are sent.
    host->Ask([&] {
        const Ref<tooling::SessionStore> store = host->Find<tooling::SessionStore>();
        Slot<Lines>().id = 4;
        store->SaveSessionData(true);
        Slot<Lines>().id = 5;
        store->SaveSessionData(true);
        Slot<Lines>().id = 6;
        return 0;
    });
    sim.Run(0.3s);
    EXPECT_EQ(host->Requests("/savestate/lines").size(), uploads + 1);
    EXPECT_EQ(sim.LastSave("studio", "lines")["dataList"].At(0)["lineId"].ToInt32(), 5);
    relay::Client::Current().LeaveRoom(false);
    sim.Run(0.3s);

    // Lines that could not be read are never overwritten from this room.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (request.method != "GET" || !request.url.ends_with("/savestate/lines")) return {};
        return Answer(500, "");
    };
    host = join();
    Slot<Lines>().count = 1;
    EXPECT_EQ(saveAs(*host, 7), 5);
    EXPECT_EQ(saveAs(*host, 8), 5);
}

// The download holds four records: a tool this app does not know, a sound icon, a shape with an
// unknown number, and a shape without a configuration. All four must be in the next save, or one
// visit with an app that cannot read a record would lose it for good.
TEST(SavedRoom, KeepsWhatItCannotMakeAlsoUnderALaterMaster) {
    Simulation sim;
    ServeTools(sim, 200, R"({"statusCode":200,"data":[{"tool":"FromTheFuture","config":[1,"a"]},
        {"tool":"IconBase","config":["icons::Idea",0.5]},{"tool":"PrimitiveBase","config":[99,0]},{"tool":"PrimitiveBase"}]})");
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const auto icon = user.Find<room_tools::IconItem>();
    ASSERT_TRUE(icon);
    // A third of the saved size of 0.5, and twelve times it on the next line.
    EXPECT_NEAR(icon->Get<toolkit::TwoHandScale>()->lowerLimit, 0.167f, 1e-3f);
    EXPECT_FLOAT_EQ(icon->Get<toolkit::TwoHandScale>()->upperLimit, 6);
    // The user becomes master without having started the room. The save it makes must contain the
    // unreadable records too, in their old order and with their configuration unchanged.
    host.Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(0.5s);
    Save(sim, user);
    const Value saved = sim.LastSave("studio", "tools");
    ASSERT_EQ(saved.Size(), 4u);
    EXPECT_EQ(WriteJson(saved.At(0)["config"]), R"([1,"a"])");
}

// The expected seconds follow 0.6 s plus 0.15 ms a record plus 1 ms for each thousand characters.
// For 10 records and 5000 characters that is 0.6 + 0.0015 + 0.005 = 0.6065. The log shows a part
// of it: 100 ms plus 0.1 ms a record, a fixed 300 ms, and the characters. Whole numbers are logged
// without decimals.
TEST(SavedRoom, GuessesItsUploadTimeInWholeMillisecondsWhereTheyAreWhole) {
    Stage stage;
    const std::tuple<size_t, size_t, const char*, double> cases[] = {
        {10, 5000, "spawned:101ms | tools:300ms lines:5ms", 0.6065},
        {0, 1000000, "spawned:100ms | tools:300ms lines:1000ms", 1.6},
        {3, 7, "spawned:100.3ms | tools:300ms lines:0.007ms", 0.600457},
    };
    for (const auto& [records, characters, logged, seconds] : cases) {
        EXPECT_NEAR(tooling::SessionStore::GuessSaveTime(records, characters), seconds, 1e-9) << logged;
        EXPECT_TRUE(stage.log.Has(std::string("guessed savetime ") + logged)) << logged;
    }
}

// After a failed download the room does not know what the save holds, and an upload of its own
// tools would replace it. Tools are therefore held back, while the slots, whose download did not
// fail, are saved as usual.
TEST(SavedRoom, IsNotOverwrittenAfterAFailedDownload) {
    Simulation sim;
    ServeTools(sim, 500, "");
    Client& host = JoinStudio(sim, "host");
    Save(sim, host);
    EXPECT_TRUE(host.Requests("/savestate/tools/").empty());
    EXPECT_EQ(host.Requests("/savestate/toolconfig/").size(), 1u);
    EXPECT_EQ(tooling::SaveItemUtil::NameHash(""), 371857150);
}

/// Keeps what it is given, and has something to save while `state` is not empty.
class SavedProbe : public scene::Component, public tooling::ISaveItem {
public:
    Value::Array state;
    std::vector<Value::Array> applied;
    void SetSaveState(const Value::Array& data) override { applied.push_back(data); }
    Value::Array GetSaveState() const override { return state; }
};

// Covers both halves of reading a save: how JSON turns into values, and how the entries find their
// components again. Each probe keeps the states that it was handed, so the order and the number of
// hits can be checked.
TEST(SavedItems, ReadVectorsOnlyOfThreeMembersAndReachEveryComponentThatMatches) {
    Stage stage;
    const Value::Array read =
        tooling::SaveItemUtil::Parse(R"([{"x":1,"y":2,"z":3},{"x":1,"y":2,"z":3,"w":4},7,0.5,"a",null,[true]])");
    // A map becomes a vector when it has x, y and z and nothing more. The extra w keeps the second
    // one a map. Whole numbers come out as 64-bit integers and 0.5 as a double.
    EXPECT_TRUE(read[0].Is(Value::Kind::Vector3));
    EXPECT_TRUE(read[1].Is(Value::Kind::Map));
    EXPECT_TRUE(read[2].Is(Value::Kind::Int64));
    EXPECT_TRUE(read[3].Is(Value::Kind::Double));
    EXPECT_TRUE(read[6].Is(Value::Kind::Array));

    Node& tool = Node::Create("Tool");
    // The two parts share a name on purpose, so one entry matches both of them.
    Node &first = tool.AddChild("Part"), &second = tool.AddChild("Part");
    auto &a = first.Add<SavedProbe>(), &b = second.Add<SavedProbe>();
    a.state = {1};
    // The entry of a component that has something to save. Its first two members serve below as
    // the keys for matching, the third is -1 here, and the state comes last.
    const Value header = tooling::SaveItemUtil::GetSaveItemData(a);
    ASSERT_EQ(header.Size(), 6u);
    EXPECT_EQ(header.At(2), Value(-1));
    EXPECT_TRUE(tooling::SaveItemUtil::GetSaveItemData(b).IsNull()) << "Nothing to save gives a null entry";
    // Builds an entry like the real one, with a hash and a state of the caller's choice.
    const auto entry = [&](Value hash, Value value) {
        return Value::Array{header.At(0), std::move(hash), -1, nullptr, nullptr, std::move(value)};
    };
    // The null entry and those with a wrong hash are passed over, and the reading goes on behind
    // them. The entry of five members lacks its state and ends the reading, so the last one is not
    // applied although its hash fits.
    const Value::Array entries{nullptr,
                               entry(header.At(1), "first"),
                               entry("not a number", "never"),
                               entry(tooling::SaveItemUtil::NameHash("Other"), "never"),
                               entry(header.At(1), "second"),
                               Value::Array{header.At(0), header.At(1), -1, nullptr, nullptr},
                               entry(header.At(1), "after the short entry")};
    // Both probes receive "first" and "second" in this order. An entry is not used up by the first
    // component that it matches.
    tooling::SaveItemUtil::ApplySaveItemData(std::vector<Ref<tooling::ISaveItem>>{a, b}, entries);
    for (const SavedProbe* probe : {&a, &b}) {
        ASSERT_EQ(probe->applied.size(), 2u);
        EXPECT_EQ(probe->applied[0], Value::Array{"first"});
        EXPECT_EQ(probe->applied[1], Value::Array{"second"});
    }
}

// A client that is not master raises events that the others must not obey: removals of views that
// are not its to remove, a slot change sent around the master, and requests with bad contents. The
// room must be unharmed afterwards, and of all the requests the one for a plain shape must be
// carried out, once.
TEST(ToolManager, DistrustsItsPeers) {
    Simulation sim;
    // What a player makes for itself and is no tool, such as its avatar.
    const auto probe = [] { scene::RegisterTemplate("Probe", [](Node& root) { root.Add<relay::View>(); }); };
    Client &host = JoinStudio(sim, "host", probe), &owner = JoinStudio(sim, "owner", probe);
    Client& user = JoinStudio(sim, "user", probe);
    const int ownersOwn =
        owner.Ask([] { return relay::Views::Current().Spawn("Probe", {})->Get<relay::View>()->Id(); });
    sim.Run(0.5s);
    user.Use();
    // Raises an event directly, past the checks that ToolManager makes before it sends one, and
    // delivers it to everybody in the room.
    const auto send = [](uint8_t code, Value::Array data) {
        relay::Client::Current().Raise(code, std::move(data), {.receivers = relay::Receivers::All});
    };
    using namespace model::PhotonEvents;
    // The view of the room's session controller, without which the room could not go on.
    send(DeleteObject, {user.Find<tooling::SessionController>()->Get<relay::View>()->Id()});
    send(DeleteObject, {ownersOwn});
    // A pick that only the master may pass on, sent past it.
    const int ownerActor = owner.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    const int userActor = user.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    // Addressed to the owner alone, so the master never hears of it. The owner has to ignore it
    // because it comes from somebody else, and its slot "Left" stays empty.
    relay::Client::Current().Raise(
        StaticToolInstantiate, Value::Array{uint8_t(2), "Left", uint8_t(model::ToolEnum::LearnPod), false, uint8_t(0)},
        {.receivers = relay::Receivers::Listed, .actors = {ownerActor}});
    // There is no tool 200, so the slot must keep its index of -1.
    send(StaticToolInstantiate, {uint8_t(2), "Front", uint8_t(200), false, uint8_t(0)});
    // A name that is no tool's, and after it a payload with a single member instead of a whole
    // request.
    send(DynamicToolInstantiate, {"../secret", Vec3(), Quat(), uint8_t(1)});
    send(DynamicToolInstantiate, {7});
    // The same request twice from one source, of which the second is dropped. It names 1 as its
    // sender, but the shape's spawn data must bear the actor number of the user who really sent
    // it.
    for (int i = 0; i < 2; ++i)
        ToolManager::SpawnViaMaster({.tool = "PrimitiveBase", .senderId = 1, .sourceViewId = 5});
    sim.Run(1s);
    EXPECT_TRUE(host.Find<tooling::SessionController>());
    EXPECT_TRUE(owner.Ask([&] { return relay::View::Find(ownersOwn); })) << "Nobody removes another's avatar";
    EXPECT_FALSE(owner.Ask([] { return ToolManager::GetToolSelectorById("Left")->ToolInstance; }));
    host.Use();
    EXPECT_EQ(ToolManager::GetToolSelectorById("Front")->CurrentConfig->toolIndex, -1);
    ASSERT_EQ(host.FindAll<PrimitiveItem>().size(), 1u);
    EXPECT_EQ(host.Find<PrimitiveItem>()->Get<relay::View>()->SpawnData()[0], Value(uint8_t(userActor)));
}

// Takes a slot through its whole round: a tool is picked on the user's client, shown on the
// others, saved, seen by a latecomer and removed again. The save is read after the pick and after
// the removal.
TEST(Slots, ShowAndSaveWhatIsPickedUntilItIsRemoved) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    EXPECT_EQ(user.FindAll<room_tools::ToolBin>().size(), 1u);
    const auto slotOf = [](Client& client) {
        return client.Ask([] { return ToolManager::GetToolSelectorById("Left"); });
    };
    // The index saved for the slot "Left". Without any record of the slot it gives -2, which
    // cannot be mistaken for the -1 of a slot that was saved empty.
    const auto savedIndex = [&] {
        const Value saved = sim.LastSave("studio", "toolconfig");
        for (const Value& slot : saved["toolLocations"].AsArray()) {
            if (slot["id"] == Value("Left")) return slot["toolIndex"].ToInt32();
        }
        return -2;
    };
    const auto poke = [&](Node& root, const char* name) {
        user.StandBefore(*root.FindDeep(name));
        user.Poke(*root.FindDeep(name));
        user.Wait(0.8f);
    };
    poke(slotOf(user)->GetNode(), "btn_AddNewTool");
    EXPECT_TRUE(slotOf(user)->toolList[int(model::ToolEnum::ViewingPlatform)].menuButton->Disabled());
    // The master uploads the slot's record a tenth of a second after the pick reached it.
    const Ref<tooling::ToolSelector> hostSlot = slotOf(host);
    double pickedAt = 0, uploadedAt = 0;
    // Earlier uploads are counted first, so that the one caused by the pick can be told from them.
    const size_t uploads = host.Requests("POST http://atrium.test/app/workspace/studio/savestate/toolconfig").size();
    // Notes the first frame in which the host's slot holds a tool and the first in which a new
    // upload is seen. Zero stands for "not yet", so later frames leave both times alone.
    sim.onFrame = [&] {
        if (!pickedAt && hostSlot->ToolInstance) pickedAt = sim.clock->Seconds();
        if (!uploadedAt &&
            host.Requests("POST http://atrium.test/app/workspace/studio/savestate/toolconfig").size() > uploads)
            uploadedAt = sim.clock->Seconds();
    };
    poke(slotOf(user)->GetNode(), "LearnPod");
    // The watch has done its work and is taken off before the test goes on.
    sim.onFrame = {};
    ASSERT_TRUE(pickedAt && uploadedAt);
    EXPECT_NEAR(uploadedAt - pickedAt, 0.1, 0.03);
    ASSERT_TRUE(slotOf(host)->ToolInstance && slotOf(user)->ToolInstance);
    EXPECT_NEAR(slotOf(user)->ToolInstance->Position().y, 0, 1e-3f);
    EXPECT_EQ(savedIndex(), int(model::ToolEnum::LearnPod));
    // Joins after the pick and must find the slot filled, although it was not there when the pick
    // was passed on.
    Client& late = JoinStudio(sim, "owner");
    ASSERT_TRUE(slotOf(late)->ToolInstance);
    // The pod's, and the 3D display's at its stage.
    EXPECT_EQ(late.FindAll<tooling::ToolConfigurator>().size(), 2u);
    user.Use();

    const Ref<Node> pod = slotOf(user)->ToolInstance;
    // Opens the pod's menu from a distance first. While the menu is away, a search below the pod
    // does not find it.
    user.PointAt(pod->Position() + kUp * 0.5f);
    user.Click(Button::Secondary);
    EXPECT_FALSE(pod->Find("Menu")) << "A menu that is opened from afar leaves its tool";
    // The menu goes back to its tool by itself after about six seconds. It has to be there again
    // before its buttons can be poked at the pod.
    user.Wait(6.5f);
    poke(*pod, "Options");
    poke(*pod, "Remove");
    sim.Run(2s);
    // The tool is gone from the slots of the host and the latecomer, and the pod's node has been
    // destroyed on the user's client.
    EXPECT_FALSE(slotOf(host)->ToolInstance || slotOf(late)->ToolInstance || pod);
    EXPECT_EQ(savedIndex(), -1);
}

// The save names a tool for "Front" that this app lacks and one for "Right" that it has. The
// second is built; the first cannot be, but its record with the configuration [7] must be in the
// next save unchanged.
TEST(Slots, ComeBackWithTheirToolsAndKeepThoseThatTheAppLacks) {
    Simulation sim;
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!request.url.ends_with("/savestate/toolconfig")) return {};
        return Answer(200, R"({"statusCode":200,"data":{"toolLocations":[{"id":"Front","toolIndex":3,"config":[7]},
            {"id":"Right","toolIndex":16}]}})");
    };
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    EXPECT_TRUE(user.Ask([] { return ToolManager::GetToolSelectorById("Right")->ToolInstance; }));
    EXPECT_EQ(user.FindAll<tooling::ToolConfigurator>().size(), 2u) << "the plateau's and the 3D display's";
    Save(sim, host);
    EXPECT_EQ(WriteJson(sim.LastSave("studio", "toolconfig")["toolLocations"].At(0)["config"]), "[7]");
}

// Opens the menus of two tools from a distance with the right controller. Opening the second
// closes the first, and a menu that is left alone returns to its tool after a while.
TEST(Menus, OpenFromTheControllerOneAtATimeAndGoBackAlone) {
    Simulation sim;
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!request.url.ends_with("/savestate/toolconfig")) return {};
        return Answer(200, R"({"statusCode":200,"data":{"toolLocations":[{"id":"Left","toolIndex":15},
            {"id":"Right","toolIndex":16}]}})");
    };
    Client& user = JoinStudio(sim, "host");
    const auto toolAt = [&](const char* slot) {
        return user.Ask([slot] { return ToolManager::GetToolSelectorById(slot)->ToolInstance; });
    };
    const Ref<Node> pod = toolAt("Left"), plateau = toolAt("Right");
    ASSERT_TRUE(pod && plateau);
    // Searches hidden nodes too, because the menus are closed at this point. The references are
    // taken now, since an open menu no longer hangs below its tool and could not be found there.
    const auto menuOf = [](const Ref<Node>& tool) {
        return tool->GetInChildren<widgets::MenuView>(scene::Search::All);
    };
    const Ref<widgets::MenuView> podMenu = menuOf(pod), plateauMenu = menuOf(plateau);
    Ref<tooling::MenuController> controller;
    for (const auto& each : user.FindAll<tooling::MenuController>()) {
        if (each->side == xr::Side::Right) controller = each;
    }
    ASSERT_TRUE(controller);
    // Holding the button shows the ray, and letting go over a tool opens its menu. The ray is
    // first pointed between the slots, to see it grey, and then at the tool, to see it change
    // colour before the button is let go.
    const auto openFromAfar = [&](const Ref<Node>& tool) {
        // Between the two slots, where nothing stands between the user and either.
        user.StandAt({0, 0, 1.8f});
        user.LookAt(tool->Position() + kUp * 0.4f);
        user.PointAt({0, 0, 2.6f});
        user.Press(Button::Secondary);
        user.Step(2);
        EXPECT_EQ(controller->ray->startColor, (Color{0.75f, 0.75f, 0.75f, 0.35f})) << "grey while it finds nothing";
        user.PointAt(tool->Position() + kUp * 0.1f);
        user.Step(2);
        EXPECT_NE(controller->ray->startColor, (Color{0.75f, 0.75f, 0.75f, 0.35f})) << "orange on a tool";
        user.LetGo(Button::Secondary);
        user.Step();
    };

    openFromAfar(pod);
    ASSERT_TRUE(podMenu->Visible());
    const Node& hand = controller->GetNode();
    // The centre of the menu, not its origin, must stand 0.125 m ahead of the hand.
    EXPECT_LT(Distance(podMenu->GetNode().PointToWorld(podMenu->MenuCenter()), hand.PointToWorld({0, 0, 0.125f})),
              1e-3f);
    // The menu's tilt is held to 60 degrees, however steeply the controller points.
    EXPECT_LE(std::abs(ToEuler(podMenu->GetNode().Rotation()).x), 60.01f);
    EXPECT_FALSE(pod->FindDeep("Menu")) << "It stands where it was opened, not at its tool";

    openFromAfar(plateau);
    EXPECT_TRUE(podMenu->Hidden() && plateauMenu->Visible());
    // The two waits enclose the moment of closing: still open after 5.5 s, closed again a second
    // later.
    user.Wait(5.5f);
    EXPECT_TRUE(plateauMenu->Visible());
    user.Wait(1);
    EXPECT_TRUE(plateauMenu->Hidden());
    EXPECT_TRUE(plateauMenu->GetNode().Parent() == plateau);
}

TEST(ToolManager, MendsPosesAndMakesNothingTwice) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    // The height of 1 is sound and stays, the infinite and the undefined parts become 0, which
    // gives kUp, and the undefined rotation becomes none at all.
    const Ref<Node> tool =
        ToolManager::ParseSpawnData({.tool = "PrimitiveBase", .position = {INFINITY, 1, NAN}, .rotation = {NAN}});
    EXPECT_TRUE(tool->Position() == kUp && Near(tool->Rotation(), Quat()));

    const Ref<tooling::SpawnManager> manager = tooling::SpawnManager::Instance();
    const Ref<tooling::SessionStore> store = tooling::SessionStore::Instance();
    Node& extra = Node::Create("Extra");
    // A second manager and a second store beside the room's own. Neither may take over as the
    // instance.
    extra.Add<tooling::SpawnManager>();
    extra.Add<tooling::SessionStore>();
    scene::RegisterTemplate(tooling::ArchiveSpawner::kDrawerTemplate, [](Node& root) {
        root.tag = "Drawer";
        root.Add<relay::View>();
    });
    extra.Add<tooling::ArchiveSpawner>();
    // Switching the node off and on again starts its components a second time. There must still be
    // one row of 21 drawers, not two.
    for (const bool active : {false, true}) extra.SetActive(active);
    sim.Run(0.2s);
    EXPECT_EQ(scene::FindNodesByTag("Drawer").size(), 21u);
    EXPECT_TRUE(manager && manager == tooling::SpawnManager::Instance() && store == tooling::SessionStore::Instance());
    Save(sim, host);
}

// The first half checks the guard that drops a request repeated from the same source. The second
// half checks that the view id of a removed tool is held by a placeholder on each client, also on
// one that joins later, so that no new view takes it.
TEST(ToolManager, DropsARepeatOnlyUntilTheFirstPendingResetAndKeepsRemovedIdsTaken) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const size_t before = host.FindAll<PrimitiveItem>().size();
    user.Use();
    const auto ask = [](int source) {
        ToolManager::SpawnViaMaster({.tool = "PrimitiveBase", .senderId = 1, .sourceViewId = source});
    };
    // The reset that the first request scheduled clears the guard for the second source's repeat.
    ask(7);
    sim.Run(0.25s);
    ask(8);
    sim.Run(0.1s);
    ask(8);
    sim.Run(0.5s);
    // Two requests from 9 in one moment make one shape. A source of -1 means none, so both of the
    // last two are carried out. That makes six: 7, 8, 8, 9 and twice -1.
    ask(9);
    ask(9);
    ask(-1);
    ask(-1);
    sim.Run(0.5s);
    EXPECT_EQ(host.FindAll<PrimitiveItem>().size(), before + 6);
    EXPECT_EQ(host.log.Count("Same view again"), 1u);

    // The ids of a removed tool stay taken, for those who saw it go and for those who come later.
    host.Use();
    const Ref<relay::View> view = host.Find<PrimitiveItem>()->Get<relay::View>();
    const int id = view->Id();
    // Reserved by hand while the tool still uses the id, and then with an empty list. Neither may
    // disturb the removal that follows.
    ToolManager::ReserveViewId(id);
    ToolManager::ReserveViewId(std::vector<int>{});
    ToolManager::Instance()->KillPhotonObject(view);
    sim.Run(1s);
    const std::string placeholder = fmt::format("Reserved viewId: {}", id);
    Client& late = JoinStudio(sim, "guest");
    for (Client* client : {&host, &user, &late}) {
        const Ref<relay::View> held = client->Ask([&] { return relay::View::Find(id); });
        ASSERT_TRUE(held) << client->Profile();
        EXPECT_EQ(held->GetNode().name, placeholder);
        EXPECT_FALSE(held->GetNode().Get<PrimitiveItem>());
    }
}

// A tool that already stands in a slot brings its own view. The slot must register that view under
// its scene id, and when the tool is cleared away the id must be held by a placeholder, because
// other clients know it too.
TEST(Slots, RegisterTheViewsOfAPlacedToolAndReserveThemWhenItMakesWayForTheDefault) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    JoinStudio(sim, "user");
    host.Use();
    Node& slot = Node::Create("Corner || placed");
    Node& placed = slot.AddChild("Placed");
    placed.Add<relay::View>().sceneId = 4321;
    // An inactive node does not register its view by itself, so the id found below comes from the
    // slot's work.
    placed.SetActive(false);
    // The lambda hands the slot its placed tool and its default, and the check right after it
    // already relies on both.
    auto& selector = slot.Add<tooling::ToolSelector>([&](tooling::ToolSelector& each) {
        each.ToolInstance = placed;
        each.defaultToolIndex = int(model::ToolEnum::LearnPod);
    });
    EXPECT_EQ(placed.Get<relay::View>()->Id(), 4321);
    // A record emptied on purpose keeps the slot empty; one that still names a tool brings the default.
    auto emptied = std::make_shared<model::ToolConfigItem>();
    emptied->id = "Corner";
    emptied->instanceConfig = "";
    selector.InitSelector(nullptr, emptied);
    sim.Run(1s);
    EXPECT_FALSE(selector.ToolInstance);
    EXPECT_EQ(selector.CurrentConfig->toolIndex, tooling::ToolSelector::kNoTool);
    const Ref<relay::View> held = host.Ask([] { return relay::View::Find(4321); });
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetNode().name, "Reserved viewId: 4321");

    auto old = std::make_shared<model::ToolConfigItem>();
    old->id = "Corner";
    old->instanceConfig = R"({"tid":5})";
    selector.InitSelector(nullptr, old);
    EXPECT_EQ(selector.CurrentConfig->toolIndex, int(model::ToolEnum::LearnPod));
}

// Three separate checks on a Stage: how a slot's own list of tools changes the workspace's
// definition, how a speaker's settings reach the speaker that is made, and how the spawn manager
// lists what the scene already holds.
TEST(Spawners, PassTheirSettingsOnAndListWhatTheSwitchesTurn) {
    Stage stage;
    room_tools::RegisterFixtures();
    room_tools::RegisterLadder();
    room_tools::RegisterMusic();
    using model::ToolEnum;
    // A slot's own list lays itself over the workspace's definition, leaving the whiteboard and the poster be.
    auto& definitions = session::SessionManager::Current().ToolDefinition;
    definitions.clear();
    // Builds a definition for the slot "Left" that allows each kind of tool, so that whatever is
    // missing afterwards was taken away by the spawner.
    Value::Map all;
    for (int kind = 0; kind < tooling::ToolSelector::kToolCount; ++kind) all[EnumName(ToolEnum(kind))] = true;
    definitions.push_back(FromValue<model::ToolSelectorConfig>(Value(all)));
    definitions.back().id = "Left";
    Node& place = Node::Create("Left");
    auto& spawner = place.Add<tooling::ToolSelectorSpawner>();
    EXPECT_EQ(spawner.id, "Left");
    EXPECT_EQ(spawner.toolList.size(), 21u);
    // The slot's own list now counts, and its first tool alone is switched on in it. The three
    // kinds that stay allowed are the canvas from this list, and the whiteboard and the poster,
    // which the list does not touch.
    spawner.overrideToolConfig = true;
    spawner.toolList[0].isActive = true;
    Node& tool = Node::Create("Tool");
    spawner.ConfigureTool(tool);
    ASSERT_EQ(definitions.size(), 1u);
    for (int kind = 0; kind < tooling::ToolSelector::kToolCount; ++kind) {
        const bool kept =
            kind == int(ToolEnum::Canvas) || kind == int(ToolEnum::Whiteboard) || kind == int(ToolEnum::Poster);
        EXPECT_EQ(definitions[0].Allows(ToolEnum(kind)), kept) << EnumName(ToolEnum(kind));
    }

    Node& speakerPlace = Node::Create("MusicSpeakerPlace");
    auto& speaker = speakerPlace.Add<tooling::MusicSpeakerSpawner>();
    speaker.behindDistance = 1;
    speaker.forwardDistance = 3;
    const tooling::ToolKinds::Fixed kind = tooling::ToolKinds::Current().Find(tooling::FixedTool::musicSpeaker);
    Node& made = scene::Instantiate(kind.source);
    // Run by hand on the new node, so that the spawner's distances can be read back from the
    // speaker's audio source.
    kind.configure(speaker, made);
    const auto sound = made.GetInChildren<room_tools::DirectionalAudioSource>();
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->isDirectional);
    EXPECT_EQ(sound->behindDistance, 1);
    EXPECT_EQ(sound->forwardDistance, 3);

    // The maintenance pass finds the scene's ladders, task desks, posters and music under their switches.
    Node& manager = Node::Create("Spawn Manager");
    // The node stays inactive and FindNodes is called directly, so the lists can hold just what
    // the pass itself has found.
    manager.SetActive(false);
    auto& spawns = manager.Add<tooling::SpawnManager>();
    for (const char* name : {"TOOL_Ladder", "TOOL_WorkspacePoster", "TOOL_MusicStation"})
        scene::Instantiate(scene::FindTemplate(name));
    spawns.FindNodes();
    EXPECT_EQ(spawns.SessionConfig.Ladders.Objects.size(), 1u);
    EXPECT_EQ(spawns.SessionConfig.WorkspacePoster.Objects.size(), 1u);
    // The station's controller and the speaker's source.
    EXPECT_EQ(spawns.SessionConfig.MusicStation.Objects.size(), 2u);
}

// Applies a switch with two scenes twice in a row and logs the loads as they happen. The second
// round must follow the first as a whole, so the log reads Hoop, Court, Hoop, Court and the rounds
// do not mix.
TEST(FeatureSwitch, LoadsItsScenesOneAfterAnotherHoweverOftenItIsApplied) {
    Stage stage;
    for (const char* name : {"Hoop", "Court"}) scene::RegisterScene(name, [](Node&) {});
    std::string story;
    scene::SceneEvents::Current().OnLoaded.Add(
        [&story](scene::Scene& loaded, scene::LoadMode) { story += "+" + loaded.Name(); });
    const model::Tool games{.Enabled = true, .scenes = {"Hoop", "", "Court"}};
    tooling::InitSwitch(games);
    // Applied again, as the room's debug panel does: the second round waits for the first.
    tooling::InitSwitch(games);
    tooling::InitSwitch(model::Tool{.scenes = {"Hoop"}});
    // Nothing has loaded after 0.15 s, one scene after 0.25 s and two after 0.55 s, so there is a
    // pause ahead of each load and not just ahead of the first.
    stage.Run(0.15s);
    EXPECT_EQ(story, "") << "each waits a moment first";
    stage.Run(0.1s);
    EXPECT_EQ(story, "+Hoop");
    stage.Run(0.3s);
    EXPECT_EQ(story, "+Hoop+Court");
    stage.Run(1s);
    EXPECT_EQ(story, "+Hoop+Court+Hoop+Court") << "an empty name loads nothing, a switch that is off neither";
}

// Pokes a tile in the lobby and watches its loading bar until it is full. Run once for each of the
// two sources of a location, with a new simulation each time so that nothing is left from the
// first download.
TEST(WorkspaceTile, ItsBarFollowsTheLocationsDownload) {
    // From the location's own folder, and from the catalogue.
    for (const std::string workspace : {"Terrace", "Pavilion"}) {
        Simulation sim;
        Client& user = sim.LogIn("planner");
        user.PokeTile(workspace);
        const Ref<Node> bar =
            user.Ask([&] { return WorkspaceTile::Find(ToLower(workspace))->GetNode().Find("Loading"); });
        float filled = 0;
        // The condition also records the fill, with 0 for a hidden bar. It stops at a full bar or
        // when the bar's node is gone, which is tested first because the node must not be touched
        // after that. A bar that vanishes early leaves the last smaller value and fails the check.
        sim.RunUntil([&] { return !bar || (filled = bar->IsActive() ? bar->Find("Fill")->LocalScale().x : 0) == 1; });
        EXPECT_EQ(filled, 1) << workspace;
    }
}

// Three indicators in turn: the download bar, the help screen and the mark for the connection to
// the back end. Progress is fed in by hand, without a real download.
TEST(Indicators, FollowTheDownloadAndTheHelpChord) {
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    const Ref<Node> bar = user.Find<widgets::DownloadIndicator>()->bar;
    // The bar treats 0.9 as the end and hides there. So 0.45 is half way, and the bar stands at
    // -0.25, which is (0.5 - 1) / 2.
    session::LocationLoading::Current().onDownloadProgress(0.45f);
    EXPECT_TRUE(bar->IsActive() && Near(bar->LocalPosition().x, -0.25f));
    session::LocationLoading::Current().onDownloadProgress(0.9f);
    EXPECT_FALSE(bar->IsActive());
    // The same keys open the screen the first time and close it the second.
    for (const bool isOpen : {true, false}) {
        user.PressKeys({Key::LeftControl, Key::H});
        EXPECT_EQ(user.Find<widgets::HelpScreen>()->helpCanvas->IsEnabled(), isOpen);
    }

    // The back end stops, and comes back.
    LookAtWatch(user);
    const Ref<widgets::RoomConnectionUi> mark = user.Find<widgets::RoomConnectionUi>(scene::Search::All);
    ASSERT_TRUE(mark && mark->connected->IsEnabled());
    // From now on each request is answered with 503. A little over a second is enough for the mark
    // to change, and again for it to change back once the back end answers.
    sim.intercept = [](const net::Request&) -> std::optional<net::Response> { return Answer(503, ""); };
    sim.Run(1.1s);
    EXPECT_TRUE(mark->disconnected->IsEnabled() && !mark->connected->IsEnabled());
    sim.intercept = {};
    sim.Run(1.1s);
    EXPECT_TRUE(mark->connected->IsEnabled());
}

// The fake voice reports 3723 s of talk, which is 1 hour, 2 minutes and 3 seconds. The watch shows
// minutes and seconds alone, so "02:03" is expected. Its mute flag lets the test see that the
// button on the watch reaches the voice chat.
TEST(WristWatch, ShowsTheSpeakTimeAndMutes) {
    struct Voice : room::ILocalVoice {
        bool IsMuted() const override { return isMuted; }
        void SetMute(bool muted) override { isMuted = muted; }
        double SpeakSeconds() const override { return 3723; }
        bool isMuted = false;
    };
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    // In place of the voice chat's own, which a minute of talk would be needed to set.
    user.Ask([] { Provide<room::ILocalVoice>(std::make_shared<Voice>()); });
    LookAtWatch(user);
    EXPECT_TRUE(user.Shows("02:03"));
    user.Poke("WristWatch/Face");
    user.Wait(0.6f);
    user.Poke("WristWatch/Menu/Items/Mute");
    EXPECT_TRUE(Port<room::ILocalVoice>().IsMuted() && user.FindNode("Head/MuteIcon"));
    EXPECT_TRUE(user.Shows("You are muted now"));
    // The notice is gone after a little more than three seconds.
    user.Wait(3.2f);
    EXPECT_FALSE(user.Shows("You are muted now"));
}

// The hint for X belongs to the left hand, which wears the watch, and the hint for A to the right.
// Looking at the watch hides the left one alone, and it returns when that hand goes back to rest.
TEST(WristWatch, PutsAwayTheHintsOfItsHandWhileItIsAwake) {
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    user.Wait(0.5f);
    ASSERT_TRUE(user.Shows("Hold X: teleport") && user.Shows("Hold A: teleport"));
    LookAtWatch(user);
    EXPECT_FALSE(user.Shows("Hold X: teleport"));
    EXPECT_TRUE(user.Shows("Hold A: teleport"));
    user.RestHand(Side::Left);
    user.Wait(0.5f);
    EXPECT_TRUE(user.Shows("Hold X: teleport"));
}

// In the lobby there is no room to save or leave, so the same three buttons end the app itself. It
// is still running 0.3 s after the last poke and has ended 0.3 s later.
TEST(WristWatch, QuitsTheAppFromTheLobby) {
    Simulation sim;
    Client& user = sim.LogIn("planner");
    LookAtWatch(user);
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.3f);
    }
    EXPECT_TRUE(user.IsRunning());
    sim.Run(0.3s);
    EXPECT_FALSE(user.IsRunning());
}

// Feeds the demo site's own news into the simulated back end and reads them in the lobby. The box
// grows with its text: 150 high for the short greeting, 700 for the long note, which can then be
// scrolled.
TEST(StatusBox, BringsTheBackEndsNewsOneAfterTheOther) {
    Simulation sim;
    // The demo's own news: a short greeting and a long note.
    const Value demo = ParseJson(ReadTextFile(BuiltProgram("../demo-site") / "site.json").value());
    sim.EditSystem({{"status", demo["system"]["status"]}});
    Client& user = sim.LogIn("planner");
    const Ref<widgets::StatusBox> box = user.Ask([] { return widgets::StatusBox::Instance(); });
    ASSERT_TRUE(sim.RunUntil([&] { return user.Shows("Welcome to Atrium"); }, 5s));
    EXPECT_EQ(box->panel->GetRect().Size().y, 150);
    EXPECT_EQ(box->backDropHeader->color, Color::Rgb(0x1F5A94)) << "An info is blue";
    // It was put up while the lobby came in, a moment before it could be seen.
    sim.Run(25s);
    EXPECT_TRUE(user.Shows("Welcome to Atrium"));
    // The greeting lasted through the 25 s above, and within another 6 s the next piece of news
    // must take its place.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Shows("What is new"); }, 6s));
    EXPECT_FALSE(user.Shows("Welcome to Atrium"));
    EXPECT_EQ(box->panel->GetRect().Size().y, 700);
    user.StandBefore(box->downButton->GetNode());
    user.Poke(box->downButton->GetNode());
    user.Wait(0.3f);
    // One poke on the button moves the text up by 200.
    EXPECT_NEAR(box->messageBody->GetRect().AnchoredPosition().y, 200, 1);
}

// Puts three messages in the queue and takes the first one back before it could appear. The long
// one shows next and leaves by itself after its time, and the question stays until it is answered.
TEST(StatusBox, ShowsMessagesInTurnWithoutSinking) {
    using session::MessageFactory;
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    auto& queue = session::MessageQueue::Current();
    const Ref<widgets::StatusBox> box = widgets::StatusBox::Instance();
    // Noted before anything is shown, to find out whether the box has drifted once a tall message
    // has been followed by a small one.
    const Vec3 rest = box->GetNode().Position();
    std::optional<bool> answer;
    const auto dropped = MessageFactory::CreateMessage("Never", "shown");
    queue.QueueMessage(dropped);
    // Fifty lines are more than the box can grow for, so it stops at its full height of 700.
    queue.QueueMessage(MessageFactory::CreateMessage(77, "Long", Join(std::vector<std::string>(50, "line"), "\n"), 1));
    // With a time of 0 the question does not go away by itself. Poking the accept button calls the
    // callback, which fills in the answer.
    queue.QueueMessage(
        MessageFactory::CreateMessage(4, "Terms", "Agree?", 0, [&](bool accepted) { answer = accepted; }));
    queue.CancelMessage(dropped, false);
    sim.Run(0.6s);
    EXPECT_TRUE(user.Shows("<b>Info:</b> Long"));
    EXPECT_EQ(box->panel->GetRect().Size().y, 700);
    sim.Run(1.6s);
    EXPECT_EQ(box->panel->GetRect().Size().y, 150);
    EXPECT_TRUE(Near(box->GetNode().Position(), rest));
    user.StandBefore(box->acceptButton->GetNode());
    user.Poke(box->acceptButton->GetNode());
    EXPECT_EQ(answer, true);

    // Emptied during the wait before it would show: nothing comes.
    sim.Run(1s);
    queue.QueueMessage(MessageFactory::CreateMessage("Late", "never shown"));
    sim.Run(0.2s);
    queue.CancelAllMessages();
    sim.Run(1s);
    EXPECT_FALSE(user.Shows("never shown"));
}

}  // namespace
}  // namespace atrium::test

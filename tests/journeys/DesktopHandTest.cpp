// The desktop's hand presses what a click pokes, and nothing that its fingers lie in; it keeps what a right click
// takes, and leaves by the watch, at the few frames a second of a machine without a graphics card.

#include <gtest/gtest.h>

#include <iostream>

#include "foundation/session/MessageFactory.h"
#include "people/avatar/body/AvatarHandCollider.h"
#include "people/editor/app/EditorScene.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/paint/Paint.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/InSight.h"
#include "tests/journeys/desktop/Desks.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

TEST(DesktopHand, AButtonWhereTheAvatarsFingersRestIsPressedByAClickAlone) {
    Simulation sim;
    Client& user = TwinInTheStudio(sim, "user");
    int presses = 0;
    // A button about each fingertip of the user's own avatar, as the watch's menu comes to lie about the fingers of
    // the hand that wears it.
    const std::vector<Ref<scene::Node>> buttons = user.Ask([&] {
        std::vector<Ref<scene::Node>> made;
        for (const Ref<avatar::AvatarHandCollider>& hand : scene::FindAll<avatar::AvatarHandCollider>()) {
            if (!hand->FingerCollider()) continue;
            const Vec3 tip = hand->FingerCollider()->GetNode().Position();
            made.push_back(scene::Build("Button by the finger", [&](scene::Node& root) {
                root.SetPosition(tip);
                interaction::Button& button = interaction::MakePressable(root, Vec3(0.06f));
                button.OnPressCallback.Add(&button, [&] { ++presses; });
            }));
        }
        return made;
    });
    ASSERT_EQ(buttons.size(), 2u) << "The avatar has no fingertips";
    sim.Run(2s);
    EXPECT_EQ(presses, 0) << "A finger pressed a button that nobody clicked";

    // A click on one presses it once.
    ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(*buttons[0]); }));
    sim.Run(1s);
    EXPECT_EQ(presses, 1);
}

/// The interactable that the working hand holds.
Ref<toolkit::Interactable> Held(const Client& twin) {
    return twin.Ask([] { return toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right)->Grabbed(); });
}

void FeedButton(Simulation& sim, Client& twin, xr::MouseButton button, bool down, Duration after = 0.15s) {
    twin.Ask([&] { xr::Input::Current().FeedButton(button, down); });
    sim.Run(after);
}

/// A right click, as quick as a person's: the button comes up in the frame after it went down.
void RightClick(Simulation& sim, Client& twin, Vec2 pixel) {
    twin.Ask([&] { MoveCursorTo(pixel); });
    sim.Run(0.4s);
    FeedButton(sim, twin, xr::MouseButton::Right, true);
    FeedButton(sim, twin, xr::MouseButton::Right, false, 1s);
}

int Lines(const Client& twin) {
    return twin.Ask([] { return scene::FindFirst<drawing::VRDrawManager>()->LineCount(); });
}

/// Holds the left button or Space while the cursor sweeps across the middle of the screen.
void Stroke(Simulation& sim, Client& twin, const std::function<void(bool)>& hold) {
    twin.Ask([&] { MoveCursorTo({560, 300}); });
    sim.Run(0.5s);
    twin.Ask([&] { hold(true); });
    for (int step = 1; step <= 6; ++step) {
        twin.Ask([&] { MoveCursorTo({560.f + 25.f * float(step), step % 2 ? 260.f : 300.f}); });
        sim.Run(0.3s);
    }
    twin.Ask([&] { hold(false); });
    sim.Run(1s);
}

TEST(DesktopHand, APenTakenByARightClickStaysInTheHandDrawsByTheLeftButtonOrSpaceAndIsPutDownByTheNext) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = TwinInTheStudio(sim, "user");
    scene::Node& pen = user.At("Pen3D");
    TurnTwinToward(sim, user, user.Ask([&] { return pen.Position(); }));
    RightClick(sim, user, user.Ask([&] { return PixelOf(*pen.Find("Grip")); }));
    const Ref<toolkit::Interactable> held = Held(user);
    ASSERT_TRUE(held && &held->GetNode() == &pen) << "A right click on the pen does not take it";
    user.Ask([&] { MoveCursorTo({600, 280}); });
    sim.Run(2s);
    EXPECT_EQ(Held(user), held) << "The pen fell from the hand once the button came up";
    EXPECT_TRUE(user.Shows("Put down"));
    EXPECT_TRUE(user.Shows("Draw"));

    Stroke(sim, user, [](bool down) { xr::Input::Current().FeedButton(xr::MouseButton::Left, down); });
    EXPECT_EQ(Lines(user), 1) << "The left button drew no line";
    Stroke(sim, user, [](bool down) { xr::Input::Current().FeedKey(xr::Key::Space, down); });
    EXPECT_EQ(Lines(user), 2) << "Space drew no line";
    EXPECT_EQ(Held(user), held);

    // A drag with the right button looks about, with the pen still in the hand; a click puts it down.
    const Vec3 ahead = user.Ask([] { return toolkit::Rig::Head()->Forward(); });
    FeedButton(sim, user, xr::MouseButton::Right, true);
    user.Ask([] {
        xr::Input& input = xr::Input::Current();
        input.FeedMouse(input.MousePosition(), {120, 0});
    });
    sim.Run(0.3s);
    FeedButton(sim, user, xr::MouseButton::Right, false, 1s);
    EXPECT_GT(Angle(ahead, user.Ask([] { return toolkit::Rig::Head()->Forward(); })), 10.f);
    EXPECT_EQ(Held(user), held) << "A look about put the pen down";
    RightClick(sim, user, {600, 280});
    EXPECT_FALSE(Held(user)) << "A second right click did not put the pen down";
    EXPECT_TRUE(user.Shows("Take"));
}

TEST(DesktopHand, AQuickRightClickOnAShapeOfTheStandKeepsItsCopyInTheHand) {
    Simulation sim;
    sim.frameSeconds = 0.2;
    Client& user = TwinInTheStudio(sim, "user");
    for (const char* shape : {"Sphere", "Cube"}) {
        SCOPED_TRACE(shape);
        const Ref<scene::Node> node = user.FindNode(std::string("Primitives/Container/") + shape);
        ASSERT_TRUE(node);
        TurnTwinToward(sim, user, user.Ask([&] { return node->Position(); }));
        // Down for a frame, up in the next, as a click at a few frames a second comes.
        RightClick(sim, user, user.Ask([&] { return PixelOf(*node); }));
        sim.Run(1s);
        const Ref<toolkit::Interactable> held = Held(user);
        ASSERT_TRUE(held) << "The click left nothing in the hand";
        EXPECT_TRUE(held->Get<room_tools::PrimitiveItem>()) << held->GetNode().name;
        EXPECT_TRUE(user.Shows("Put down"));
        RightClick(sim, user, {640, 200});
        EXPECT_FALSE(Held(user));
    }
}

TEST(DesktopHand, ARightClickOnTheWhiteboardsTrayBesideItsPenTakesThePenAndNotTheBoard) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = TwinInTheStudio(sim, "user");
    scene::Node& board = user.At("Whiteboard");
    scene::Node& pen = user.At("Whiteboard/Pen2D");
    // It walked up to the board, where it stands a step from the pen.
    user.Ask([&] { toolkit::Rig::PlayArea()->SetPosition(board.PointToWorld({0.45f, 0, -1.1f})); });
    sim.Run(0.5s);
    TurnTwinToward(sim, user, user.Ask([&] { return pen.Position(); }));
    const Vec3 boardAt = user.Ask([&] { return board.Position(); });
    // A little below the pen's middle, on the tray's edge.
    RightClick(sim, user, user.Ask([&] { return PixelOf(pen) + Vec2(0, 9); }));
    const Ref<toolkit::Interactable> held = Held(user);
    ASSERT_TRUE(held) << "The click took nothing";
    EXPECT_EQ(&held->GetNode(), &pen) << "It took " << held->GetNode().name;
    EXPECT_LT(Distance(user.Ask([&] { return board.Position(); }), boardAt), 0.001f);
}

/// The spots painted on the whiteboard.
int Painted(const Client& twin) {
    return twin.Ask([&] { return twin.At("Whiteboard/Board/Surface").Get<toolkit::PaintableTexture>()->Spots(); });
}

/// Presses the left button and zigzags across the board's upper half.
void Zigzag(Simulation& sim, Client& twin) {
    const scene::Node& surface = twin.At("Whiteboard/Board/Surface");
    const auto pixelOn = [&](Vec2 at) {
        return twin.Ask([&] { return ScreenPoint(surface.PointToWorld({at.x, at.y, 0})); });
    };
    twin.Ask([&] { MoveCursorTo(pixelOn({-0.5f, 0.4f})); });
    sim.Run(0.5s);
    FeedButton(sim, twin, xr::MouseButton::Left, true);
    for (int corner = 1; corner <= 20; ++corner) {
        twin.Ask([&] { MoveCursorTo(pixelOn({-0.5f + 0.05f * float(corner), corner % 2 ? 0.05f : 0.4f})); });
        sim.Run(0.3s);
    }
    FeedButton(sim, twin, xr::MouseButton::Left, false, 1s);
}

TEST(DesktopHand, TheWhiteboardsPenPaintsOnTheBoardKeptByARightClickOrCarriedWithTheButtonHeld) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "carried");
        Simulation sim;
        sim.frameSeconds = 0.15;
        Client& user = TwinInTheStudio(sim, "user");
        scene::Node& board = user.At("Whiteboard");
        scene::Node& pen = user.At("Whiteboard/Pen2D");
        user.Ask([&] { toolkit::Rig::PlayArea()->SetPosition(board.PointToWorld({0.3f, 0, -1.4f})); });
        sim.Run(0.5s);
        TurnTwinToward(sim, user, user.Ask([&] { return board.Find("Board")->Position(); }));
        const Vec2 tray = user.Ask([&] { return PixelOf(*pen.FindDeep("Grip")); });
        if (kept) {
            RightClick(sim, user, tray);
        } else {
            user.Ask([&] { MoveCursorTo(tray); });
            sim.Run(0.4s);
            FeedButton(sim, user, xr::MouseButton::Right, true, 1s);
        }
        const Ref<toolkit::Interactable> held = Held(user);
        ASSERT_TRUE(held && &held->GetNode() == &pen) << "The pen was not taken";
        Zigzag(sim, user);
        EXPECT_GT(Painted(user), 20) << "Nothing was painted";
        if (!kept) FeedButton(sim, user, xr::MouseButton::Right, false, 1s);
    }
}

TEST(DesktopHand, AClickOnTheAvatarEditorsSignFromTheLobbyTakesTheUserBeforeTheEditorsMirror) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = LaunchTwin(sim, "user");
    user.Type(sim.PinOf("user"));
    ASSERT_TRUE(
        sim.RunUntil([&] { return user.Find<room_tools::WorkspaceTile>() && user.FindNode("AvatarEditor/Mirror"); }));
    const scene::Node& board = user.At("AvatarEditorSign/Board");
    TurnTwinToward(sim, user, user.Ask([&] { return board.Position(); }));
    ASSERT_GT(user.Ask([&] { return Distance(toolkit::Rig::Head()->Position(), board.Position()); }), 3.f);
    ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(board); }));
    sim.Run(2s);
    const Vec3 feet = user.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Position(), kUp); });
    EXPECT_LT(Distance(feet, editor::kEditorPlace), 0.5f) << "The user stays in the lobby";
    const Vec3 mirror = user.Ask([&] { return user.At("AvatarEditor/Mirror").Position(); });
    EXPECT_LT(Angle(user.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Forward(), kUp); }),
                    ProjectOnPlane(mirror - feet, kUp)),
              20.f)
        << "The user does not face the mirror";
}

TEST(DesktopHand, ALongNoteInTheLobbyLeavesTheStudiosEnterButtonToTheClick) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = LaunchTwin(sim, "user");
    user.Type(sim.PinOf("user"));
    ASSERT_TRUE(sim.RunUntil([&] { return bool(user.Find<room_tools::WorkspaceTile>()); }));
    // A notice before the eyes, as a consent is shown, and then a long one without a place of its own.
    user.Ask([] {
        session::StatusMessage consent = session::MessageFactory::CreateMessage("Privacy", "We keep your nick.", 60);
        const Ref<scene::Node> head = toolkit::Rig::Head();
        consent->position = head->Position() + head->Forward() * 0.6f;
        session::MessageQueue::Current().QueueMessage(std::move(consent));
    });
    ASSERT_TRUE(sim.RunUntil([&] { return user.Shows("We keep your nick."); }));
    user.Ask([] { session::MessageQueue::Current().Close(true); });
    user.Ask([] {
        std::string text = "<h1>Atrium 1.0</h1>";
        for (int line = 0; line < 30; ++line) text += "<p>What is new, and what is better.</p>";
        session::MessageQueue::Current().QueueMessage(
            session::MessageFactory::CreateMessage(model::StatusMessageObject::kRelease, "What is new", text, 60));
    });
    ASSERT_TRUE(sim.RunUntil([&] { return user.Shows("What is new"); }));
    sim.Run(2s);
    for (const auto& tile : user.FindAll<room_tools::WorkspaceTile>()) {
        if (tile->Workspace().config.title == "Studio")
            ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(*tile->GetNode().Find("Trigger Join/Enter")); }));
    }
    sim.AwaitRoom(user);
}

/// A press of V, which brings the wrist watch before the eyes.
void RaiseTheWatch(Simulation& sim, Client& twin) {
    twin.Ask([] { xr::Input::Current().FeedKey(xr::Key::V, true); });
    sim.Run(0.3s);
    twin.Ask([] { xr::Input::Current().FeedKey(xr::Key::V, false); });
    sim.Run(1s);
}

TEST(DesktopHand, TheWatchsMenuStaysOpenWhileTheCursorRestsOnItAndItsLeaveTakesTheUserToTheLobby) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = TwinInTheStudio(sim, "user");
    RaiseTheWatch(sim, user);
    // Each button is read a while, with the mouse on it, before it is clicked: longer than a menu that nobody uses
    // stays open.
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        const Ref<scene::Node> node = user.FindNode(button);
        ASSERT_TRUE(node && node->IsActive() && node->LossyScale().x > 0.01f) << button << " is not shown";
        user.Ask([&] { MoveCursorTo(PixelOf(*node)); });
        sim.Run(7s);
        ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(*node); }));
        sim.Run(0.5s);
    }
    // Alone in the room, the user waits for its save, and is told so.
    EXPECT_TRUE(user.Shows("Saving the room, then leaving"));
    EXPECT_TRUE(sim.RunUntil(
        [&] { return user.Ask([] { return !relay::Client::Current().InRoom() && scene::FindScene("Login"); }); }, 30s))
        << "The user is still in the room";
}

TEST(DesktopHand, TheCursorHandLeavesTheWatchsMenuInSightWhileTheCursorRestsOnTheWatch) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = TwinInTheStudio(sim, "user");
    RaiseTheWatch(sim, user);
    // The menu opens below the watch by a click on its face, where the cursor then rests. Its buttons look as they do
    // with the cursor, and the hand beside it, far off: but for the thin beam from the hand to the cursor, which may
    // cross one.
    const Ref<scene::Node> face = user.FindNode("WristWatch/Face");
    ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(*face); }));
    sim.Run(1s);
    const Picture resting = PictureOf(user);
    user.Ask([] { MoveCursorTo({1200, 80}); });
    sim.Run(0.6s);
    const Picture away = PictureOf(user);
    for (const char* button : {"WristWatch/Menu/Items/Mute", "WristWatch/Menu/Items/Exit"}) {
        const Ref<scene::Node> node = user.FindNode(button);
        ASSERT_TRUE(node && node->IsActive()) << button << " is not shown";
        const Vec2 pixel = user.Ask([&] { return PixelOf(*node); });
        EXPECT_LT(resting.ChangeFrom(away, pixel - Vec2(30), pixel + Vec2(30)).share, 0.2f)
            << "The hand covers " << button;
    }
}

TEST(DesktopHand, AWalkIntoTheBinStopsBeforeIt) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& user = TwinInTheStudio(sim, "user");
    const Vec3 bin = user.Ask([&] { return ProjectOnPlane(user.At("Opening").Position(), kUp); });
    // A metre from it, facing it, and W held for longer than the walk there takes.
    user.Ask([&] {
        scene::Node& area = *toolkit::Rig::PlayArea();
        area.SetPosition(bin + Vec3(-1, 0, 0));
        area.SetRotation(LookRotation({1, 0, 0}, kUp));
        return 0;
    });
    sim.Run(0.5s);
    user.Ask([] { xr::Input::Current().FeedKey(xr::Key::W, true); });
    sim.Run(2s);
    user.Ask([] { xr::Input::Current().FeedKey(xr::Key::W, false); });
    sim.Run(0.5s);
    const Vec3 feet = user.Ask([] { return toolkit::Rig::PlayArea()->Position(); });
    EXPECT_LT(feet.x, bin.x - 0.3f) << "The user walked into the bin";
    EXPECT_NEAR(feet.y, 0, 0.01f) << "The user stepped onto the bin";
}

}  // namespace
}  // namespace atrium::test

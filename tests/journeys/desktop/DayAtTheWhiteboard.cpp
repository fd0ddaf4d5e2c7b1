// The working day's steps at the whiteboard by the slat wall.
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/journeys/desktop/Desks.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kSurface = "Whiteboard/Board/Surface";
constexpr const char* kGrip = "Whiteboard/Pen2D/Pen2D/Grip";
/// From where the apps enter, the board and its pen lie beyond the hand's reach. The host paints from here, near enough
/// that the pen on the tray is more than a few pixels high, and aside of the way the others look at the board. The
/// music station, whose screen faces the hall, hides the tray from its left, the hotspot's mat lies before its right,
/// and the chairs on the way from the entrance would stop the teleport's arc short of a spot further left.
constexpr Vec3 kBeforeTheBoard{3.2f, 0, 3.2f};

/// The upper half of the board on the twin's screen: from where the apps enter, the music station hides the lower one.
std::pair<Vec2, Vec2> UpperHalf(const Client& twin) {
    const auto [least, most] = twin.Ask([&] { return ScreenBox(twin.At(kSurface)); });
    return {glm::max(least, Vec2(0)), glm::min(Vec2(most.x, (least.y + most.y) / 2), Vec2(1280, 720))};
}

}  // namespace

void DrawOnTheWhiteboard(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    BothHands& hands = day.hands;
    const Vec3 home = FeetOf(twin);
    const auto onBoard = [&](Vec2 at) {
        return twin.Ask([&] { return twin.At(kSurface).PointToWorld({at.x, at.y, 0}); });
    };
    const auto pixelOn = [&](Vec2 at) { return twin.Ask([&] { return ScreenPoint(onBoard(at)); }); };
    const Vec3 look = onBoard({0, 0.2f});

    // All turn to the board, far off on the right, and see it blank.
    const Vec2 turn = DragToLookAt(twin, look);
    LookTogether(day, hands, host, turn);
    const auto [from, to] = UpperHalf(twin);
    std::vector<Picture> bare;
    for (RealApp* app : day.apps) bare.push_back(app->AwaitStill(from, to));
    const auto shows = [](const Picture& before, Vec2 from, Vec2 to) {
        return [&before, from, to](const Picture& shot) { return shot.ChangeFrom(before, from, to).share > 0.02f; };
    };

    // The host teleports before it and looks at it again.
    // So far off, slow frames may land the app short of the twin's spot: the twin stands where the app landed.
    TeleportAndStand(host, hands, twin, kBeforeTheBoard);
    ASSERT_LT(Distance(FeetOf(twin), kBeforeTheBoard), 0.75f) << "The teleport landed elsewhere";
    hands.MoveMouse(kOverhead);
    TurnToward(hands, twin, look);
    hands.MoveMouse(kAway);
    LookAsTheTwinDoes(host, twin);
    const auto [nearFrom, nearTo] = UpperHalf(twin);
    const Picture near = host.AwaitStill(nearFrom, nearTo);

    // It takes the pen from the tray with the right button, presses its nib to the board with the left one, and
    // paints a zigzag across the board's upper half. It lets the pen go where it took it. The pen is a few pixels
    // high, and a teleport lands a few centimetres from where the twin's did: the host's mouse goes to where it sees
    // the tray that the twin sees there.
    const Vec2 tray = hands.PixelOf(kGrip);
    const Vec2 trayFrom = tray - Vec2(70, 30), trayTo = tray + Vec2(70, 30);
    const Vec2 seen = tray + ShiftBetween(PictureOf(twin), host.AwaitStill(trayFrom, trayTo), trayFrom, trayTo, 30);
    hands.MoveMouse(tray);
    host.display.MoveMouse(seen);
    hands.PressButton(3);
    ASSERT_TRUE(day.desks.sim.RunUntil(
        [&] {
            return twin.Ask([] {
                const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
                return grabber && grabber->Grabbed() && grabber->Grabbed()->GetNode().name == "Pen2D";
            });
        },
        10s))
        << "The host's twin does not hold the whiteboard's pen";
    hands.Wait(1s);
    hands.MoveMouse(pixelOn({-0.5f, 0.4f}));
    hands.PressButton(1);
    for (int corner = 1; corner <= 40; ++corner)
        hands.MoveMouse(pixelOn({-0.5f + 0.025f * float(corner), corner % 2 ? 0.05f : 0.4f}));
    hands.ReleaseButton(1);
    hands.MoveMouse(tray);
    hands.ReleaseButton(3);
    hands.MoveMouse(kAway);
    const Picture painted = host.display.AwaitShot(shows(near, nearFrom, nearTo), 2min);
    Kept(painted, "host-painted");
    ASSERT_TRUE(shows(near, nearFrom, nearTo)(painted)) << "The host sees nothing painted on the board";

    // The others see it painted from where they stand.
    for (size_t i = 1; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        const Picture seen = app.display.AwaitShot(shows(bare[i], from, to), 2min);
        Kept(seen, app.Profile() + "-painted");
        EXPECT_TRUE(shows(bare[i], from, to)(seen)) << app.Profile() << " sees nothing painted on the board";
    }

    // The host comes back to where it entered: the others stand there, and an arc aimed at the spot lands before
    // them, so it goes by way of the lobby. It turns to the board as the others did, and all look ahead again.
    ASSERT_NO_FATAL_FAILURE(ComeBackByTheLobby(day));
    ASSERT_LT(Distance(FeetOf(twin), home), 0.05f) << "The host came back elsewhere";
    hands.MoveMouse(kOverhead);
    hands.Look(turn);
    LookTogether(day, hands, host, -turn);
}

}  // namespace atrium::test

// People at their desktops: the built server and apps as real processes, on real sockets, driven by real mouse and
// key events on displays of their own. A simulated twin of each app tells where to click.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "tests/journeys/desktop/RealApps.h"

namespace atrium::display {
class DisplayFacade;
}
namespace atrium::tooling {
class ToolSelector;
}

namespace atrium::test {

/// The middle of the screen, without the clock on the wall and the posters beside it.
constexpr Vec2 kAheadFrom{545, 270}, kAheadTo{1180, 600};
/// Where the host puts the cube, high enough that no avatar stands before it; and a place for the mouse out of the way.
/// The ceiling and the top of the wall, left of the clock.
constexpr Vec2 kAboveFrom{300, 60}, kAboveTo{780, 230};
constexpr Vec2 kPlace{650, 230}, kPlaceFrom{545, 120}, kPlaceTo{760, 340}, kAway{1275, 715};
/// The ceiling, in the studio, whichever way one looks across it.
constexpr Vec2 kOverhead{900, 40};

/// Waits until the box around the pixel has stayed as it is for a while and so is done coming, and presses there.
void PressWhenShown(RealApp& app, BothHands& hands, Vec2 pixel);
/// Where a point of the world is on the screen of the current app.
Vec2 ScreenPoint(Vec3 point);
/// How far to drag the mouse with the right button to look at the point, from where the twin looks.
Vec2 DragToLookAt(const Client& twin, Vec3 point);
/// Turns as `BothHands::Look` does, for an app without a twin.
void LookBy(RealApp& app, Vec2 pixels);
/// Turns the app and its twin to look at the point, from where the mouse is: it must point at nothing to take.
void TurnToward(BothHands& hands, const Client& twin, Vec3 point);
/// Teleports the app and its twin to a spot of the floor: they look there from the ceiling, the app after the twin,
/// and hold T, and the mouse moves on by what the twin's arc falls short until it lands within a few centimetres. It
/// returns once the app says where it landed.
void TeleportToward(RealApp& app, BothHands& hands, const Client& twin, Vec3 spot);
/// Puts the twin's play area where the app's last teleport put the app's: the app lands a little off where the twin
/// did, the more so where others stand near or over long ways, and what the twin tells of its screen then no longer
/// fits the app's.
void StandWhereTheAppLanded(const RealApp& app, Client& twin);
/// Teleports as `TeleportToward` does, and puts the twin where the app landed.
void TeleportAndStand(RealApp& app, BothHands& hands, Client& twin, Vec3 spot);
/// Where the twin stands on the floor, below its eyes.
Vec3 FeetOf(const Client& twin);
/// A point far ahead of the twin's eyes, to look at again after a turn.
Vec3 AheadOf(const Client& twin);
/// Keeps the picture for whoever looks into a failure, when ATRIUM_TEST_PICTURES names a folder. False.
bool Kept(const Picture& shot, const std::string& name);
/// The twin's view as a display's picture.
Picture PictureOf(const Client& twin);
/// How far what is in the box of one picture lies in the other, within so many pixels each way.
Vec2 ShiftBetween(const Picture& one, const Picture& other, Vec2 from, Vec2 to, int most);
/// Turns the app after the twin that it follows, until the two look the same way: slow frames may have taken in
/// only a part of a turn.
void LookAsTheTwinDoes(RealApp& app, const Client& twin);
/// The screen that a slot holds.
Ref<display::DisplayFacade> ScreenOf(const Client& twin, const tooling::ToolSelector& slot);
/// Leaves by the wrist watch: its face, "Exit", and "Accept". Each is pressed once it has come there; the menus close
/// by themselves when nobody touches them for a few seconds, so no press waits for more than that. The buttons go with
/// the eyes: the twin, when there is one, does the same and tells where they are, and leaves too. Their pixels, which
/// it gives, suit anyone else who looks the same way.
std::vector<Vec2> LeaveByTheWatch(RealApp& app, BothHands* hands, std::vector<Vec2> pixels = {});
/// Waits until the watcher, who stands still, sees somebody in the box who was not there before, and gives what
/// changed.
Picture::Change AwaitSomebody(RealApp& watcher, const Picture& before,
                              const std::function<bool(const Picture::Change&)>& passes);

class OnTheDesktop : public testing::Test {
public:
    void SetUp() override { server.Start(); }
    /// Writes the logs to ATRIUM_TEST_PICTURES, when it is set, for whoever looks into a failure.
    void TearDown() override;

    /// Types the PIN on the pad by mouse, presses the workspace's tile, and waits until the room is in view. The twin
    /// stays in the listing.
    Client& Enter(RealApp& app, const std::string& userId);
    /// Brings everyone into the studio as `Enter` does, all at once. The pad and the listing are the same for all, so
    /// one twin tells where to press for everybody; it enters with them, as the first of them.
    Client& EnterTogether(std::span<const std::pair<RealApp*, std::string>> people);
    /// From the listing.
    void EnterStudio(RealApp& app);
    /// Presses the studio's tile once the lobby takes presses: those of its first seconds are not meant for it.
    void PressTheStudioTile(RealApp& app);
    /// As above, by the hands, at the tile's pixel on the twin's screen, once it has come there: for one who comes back
    /// to the lobby from a workspace, or no longer stands where the listing was first seen.
    void PressTheStudioTile(RealApp& app, BothHands& hands, Vec2 tile);

    RealServer server;
    TemporaryFolder profiles;
    RealApp host{server, profiles.Get(), "default"}, user{server, profiles.Get(), "second"},
        third{server, profiles.Get(), "third"};
    Simulation sim;
    Vec2 studioTile;
    /// As the last user to log in saw it.
    Picture listing;
    Vec2 listingFrom, listingTo;
};

/// Three people's working day in the studio, as its steps see it: each step does its part with real input, and leaves
/// what should still be there after everything has ended and started again to be looked at then.
struct WorkingDay {
    OnTheDesktop& desks;
    /// The host's twin, which stands where the host's app does and so tells where to click on it.
    Client& hostTwin;
    BothHands& hands;
    /// All three apps, the host first.
    std::span<RealApp* const> apps;
    /// What each step looks at again once all have come back into the room.
    std::vector<std::function<void()>> afterRestart;
    /// Error lines that a step provoked as a user may, and that the app said in the room: each is taken out of its
    /// app's errors once.
    std::vector<std::pair<const RealApp*, std::string>> provoked;

    /// The app's errors but those provoked.
    std::vector<std::string> ErrorsOf(const RealApp& app) const;
};

/// All turn by so many pixels, one of them by the hands that the twin follows, and each then after the twin. The
/// mice turn from the ceiling, where the right button takes nothing whichever way one looks.
void LookTogether(WorkingDay& day, BothHands& hands, const RealApp& handsApp, Vec2 pixels);
/// All turn by so many pixels from the ceiling, one after the other, without the twin: for those who came back after
/// the restart, all on the spawn point. One who still looked the other way there would have its head in the others'
/// view.
void LookAllBy(const WorkingDay& day, Vec2 pixels);

/// The host leaves by the watch, does in the lobby what is given, if anything, turning there to its listing again, and
/// enters the studio again by the studio's tile, where one comes back to from a workspace: it stands where it entered
/// first, and looks the same way.
void ComeBackByTheLobby(WorkingDay& day, const std::function<void()>& inTheLobby = {});
/// The same for another app, which the host's twin guides by those hands.
void ComeBackByTheLobby(WorkingDay& day, RealApp& app, BothHands& hands, const std::function<void()>& inTheLobby = {});

/// The host gives the front slot a screen from the slot's menu, and all three see it.
void GiveTheFrontSlotAScreen(WorkingDay& day);
/// The host teleports before the whiteboard, takes its pen from the tray and paints a zigzag on the board: all three
/// see it. It comes back to where it entered by way of the lobby, and all look ahead again.
void DrawOnTheWhiteboard(WorkingDay& day);
/// The host takes the pen from its pedestal and draws in the air, and all three see the lines, then and after the
/// restart.
void DrawInTheAir(WorkingDay& day);
/// The second takes a note from the dispenser, sticks it on the canvas and dictates on it: all three see it there, with
/// its words, then and after the restart.
void DictateANoteOntoTheCanvas(WorkingDay& day);
/// The host plays the clock on that screen from its list of videos: all three see the same time, and hear it there.
void PlayTheClockOnTheScreen(WorkingDay& day);
/// The host opens a page by a link of the browser panel's start page and streams it: the others see it in the
/// panel's mirror, then and after the restart.
void StreamALinkedPage(WorkingDay& day);
/// The third takes the ball from the window seat and throws it to the host, who catches it in the air with a click on
/// it: all three see it in the host's hand.
void ThrowTheBallToTheHost(WorkingDay& day);
/// The third takes the vase from the snapping table and sets it on the round table, from where it sees the vase
/// best: all three see it stand there, then and after the restart.
void SetTheVaseOnTheTable(WorkingDay& day);
/// The host makes the grid's cells 0.2 m and turns plane snapping on from its menu: everybody's grid has them, then
/// and after the restart.
void SetTheGrid(WorkingDay& day);
/// The host takes a timer from the tool box, sets ten minutes and plays it: it runs for all from the same time, and,
/// shortened while paused, rings for all at once. After the restart it is there at the ten minutes that were set.
void RunACountdown(WorkingDay& day);
/// The host turns the camera on its stand to the group and takes a photo: all three find it in the screen's list of
/// photos, then and after the restart.
void PhotographTheGroup(WorkingDay& day);
/// The host teleports to the gate at the studio's side wall and travels through it into the workshop, and back: the
/// others see it go. It comes back before the gate, and looks into the room; the next step, by way of the lobby,
/// takes it home.
void GoThroughTheWormholeAndBack(WorkingDay& day);
/// The host leaves by the watch for the lobby, wears a look from the avatar editor's presets with other hair and
/// another shirt, and enters the studio again, where it stands and looks as it did on entering first: the others
/// see the new look, then and after the restart.
void WearAnotherLook(WorkingDay& day);

}  // namespace atrium::test

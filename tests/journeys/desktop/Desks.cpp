/*
 * Drives real apps by mouse and keys, with a simulated twin serving as the map: the twin is asked
 * where things are in the world and on its screen, and the real app gets the input. Those pixels
 * hold only while app and twin stand in the same place and look the same way. After a turn, the
 * app is therefore matched to the twin by comparing pictures, and after a teleport the twin can be
 * moved to where the app's log says it landed. Progress is read from still pictures and log lines,
 * and the entry methods leave the studio tile's pixel in the fixture for later presses.
 */
#include "tests/journeys/desktop/Desks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "app/lobby/LobbyManager.h"
#include "foundation/session/LoginState.h"
#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/desktop/DesktopControl.h"
#include "platform/toolkit/point/Beams.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// What an app logs before the point where a teleport put it.
constexpr std::string_view kTeleported = "Teleported to ";

}  // namespace

void PressWhenShown(RealApp& app, BothHands& hands, Vec2 pixel) {
    app.AwaitStill(pixel - Vec2(24, 14), pixel + Vec2(24, 14));
    hands.Press(pixel);
}

// The camera and the screen are those of the current app, so callers run this inside the twin's
// `Ask`. The camera counts y from the bottom and the mouse from the top: on a screen 720 high, y =
// 500 becomes 220.
Vec2 ScreenPoint(Vec3 point) {
    const Vec3 screen = graphics::Camera::Main()->WorldToScreen(point);
    return {screen.x, float(graphics::Screen::Current().height) - screen.y};
}

// Yaw is the angle between the two directions once both are flattened onto the floor, and pitch is
// each one's angle above it. Pitch is subtracted as ahead minus target because y grows downward:
// from level to 30 degrees below, with a lookSpeed of 0.1, the drag is (0 + 30) / 0.1 = 300 pixels
// down.
Vec2 DragToLookAt(const Client& twin, Vec3 point) {
    return twin.Ask([&] {
        const Ref<scene::Node> head = toolkit::Rig::Head();
        const Vec3 to = point - head->Position(), ahead = head->Forward();
        const float yaw = SignedAngle(ProjectOnPlane(ahead, kUp), ProjectOnPlane(to, kUp), kUp);
        const auto pitchOf = [](Vec3 way) { return glm::degrees(std::atan2(way.y, Length(ProjectOnPlane(way, kUp)))); };
        // So many degrees for each pixel that the mouse moves.
        const float speed = scene::FindFirst<toolkit::DesktopControl>()->lookSpeed;
        return Vec2(yaw, pitchOf(ahead) - pitchOf(to)) / speed;
    });
}

void LookBy(RealApp& app, Vec2 pixels) {
    // Each step must reach the app in a frame of its own, or the move could be read without the
    // button held. The pause grows with slow frames: at 0.25 s a frame it is 1 s instead of 0.4 s.
    const auto frames = [&] { std::this_thread::sleep_for(std::max(Seconds(0.4), 4 * app.FrameTime())); };
    app.display.PressButton(3);
    frames();
    app.display.MoveMouseBy(pixels);
    frames();
    app.display.ReleaseButton(3);
    frames();
}

void TurnToward(BothHands& hands, const Client& twin, Vec3 point) {
    hands.Look(DragToLookAt(twin, point));
}

void TeleportToward(RealApp& app, BothHands& hands, const Client& twin, Vec3 spot) {
    hands.MoveMouse(kOverhead);
    TurnToward(hands, twin, spot);
    // The arc goes where the app looks: a turn that slow frames took in only in part would throw it elsewhere.
    LookAsTheTwinDoes(app, twin);
    // The arc falls where the hand throws it, not quite where the cursor points: the cursor moves on by what it falls
    // short, as a user would aim again.
    const auto lands = [&] {
        return twin.Ask([] {
            std::optional<Vec3> point;
            for (const Ref<toolkit::ArcBeam>& arc : scene::FindAll<toolkit::ArcBeam>()) {
                if (arc->IsValid()) point = arc->DestinationHit().point;
            }
            return point;
        });
    };
    // The aim is kept apart from the spot because the corrections add up in it: if the spot is at
    // x = 2 and the arc lands at 1.8, the aim moves to 2.2, while the landing is still measured
    // against 2.
    Vec3 aim = spot;
    hands.MoveMouse(twin.Ask([&] { return ScreenPoint(aim); }));
    // Counted before T goes down, so that the line of an earlier teleport is not taken for this
    // one's.
    const size_t before = app.TimesSaid(kTeleported);
    hands.KeyDown("t");
    for (int attempt = 0; attempt < 12; ++attempt) {
        const std::optional<Vec3> point = lands();
        // Only the distance along the floor counts, not the height. Without a valid arc the aim
        // stays as it is and the next round asks again; after twelve rounds the teleport goes
        // ahead from wherever the arc then points.
        if (point && Distance(ProjectOnPlane(*point, kUp), ProjectOnPlane(spot, kUp)) < 0.03f) break;
        if (point) aim += ProjectOnPlane(spot - *point, kUp);
        hands.MoveMouse(twin.Ask([&] { return ScreenPoint(aim); }));
    }
    hands.Wait(1s);
    hands.KeyUp("t");
    hands.Wait(1s);
    // Slow frames may land it later.
    for (const auto end = std::chrono::steady_clock::now() + 10s; app.TimesSaid(kTeleported) == before;) {
        if (std::chrono::steady_clock::now() > end) throw std::runtime_error(app.Profile() + " did not teleport");
        std::this_thread::sleep_for(50ms);
    }
}

/// Puts the twin's play area where the app's last teleport put the app's: over the lobby's long ways the app lands
/// well away from where the twin did (0.18 m before the picker, 1 m back before the listing), and what the twin
/// tells of its screen then no longer fits the app's.
void StandWhereTheAppLanded(const RealApp& app, Client& twin) {
    const std::string log = app.Output();
    // The last such line counts, since the log holds the earlier teleports too. Three numbers
    // parted by blanks must follow it, as in "Teleported to 1.5 0 -2"; with fewer, this throws and
    // the twin stays where it was.
    const size_t at = log.rfind(kTeleported);
    Vec3 landed;
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at + kTeleported.size(), "%f %f %f", &landed.x, &landed.y, &landed.z) != 3)
        throw std::runtime_error(app.Profile() + " never said where it teleported to");
    twin.Ask([&] { toolkit::Rig::PlayArea()->SetPosition(landed); });
}

void TeleportAndStand(RealApp& app, BothHands& hands, Client& twin, Vec3 spot) {
    TeleportToward(app, hands, twin, spot);
    StandWhereTheAppLanded(app, twin);
}

// Flattening the head's position sets its height to 0, so the result lies on the floor only where
// the floor is at height 0.
Vec3 FeetOf(const Client& twin) {
    return twin.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Position(), kUp); });
}

// The point is fixed in the world, so it has to be taken before the turn. At 20 m, a stand that is
// off by 0.18 m to the side changes the direction to it by only about half a degree.
Vec3 AheadOf(const Client& twin) {
    return twin.Ask([] { return toolkit::Rig::Head()->Position() + toolkit::Rig::Head()->Forward() * 20.f; });
}

// Because it returns false, it can follow a check after `||`: the picture is then written only
// when the check fails, and the result remains a failure.
bool Kept(const Picture& shot, const std::string& name) {
    if (const char* folder = std::getenv("ATRIUM_TEST_PICTURES")) {
        std::filesystem::create_directories(folder);
        shot.Write(Path(folder) / (name + ".ppm"));
    }
    return false;
}

Picture PictureOf(const Client& twin) {
    const graphics::Image image = twin.Screenshot();
    Picture picture{image.width, image.height, std::vector<uint8_t>(size_t(image.width) * image.height * 3)};
    // The image's rows go up, and a display's down.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color color = image.At(x, image.height - 1 - y);
            uint8_t* pixel = &picture.rgb[(size_t(y) * image.width + x) * 3];
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = uint8_t(std::clamp((&color.r)[channel], 0.f, 1.f) * 255 + 0.5f);
        }
    }
    return picture;
}

// Tries shifts and keeps the one with the smallest sum of colour differences, taken at every sixth
// pixel each way. The coarse pass goes in steps of 4 up to `most`, the fine one in single pixels
// up to 4 around the best: for 120 that is 61 x 61 and then 9 x 9 tries, instead of 241 x 241. The
// result may thus exceed `most` by up to 4. The box must lie within the first picture; in the
// other, places past the edge take the edge's pixel.
Vec2 ShiftBetween(const Picture& one, const Picture& other, Vec2 from, Vec2 to, int most) {
    const auto apart = [&](int dx, int dy) {
        double sum = 0;
        for (int y = int(from.y); y < int(to.y); y += 6) {
            for (int x = int(from.x); x < int(to.x); x += 6) {
                const int u = std::clamp(x + dx, 0, other.width - 1), v = std::clamp(y + dy, 0, other.height - 1);
                const uint8_t* a = &one.rgb[(size_t(y) * one.width + x) * 3];
                const uint8_t* b = &other.rgb[(size_t(v) * other.width + u) * 3];
                for (int channel = 0; channel < 3; ++channel) sum += std::abs(int(a[channel]) - int(b[channel]));
            }
        }
        return sum;
    };
    // Starts from no shift, and only a strictly smaller sum replaces it, so a plain, even area
    // gives zero rather than some arbitrary shift.
    std::pair<double, Vec2> best{apart(0, 0), Vec2(0)};
    for (int step : {4, 1}) {
        // A copy, because `best` changes during the pass and the tries must stay centred on where
        // the last pass ended.
        const Vec2 around = best.second;
        const int reach = step == 4 ? most : 4;
        for (int dy = -reach; dy <= reach; dy += step) {
            for (int dx = -reach; dx <= reach; dx += step) {
                const Vec2 shift = around + Vec2(dx, dy);
                const double sum = apart(int(shift.x), int(shift.y));
                if (sum < best.first) best = {sum, shift};
            }
        }
    }
    return best.second;
}

void LookAsTheTwinDoes(RealApp& app, const Client& twin) {
    // The upper part of the view, where neither hands nor the others' bodies are, as a rule.
    constexpr Vec2 kFrom{160, 40}, kTo{1120, 260};
    const float speed = twin.Ask([] { return scene::FindFirst<toolkit::DesktopControl>()->lookSpeed; });
    // How many pixels one degree covers at the middle of the view: half the height over the
    // tangent of half the field of view, times one degree in radians. For a height of 720 and 60
    // degrees, that is 360 / 0.577 * 0.01745, about 10.9.
    const float pixelsPerDegree = twin.Ask([] {
        const float height = float(graphics::Screen::Current().height);
        return height / 2 / std::tan(glm::radians(graphics::Camera::Main()->fieldOfView / 2)) * glm::radians(1.f);
    });
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Picture mine = app.AwaitStill(kFrom, kTo), twins = PictureOf(twin);
        if (mine.DistanceTo(twins, kFrom, kTo) < 5) return;
        // What the twin sees at a pixel, the app sees so far right and down: it looks that much left and up.
        const Vec2 shift = ShiftBetween(twins, mine, kFrom, kTo, 120);
        // Shifts are whole pixels, so this means none at all: the pictures differ by something
        // other than the direction, and turning would not help.
        if (glm::length(shift) < 1) return;
        app.display.MoveMouse(kOverhead);
        // From pixels of view to degrees, and from degrees to pixels of mouse travel: at 10.9
        // pixels a degree, a shift of 54.5 is 5 degrees, which takes 50 pixels at a lookSpeed of
        // 0.1. The next attempt measures what is left; after the third the view stays as it is.
        LookBy(app, shift / pixelsPerDegree / speed);
        app.display.MoveMouse(kAway);
    }
}

std::vector<std::string> WorkingDay::ErrorsOf(const RealApp& app) const {
    std::vector<std::string> errors = app.Errors();
    for (const auto& [by, text] : provoked) {
        const auto line = std::ranges::find_if(errors, [&](const std::string& error) { return Contains(error, text); });
        // Each entry takes out at most one line, so an error that comes more often than it was
        // provoked is still reported: two entries and three such lines leave one.
        if (by == &app && line != errors.end()) errors.erase(line);
    }
    return errors;
}

void LookTogether(WorkingDay& day, BothHands& hands, const RealApp& handsApp, Vec2 pixels) {
    hands.MoveMouse(kOverhead);
    hands.Look(pixels);
    for (RealApp* app : day.apps) {
        // The hands have already turned this app along with the twin; a second drag would turn it
        // twice as far.
        if (app == &handsApp) continue;
        app->display.MoveMouse(kOverhead);
        LookBy(*app, pixels);
    }
    for (RealApp* app : day.apps) LookAsTheTwinDoes(*app, day.hostTwin);
    hands.MoveMouse(kAway);
    for (RealApp* app : day.apps) app->display.MoveMouse(kAway);
}

void LookAllBy(const WorkingDay& day, Vec2 pixels) {
    for (RealApp* app : day.apps) {
        app->display.MoveMouse(kOverhead);
        LookBy(*app, pixels);
        app->display.MoveMouse(kAway);
    }
}

// Gives a null reference for a slot that holds no tool, so callers can use it while they wait for
// a screen to appear.
Ref<display::DisplayFacade> ScreenOf(const Client& twin, const tooling::ToolSelector& slot) {
    return twin.Ask([&] {
        return slot.ToolInstance ? slot.ToolInstance->GetInChildren<display::DisplayFacade>(scene::Search::All)
                                 : Ref<display::DisplayFacade>();
    });
}

// With hands, the twin finds the pixels and they are appended, so `pixels` must come in empty.
// Without hands it must hold the three that an earlier call returned, in the order of the buttons;
// `at` throws when one is lacking.
std::vector<Vec2> LeaveByTheWatch(RealApp& app, BothHands* hands, std::vector<Vec2> pixels) {
    if (hands) {
        hands->Tap("v");
        hands->MoveMouse(kAway);
    } else {
        app.display.Tap("v");
    }
    const char* buttons[] = {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"};
    Picture before;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (hands) pixels.push_back(hands->PixelOf(buttons[i]));
        const Vec2 pixel = pixels.at(i), from = pixel - Vec2(50, 25), to = pixel + Vec2(50, 25);
        for (auto end = std::chrono::steady_clock::now() + 2min;;) {
            const Picture still = app.AwaitStill(from, to);
            // A still box alone could be the view before the menu opened, so from the second
            // button on it must also differ from the shot taken just before the last click. After
            // two minutes the press is made anyway, and the log lines awaited at the end tell
            // whether it worked.
            if (before.rgb.empty() || still.ChangeFrom(before, from, to).share > 0.2f ||
                std::chrono::steady_clock::now() > end)
                break;
        }
        before = app.display.Shot();
        if (hands) {
            hands->Click(pixel, kAway);
        } else {
            app.display.MoveMouse(pixel);
            app.display.Click();
            // The cursor stays on the button until the app has had frames to take the click in;
            // moved away at once, it might already point elsewhere when a slow frame reads it.
            std::this_thread::sleep_for(std::max(Seconds(0.5), 2 * app.FrameTime()));
            app.display.MoveMouse(kAway);
        }
    }
    app.Await("Exit via wristwatch");
    app.Await("Finished Loading Lobby Scene");
    return pixels;
}

Picture::Change AwaitSomebody(RealApp& watcher, const Picture& before,
                              const std::function<bool(const Picture::Change&)>& passes) {
    Picture::Change seen;
    watcher.display.AwaitShot([&](const Picture& shot) {
        // Kept outside the lambda so that the caller gets the measured change of the last shot
        // looked at, and can check it or report it. `passes` is asked only about changes above
        // half a percent.
        seen = shot.ChangeFrom(before, kAheadFrom, kAheadTo);
        return seen.share > 0.005f && passes(seen);
    });
    return seen;
}

void ComeBackByTheLobby(WorkingDay& day, const std::function<void()>& inTheLobby) {
    ComeBackByTheLobby(day, day.desks.host, day.hands, inTheLobby);
}

void ComeBackByTheLobby(WorkingDay& day, RealApp& app, BothHands& hands, const std::function<void()>& inTheLobby) {
    Client& twin = day.hostTwin;
    Simulation& sim = day.desks.sim;
    LeaveByTheWatch(app, &hands);
    // A fatal assertion only returns from this function, so a caller that must not go on after it
    // has to check for the failure itself.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return twin.Ask([] {
                return lobby::LobbyManager::Current().LobbyLoaded && !session::LoginState::Current().IsJoinProtected &&
                       !scene::FindAll<room_tools::WorkspaceTile>().empty();
            });
        },
        60s))
        << "The twin is not back in the lobby";
    sim.Run(2s);
    // A fatal failure inside the callback would end just the callback; this wrapper ends the
    // return to the studio as well.
    if (inTheLobby) ASSERT_NO_FATAL_FAILURE(inTheLobby());
    // Asked only after `inTheLobby`, which may turn the view and so move the tile to another
    // pixel.
    const Vec2 tile = twin.Ask([] {
        for (const auto& each : scene::FindAll<room_tools::WorkspaceTile>()) {
            if (each->Workspace().config.title == "Studio") return PixelOf(*each->GetNode().Find("Trigger Join/Enter"));
        }
        throw std::runtime_error("No tile of the studio");
    });
    day.desks.PressTheStudioTile(app, hands, tile);
    hands.MoveMouse(kAway);
    app.Await("Workspace load finished");
    app.Await("Fade to Off done");
    // The twin has to be in the room before the views are compared, or the app would be turned to
    // match a picture of another place.
    sim.AwaitRoom(twin);
    LookAsTheTwinDoes(app, twin);
}

void OnTheDesktop::TearDown() {
    const char* folder = std::getenv("ATRIUM_TEST_PICTURES");
    if (!folder) return;
    for (const auto& [name, log] : {std::pair("host", host.Output()),
                                    {"user", user.Output()},
                                    {"third", third.Output()},
                                    {"server", server.Output()}})
        WriteFile(Path(folder) / (name + std::string(".log")), AsBytes(log));
}

Client& OnTheDesktop::Enter(RealApp& app, const std::string& userId) {
    Client& twin = LaunchTwin(sim, userId);
    app.Await("Fade to Off done");
    const Vec2 middle = PixelOf(twin.At("PinPad/Pad/Card")), padFrom = middle - Vec2(150, 200),
               padTo = middle + Vec2(150, 200);
    // Taken before the first key, as the picture of the pad to compare with: the listing counts as
    // shown once over 30 % of this box has changed.
    const Picture pad = app.AwaitStill(padFrom, padTo);
    for (char figure : sim.PinOf(userId)) app.Press(PixelOf(twin.At(std::string("PinPad/Pad/Keys/") + figure)));

    twin.Type(sim.PinOf(userId));
    EXPECT_TRUE(sim.RunUntil([&] { return bool(twin.Find<room_tools::WorkspaceTile>()); }));
    sim.Run(2s);
    for (const auto& tile : twin.FindAll<room_tools::WorkspaceTile>()) {
        if (tile->Workspace().config.title == "Studio")
            studioTile = PixelOf(*tile->GetNode().Find("Trigger Join/Enter"));
    }
    app.display.AwaitShot([&](const Picture& shot) { return shot.ChangeFrom(pad, padFrom, padTo).share > 0.3f; });
    listing = app.AwaitStill(padFrom, padTo);
    listingFrom = padFrom, listingTo = padTo;
    EnterStudio(app);
    return twin;
}

Client& OnTheDesktop::EnterTogether(std::span<const std::pair<RealApp*, std::string>> people) {
    // The twin logs in as the first of the people, so the span must not be empty.
    Client& twin = LaunchTwin(sim, people.front().second);
    std::map<char, Vec2> keys;
    for (const auto& [app, userId] : people) {
        // All keys are located now, while the twin still has the pad before it: once it types its
        // own PIN, the listing takes over. A figure that several PINs share is simply stored
        // again.
        for (char figure : sim.PinOf(userId)) keys[figure] = PixelOf(twin.At(std::string("PinPad/Pad/Keys/") + figure));
    }
    const Vec2 middle = PixelOf(twin.At("PinPad/Pad/Card")), padFrom = middle - Vec2(150, 200),
               padTo = middle + Vec2(150, 200);
    std::vector<Picture> pads;
    for (const auto& [app, userId] : people) {
        app->Await("Fade to Off done");
        pads.push_back(app->AwaitStill(padFrom, padTo));
        for (char figure : sim.PinOf(userId)) app->Press(keys[figure]);
    }
    twin.Type(sim.PinOf(people.front().second));
    EXPECT_TRUE(sim.RunUntil([&] { return bool(twin.Find<room_tools::WorkspaceTile>()); }));
    sim.Run(2s);
    for (const auto& tile : twin.FindAll<room_tools::WorkspaceTile>()) {
        if (tile->Workspace().config.title == "Studio")
            studioTile = PixelOf(*tile->GetNode().Find("Trigger Join/Enter"));
    }
    for (size_t i = 0; i < people.size(); ++i) {
        RealApp& app = *people[i].first;
        app.display.AwaitShot(
            [&](const Picture& shot) { return shot.ChangeFrom(pads[i], padFrom, padTo).share > 0.3f; });
        listing = app.AwaitStill(padFrom, padTo);
        // Only presses, without waiting for the room, so that all apps load side by side; the loop
        // further down then awaits each of them.
        PressTheStudioTile(app);
    }
    listingFrom = padFrom, listingTo = padTo;
    ClickOnTwin(sim, twin, studioTile);
    for (const auto& [app, userId] : people) {
        app->Await("Workspace load finished");
        app->Await("Fade to Off done");
    }
    sim.AwaitRoom(twin);
    return twin;
}

void OnTheDesktop::EnterStudio(RealApp& app) {
    PressTheStudioTile(app);
    app.Await("Workspace load finished");
    app.Await("Fade to Off done");
}

namespace {

void AwaitTheLobbysPresses(const RealApp& app) {
    const auto end = std::chrono::steady_clock::now() + 2min;
    // Only a line after the latest loading of the lobby counts, since one from an earlier visit
    // would let the press through too soon. An app that has ended stops the wait at once instead
    // of using up the two minutes.
    while (!app.HasAfterLast("Lobby: a workspace can be entered now", "Finished Loading Lobby Scene")) {
        if (!app.IsRunning() || std::chrono::steady_clock::now() > end)
            throw std::runtime_error(app.Profile() + "'s lobby never took a press");
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace

void OnTheDesktop::PressTheStudioTile(RealApp& app) {
    AwaitTheLobbysPresses(app);
    // The pixel comes from the twin's listing as `Enter` or `EnterTogether` found it, so one of
    // them must have set it, and the app must still stand and look as it did then.
    app.Press(studioTile);
}

void OnTheDesktop::PressTheStudioTile(RealApp& app, BothHands& hands, Vec2 tile) {
    AwaitTheLobbysPresses(app);
    PressWhenShown(app, hands, tile);
}

}  // namespace atrium::test

#include "tests/journeys/desktop/Desks.h"

#include <map>
#include <thread>

#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/desktop/DesktopControl.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {

using namespace std::chrono_literals;

void PressWhenShown(RealApp& app, BothHands& hands, Vec2 pixel) {
    app.AwaitStill(pixel - Vec2(24, 14), pixel + Vec2(24, 14));
    hands.Press(pixel);
}

Vec2 ScreenPoint(Vec3 point) {
    const Vec3 screen = graphics::Camera::Main()->WorldToScreen(point);
    return {screen.x, float(graphics::Screen::Current().height) - screen.y};
}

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
    const auto frames = [&] { std::this_thread::sleep_for(std::max(Seconds(0.4), 4 * app.FrameTime())); };
    app.display.PressButton(3);
    frames();
    app.display.MoveMouseBy(pixels);
    frames();
    app.display.ReleaseButton(3);
    frames();
}

Ref<display::DisplayFacade> ScreenOf(const Client& twin, const tooling::ToolSelector& slot) {
    return twin.Ask([&] {
        return slot.ToolInstance ? slot.ToolInstance->GetInChildren<display::DisplayFacade>(scene::Search::All)
                                 : Ref<display::DisplayFacade>();
    });
}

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
        seen = shot.ChangeFrom(before, kAheadFrom, kAheadTo);
        return seen.share > 0.005f && passes(seen);
    });
    return seen;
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
    Client& twin = LaunchTwin(sim, people.front().second);
    std::map<char, Vec2> keys;
    for (const auto& [app, userId] : people) {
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
        app.Press(studioTile);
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
    app.Press(studioTile);
    app.Await("Workspace load finished");
    app.Await("Fade to Off done");
}

}  // namespace atrium::test

// The working day's steps with the pens.
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// The corners of the box on the twin's screen around all the lines that it has.
std::optional<std::pair<Vec2, Vec2>> LinesBox(const Client& twin) {
    return twin.Ask([] {
        std::optional<std::pair<Vec2, Vec2>> box;
        const auto store = scene::FindFirst<drawing::VRDrawManager>();
        if (!store) return box;
        for (const Ref<drawing::VRLine>& line : store->GetAllLines()) {
            for (const Vec3& point : line->GetPointsInWorldSpace()) {
                const Vec3 screen = graphics::Camera::Main()->WorldToScreen(point);
                const Vec2 pixel{screen.x, float(graphics::Screen::Current().height) - screen.y};
                box = box ? std::pair(glm::min(box->first, pixel), glm::max(box->second, pixel))
                          : std::pair(pixel, pixel);
            }
        }
        return box;
    });
}

}  // namespace

void DrawInTheAir(WorkingDay& day) {
    Client& twin = day.hostTwin;
    BothHands& hands = day.hands;
    std::vector<Picture> bare;
    for (RealApp* app : day.apps) bare.push_back(app->AwaitStill(kAboveFrom, kAboveTo));

    // The host takes the pen from its pedestal and holds it with the right button, draws a zigzag up high with the
    // left one, and lets the pen fall.
    hands.MoveMouse(hands.PixelOf("Pen3D/Grip"));
    hands.PressButton(3);
    ASSERT_TRUE(day.desks.sim.RunUntil(
        [&] {
            return twin.Ask([&] {
                const Ref<scene::Node> pen = twin.At("Pen3D").Find("VRDraw");
                return pen && pen->IsActive();
            });
        },
        10s))
        << "The host does not hold the pen";
    // It pushes the pen out with the wheel, so that the lines hang high before the front wall, over everybody's head:
    // drawn at arm's length, they would hang before the eyes of whoever stands a little ahead.
    hands.MoveMouse({420, 200});
    hands.Wheel(10);
    hands.Wait(1.5s);
    hands.PressButton(1);
    for (int corner = 1; corner <= 6; ++corner) {
        hands.MoveMouse({420.f + 60.f * float(corner), corner % 2 ? 110.f : 200.f});
    }
    hands.ReleaseButton(1);
    hands.ReleaseButton(3);
    hands.MoveMouse(kAway);
    const auto box = LinesBox(twin);
    ASSERT_TRUE(box) << "The host's twin drew no line";
    const Vec2 from = glm::max(box->first - Vec2(60, 40), Vec2(0)),
               to = glm::min(box->second + Vec2(60, 40), Vec2(1280, 720));

    const auto showsLines = [from, to](const Picture& before) {
        return [&before, from, to](const Picture& shot) { return shot.ChangeFrom(before, from, to).share > 0.005f; };
    };
    for (size_t i = 0; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        EXPECT_TRUE(showsLines(bare[i])(app.display.AwaitShot(showsLines(bare[i]), 2min)))
            << app.Profile() << " sees no lines";
    }
    day.afterRestart.push_back([&day, bare, showsLines, from, to] {
        for (size_t i = 0; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            EXPECT_TRUE(showsLines(bare[i])(app.AwaitStill(from, to))) << app.Profile() << " sees the lines no more";
        }
    });
}

}  // namespace atrium::test

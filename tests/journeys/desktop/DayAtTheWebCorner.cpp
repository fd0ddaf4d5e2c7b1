// The working day's steps at the web corner: a page of the browser panel, streamed to the others.
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/scene/Scenes.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/media/panel/WebView.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// A point of a surface's face, from its top left (0, 0) to its bottom right (1, 1), in the world.
Vec3 OnFace(const browser::WebSurface& surface, Vec2 point) {
    const Ref<browser::PointerDetector> detector = surface.OwnPointerDetector();
    Ref<canvas::Image> image = detector->Get<canvas::Image>();
    if (!image) image = detector->GetNode().GetInChildren<canvas::Image>(scene::Search::All);
    const Rect area = image->GetRect().LocalRect();
    return image->GetNode().PointToWorld({area.x + point.x * area.width, area.y + area.height * (1 - point.y), 0});
}

/// Waits until the app logs that the panel's stream is in that state.
void AwaitStream(RealApp& app, std::string_view state) {
    while (!app.Await("Stream state of").ends_with(state)) {
    }
}

}  // namespace

void StreamALinkedPage(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    const Ref<media::WebView> panel =
        twin.Ask([] { return scene::FindNode("WebCorner/BrowserPanel")->Get<media::WebView>(); });
    ASSERT_TRUE(panel);
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return twin.Ask([&] { return bool(panel->MainWebView()); }); }, 30s));
    const auto onPage = [&](Vec2 point) { return twin.Ask([&] { return OnFace(*panel->MainSurface(), point); }); };
    const auto address = [&] { return twin.Ask([&] { return panel->MainWebView()->Address(); }); };

    // All three turn to the web corner, at the head of the meeting table, some 6 m away: they stand where they came
    // in, and look the same way. The panel shows its start page, and its mirror that nothing is shared yet.
    const Vec2 turn = DragToLookAt(twin, onPage({0.5f, 0.5f}));
    day.hands.Look(turn);
    for (RealApp* app : day.apps) {
        if (app != &host) LookBy(*app, turn);
    }
    ASSERT_TRUE(address().ends_with("/startscreen.html")) << address();
    // The mirror's face is 0.72 m wide and 0.45 m high, about its middle.
    const auto [mirrorFrom, mirrorTo] = twin.Ask([&] {
        const Ref<scene::Node> mirror = panel->GetNode().Find("MirrorWing/Mirror");
        Vec2 least{1e9f}, most{-1e9f};
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
            const Vec2 pixel = ScreenPoint(mirror->PointToWorld(Vec3(corner * Vec2(0.36f, 0.225f), 0)));
            least = glm::min(least, pixel), most = glm::max(most, pixel);
        }
        return std::pair(least, most);
    });
    std::vector<Picture> bare;
    for (RealApp* app : day.apps) bare.push_back(app->AwaitStill(mirrorFrom, mirrorTo));

    // The host streams the start page with the button beside the keys: the others' mirrors show it.
    PressWhenShown(host, day.hands, twin.Ask([&] { return PixelOf(*panel->StreamButton()); }));
    day.hands.MoveMouse(kAway);
    AwaitStream(host, "Sending");
    std::vector<Picture> started(day.apps.size());
    for (size_t i = 1; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        AwaitStream(app, "Receiving");
        const auto shown = [&](const Picture& shot) {
            return shot.ChangeFrom(bare[i], mirrorFrom, mirrorTo).share > 0.3f;
        };
        EXPECT_TRUE(shown(app.display.AwaitShot(shown))) << app.Profile() << " sees no stream in the mirror";
        started[i] = app.AwaitStill(mirrorFrom, mirrorTo);
    }

    // The host clicks the start page's card of the gallery from where it stands: the page follows the link, and the
    // others' mirrors show the gallery.
    PressWhenShown(host, day.hands,
                   twin.Ask([&] { return ScreenPoint(OnFace(*panel->MainSurface(), {0.5f, 0.37f})); }));
    day.hands.MoveMouse(kAway);
    EXPECT_TRUE(day.desks.sim.RunUntil([&] { return address().ends_with("/pages/gallery.html"); }, 5s))
        << "The click reaches no link but " << address();
    for (size_t i = 1; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        const auto follows = [&](const Picture& shot) {
            return shot.ChangeFrom(started[i], mirrorFrom, mirrorTo).share > 0.3f;
        };
        EXPECT_TRUE(follows(app.display.AwaitShot(follows))) << app.Profile() << " does not see the linked page";
    }

    // The host ends the stream, and all turn back to the front.
    PressWhenShown(host, day.hands, twin.Ask([&] { return PixelOf(*panel->StreamButton()); }));
    day.hands.MoveMouse(kAway);
    AwaitStream(host, "Normal");
    LookTogether(day, day.hands, host, -turn);

    // Once they are back, the others find the corner as it was before anything was shared: a screen of the room's
    // scene starts with its start page, and no stream is left over.
    day.afterRestart.push_back([&day, turn, bare, mirrorFrom, mirrorTo] {
        LookAllBy(day, turn);
        for (size_t i = 1; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            const auto asBefore = [&](const Picture& shot) {
                return shot.DistanceTo(bare[i], mirrorFrom, mirrorTo) < 6;
            };
            EXPECT_TRUE(asBefore(app.display.AwaitShot(asBefore, 1min)))
                << app.Profile() << " finds the web corner's mirror changed";
        }
        LookAllBy(day, -turn);
    });
}

}  // namespace atrium::test

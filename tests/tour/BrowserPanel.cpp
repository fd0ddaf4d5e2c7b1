// The studio's browser panel: its start page with the keys and the bar, a page it opens, the stream's mirror as the
// other user sees it, and the live view with its switches.

#include "platform/base/Text.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/RectTransform.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/panel/WebView.h"

namespace atrium::tour {

using namespace std::chrono_literals;
using test::Client;

namespace {

constexpr const char* kPanel = "WebCorner/BrowserPanel";

Ref<media::WebView> PanelOf(Client& user) {
    return user.Ask([] { return scene::FindNode(kPanel)->Get<media::WebView>(); });
}

std::string AddressOf(Client& user) {
    const Ref<media::WebView> panel = PanelOf(user);
    return user.Ask([&] { return panel->MainWebView() ? panel->MainWebView()->Address() : std::string(); });
}

/// A point of the page, from its top left (0, 0) to its bottom right (1, 1).
Vec3 OnPage(Client& user, Vec2 point) {
    const Ref<media::WebView> panel = PanelOf(user);
    return user.Ask([&] {
        const scene::Node& face = panel->MainSurface()->OwnPointerDetector()->GetNode();
        const Rect area = face.Get<canvas::RectTransform>()->LocalRect();
        return face.PointToWorld({area.x + point.x * area.width, area.y + area.height * (1 - point.y), 0});
    });
}

}  // namespace

void BrowserPanel(Album& album) {
    test::Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    sim.RunUntil([&] { return Contains(AddressOf(host), "startscreen") && Contains(AddressOf(user), "startscreen"); },
                 15s);
    sim.Run(2s);
    const Vec3 panel = host.At(kPanel).Position();
    const auto watch = [&](Client& client, Vec3 at, float distance, float below = 0.45f) {
        client.StandAt(at - kForward * distance);
        client.LookAt(at - kUp * below);
        client.Wait(0.5f);
    };

    watch(host, panel, 2.6f);
    host.Screenshot(album.Next("start-page-keys-and-bar"));
    watch(host, panel - kUp * 0.95f, 1.1f, 0);
    host.Screenshot(album.Next("keys-and-bar-close"));

    // The first card of the start page.
    host.StandAt(panel - kForward * 0.5f);
    host.Poke(OnPage(host, {0.2f, 0.37f}), kForward);
    sim.RunUntil([&] { return Contains(AddressOf(host), "notes"); }, 10s);
    sim.Run(1.5s);
    watch(host, panel, 2.6f);
    host.Screenshot(album.Next("a-page-it-opened"));

    // Streamed: the others' button fades, and their mirror shows the frames.
    host.StandBefore(host.At(std::string(kPanel) + "/MainWebView/Keyboard/StreamButton"), 0.4f);
    host.Poke(std::string(kPanel) + "/MainWebView/Keyboard/StreamButton");
    sim.RunUntil([&] { return user.Ask([&] { return user.Find<media::WebStream>()->ShownTexture() != nullptr; }); },
                 10s);
    watch(user, panel + Vec3(-0.8f, 0, 0), 2.4f);
    user.Screenshot(album.Next("stream-mirror-seen-by-the-other"));

    // The others show the presenter's live frames in place of their own live view.
    host.StandBefore(host.At(std::string(kPanel) + "/LiveView/Controls/StartRemoteViewers"), 0.4f);
    host.Poke(std::string(kPanel) + "/LiveView/Controls/StartRemoteViewers");
    sim.Run(5s);
    // The presenter steps aside.
    host.StandAt(panel + Vec3(-2, 0, -2.5f));
    watch(user, panel + Vec3(1.25f, -0.1f, 0), 1.3f, 0);
    user.Screenshot(album.Next("live-view-and-switches"));
}

}  // namespace atrium::tour

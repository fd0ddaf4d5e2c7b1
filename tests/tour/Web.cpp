// A web page on a screen of the developer hall: the local server's start page, the keyboard's address line, the page it
// opens, the other user's view of its stream, and next door a browser panel with a copy of its page.

#include "platform/base/Text.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/media/mirrors/CloneWebViewTexture.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplay.h"

namespace atrium::tour {

using namespace std::chrono_literals;
using test::Client;

namespace {

// Ends in a slash, so that a control's name can be put straight after it.
constexpr const char* kPanel = "Web/A web page on a screen/";

// The whole page is held here, so the picture does not depend on the real site or on a connection.
constexpr const char* kExample = R"html(<html><body style="margin:0;background:#ffffff;font-family:Inter">
<div style="padding:80px 120px;font-size:60px;color:#2b3a42">Example Domain</div>
<div style="padding:0 120px;font-size:32px;color:#55616a">This page stands for any page of the web.</div>
</body></html>)html";

}  // namespace

void Web(Album& album) {
    test::Simulation sim;
    // Has to come before anyone enters: it makes "Developer" the studio's only scene, so entering
    // "Studio" leads to the developer hall.
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    sim.network.ServeHttp("example.org", [](const net::Request&) { return net::Response{200, kExample}; });
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    // Runs the whole simulation after the poke, not just the one client, so that the other user's
    // side moves on as well.
    const auto press = [&](Client& client, const std::string& path) {
        client.StandBefore(client.At(path), 0.45f);
        client.Poke(client.At(path));
        sim.Run(0.3s);
    };
    const auto watch = [&](Client& client, float distance) {
        const Vec3 stand = client.At("Web").Position();
        client.StandAt(stand - kForward * distance);
        client.LookAt(stand + kUp * 1.6f);
        client.Wait(0.5f);
    };
    // Reads the address from the display itself; the waits below use it to tell when a page has
    // been reached.
    const auto url = [&](Client& client) {
        return client.Ask([&] { return client.Find<media::WebDisplay>()->GetUrl(); });
    };

    press(host, std::string(kPanel) + "Web");
    sim.RunUntil([&] { return Contains(url(host), "startscreen"); }, 10s);
    watch(host, 1.9f);
    host.Screenshot(album.Next("start-page"));

    // The line is cleared before typing, so that nothing already in it gets mixed into the new
    // address.
    press(host, std::string(kPanel) + "Keys");
    press(host, std::string(kPanel) + "Keyboard/Clear");
    // Each key is a node named by its character, the first one being "Web/A web page on a
    // screen/Keyboard/e". The 11 characters take 11 presses, and so at least 3.3 seconds.
    for (char c : std::string_view("example.org")) press(host, std::string(kPanel) + "Keyboard/" + c);
    host.StandAt(host.At(std::string(kPanel) + "Keyboard").Position() - kForward * 0.8f);
    host.LookAt(host.At(std::string(kPanel) + "Keyboard").Position() + kUp * 0.05f);
    host.Wait(0.3f);
    host.Screenshot(album.Next("address-line"));
    press(host, std::string(kPanel) + "Keyboard/Enter");
    sim.RunUntil([&] { return Contains(url(host), "example.org"); }, 10s);
    watch(host, 1.9f);
    host.Screenshot(album.Next("example"));

    // Returns to the start page, so that is the page the other user is to see in the stream.
    press(host, std::string(kPanel) + "Keyboard/Back");
    sim.RunUntil([&] { return Contains(url(host), "startscreen"); }, 10s);
    // The other user is put in front of the screen before the stream starts, ready for the
    // picture.
    watch(user, 1.9f);
    press(host, std::string(kPanel) + "Stream");
    // Checks the texture on the receiving side, since the host's press alone does not show that a
    // picture has arrived there.
    sim.RunUntil([&] { return user.Ask([&] { return user.Find<media::WebStream>()->ShownTexture() != nullptr; }); },
                 10s);
    user.Wait(0.5f);
    user.Screenshot(album.Next("stream-seen-by-the-other"));

    // Next door, a browser panel and its page copied onto the wall beside it.
    sim.RunUntil([&] { return host.Ask([&] { return bool(host.Find<media::CloneWebViewTexture>()->renderTexture); }); },
                 15s);
    // By now the copy has its texture, so the wall is not photographed empty.
    const Vec3 copy = host.At("Page copy").Position();
    host.StandAt(copy - kForward * 2.4f);
    host.LookAt(copy + kUp * 1.4f);
    host.Wait(1);
    host.Screenshot(album.Next("page-copy"));
}

}  // namespace atrium::tour

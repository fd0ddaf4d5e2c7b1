// A stand's screen in the studio showing the web for the room: A opens the start page from the panel for both and
// follows a link; A types an address on the lent keyboard and streams the page, B sees its frames; a press within
// the stream's rest is refused, one after it ends the stream, and B is back on the start page. The slideshow button
// puts the overview on every screen, a newcomer's too, reloaded every 20 s, with keyboard and streaming off.

#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Texture.h"
#include "tests/journeys/AtAScreen.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/keyboard/KeyboardKey.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using display::DisplayUIController;
using display::DisplayWebController;

constexpr const char* kScreen = "Displays/Stand 1/Display";

class ScreensOnTheWeb : public AtAScreen {
protected:
    ScreensOnTheWeb() : AtAScreen(kScreen, 1.6f) {
        sim.network.ServeHttp("example.org", [](const net::Request&) {
            return net::Response{200, "<html><body style=\"background:#c0392b\">Example Domain</body></html>"};
        });
    }
    static DisplayUIController& Controls(const Client& client) {
        return *client.At(kScreen).GetInChildren<DisplayUIController>();
    }
    static DisplayWebController& Web(const Client& client) { return *Controls(client).webController; }
    static media::WebDisplay& Face(const Client& client) {
        return *client.At(kScreen).GetInChildren<media::WebDisplay>(scene::Search::All);
    }
    static media::WebStream& Viewer(const Client& client) {
        return *client.At(kScreen).GetInChildren<media::WebStream>(scene::Search::All);
    }
    static std::string Url(const Client& client) {
        return client.Ask([&] { return Face(client).GetUrl(); });
    }
    bool Shows(const Client& client, std::string_view part, Duration limit = 10s) {
        return sim.RunUntil([&] { return Contains(Url(client), part); }, limit);
    }
    /// A button of the screen's panel, pressed with a finger.
    void Press(Client& client, Ref<interaction::ButtonBase> DisplayUIController::* button) {
        const Ref<scene::Node> node =
            client.Ask([&] { return Ref<scene::Node>(&(Controls(client).*button)->GetNode()); });
        client.StandBefore(*node, 0.4f);
        client.Poke(*node);
        sim.Run(0.3s);
    }
    drawing::KeyboardController& Keys() { return *drawing::KeyBoardSpawner::KeyboardInstance(); }
    /// Straight down onto a key of the lent keyboard, as a finger types.
    void Tap(Client& client, const std::string& code) {
        const auto [top, up] = client.Ask([&] {
            const scene::Node& key = *Keys().KeyNamed(code)->GetNode().Find("Cap");
            return std::pair{key.Position() + key.Up() * 0.005f, key.Up()};
        });
        client.Poke(top, -up);
        sim.Run(0.15s);
    }
};

TEST_F(ScreensOnTheWeb, APageFollowedTypedIntoAndStreamedReachesTheOtherAndTheSlideshowEveryone) {
    Client &a = Come("host"), &b = Come("user");

    // A opens the start page on the panel; both screens show it.
    Press(a, &DisplayUIController::buttonWebDisplay);
    ASSERT_TRUE(Shows(a, "/startscreen.html") && Shows(b, "/startscreen.html"));
    sim.Run(1s);

    // A taps the start page's middle card, 260 to 410 px down a page of 1080, and its page opens.
    Watch(a);
    const auto [card, into] = a.Ask([&] {
        const scene::Node& face = Face(a).GetNode();
        return std::pair{face.PointToWorld({0, 0.5f - 0.31f, 0}), face.Forward()};
    });
    a.StandAt(card - into * 0.5f);
    a.LookAt(card);
    a.Wait(0.3f);
    a.Poke(card, into);
    ASSERT_TRUE(Shows(a, "/pages/gallery.html")) << Url(a);

    // A types an address on the lent keyboard.
    Press(a, &DisplayUIController::buttonKeyboard);
    ASSERT_TRUE(a.Ask([&] { return Keys().isVisible; }));
    a.Ask([&] {
        a.StandBefore(*Keys().KeyNamed("KeyG")->GetNode().Find("Cap"), 0.35f);
        a.LookAt(Keys().KeyNamed("KeyG")->GetNode().Position());
    });
    Tap(a, "ClearUrl");
    for (const char* code : {"KeyE", "KeyX", "KeyA", "KeyM", "KeyP", "KeyL", "KeyE", "Period", "KeyO", "KeyR", "KeyG"})
        Tap(a, code);
    Tap(a, "Enter");
    ASSERT_TRUE(Shows(a, "https://example.org")) << Url(a);

    // A streams: B sees the page's frames in place of its own page. A press within the rest of 2 s after the start
    // changes nothing; once it is over, the press ends the stream and B has the start page back.
    Watch(b);
    Press(a, &DisplayUIController::buttonWebStream);
    ASSERT_TRUE(a.Ask([&] { return Web(a).IsStreaming() && Web(a).IsStreamToggleOnCooldown; }));
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([&] { return Viewer(b).ShownTexture() != nullptr; }); }, 10s));
    EXPECT_FALSE(b.Ask([&] { return Face(b).Page() != nullptr; }));
    ASSERT_TRUE(a.Ask([&] { return Web(a).IsStreamToggleOnCooldown; }));
    Press(a, &DisplayUIController::buttonWebStream);
    EXPECT_TRUE(a.Ask([&] { return Web(a).IsStreaming(); })) << "a second press within the rest is refused";
    ASSERT_TRUE(sim.RunUntil([&] { return !a.Ask([&] { return Web(a).IsStreamToggleOnCooldown; }); }, 3s));
    Press(a, &DisplayUIController::buttonWebStream);
    EXPECT_FALSE(a.Ask([&] { return Web(a).IsStreaming(); }));
    ASSERT_TRUE(Shows(b, "/startscreen.html")) << Url(b);
    EXPECT_FALSE(a.Ask([&] { return Web(a).IsStreaming(); })) << "the press ended the stream, and began none";

    // The slideshow button: the overview on both screens, with keyboard and streaming off.
    Press(a, &DisplayUIController::buttonWebSlideShow);
    const std::string overview = a.Ask([&] { return Web(a).SlideshowOverviewUrl(); });
    ASSERT_FALSE(overview.empty());
    ASSERT_TRUE(Shows(a, overview) && Shows(b, overview)) << Url(b);
    for (Client* client : {&a, &b}) {
        client->Ask([&] {
            EXPECT_FALSE(Web(*client).CanUseKeyboard());
            EXPECT_FALSE(Web(*client).CanStream());
        });
    }

    // It is reloaded every 20 s.
    const std::string path = overview.substr(overview.find("/app/"));
    const size_t loads = a.Requests(path).size();
    sim.Run(41s);
    EXPECT_EQ(a.Requests(path).size(), loads + 2);

    // A newcomer gets the slideshow too.
    Client& c = Come("guest");
    EXPECT_TRUE(Shows(c, overview, 20s)) << Url(c);
    for (Client* client : {&a, &b, &c})
        EXPECT_EQ(client->log.Errors(), std::vector<std::string>()) << client->Profile();
}

}  // namespace
}  // namespace atrium::test

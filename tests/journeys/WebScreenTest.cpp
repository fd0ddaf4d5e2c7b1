// A web page on a screen of the developer hall, for two users: opened, typed into, searched, shared by a tap, and
// streamed as pictures.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "app/scenes/developer/WebExhibit.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "platform/browser/Browser.h"
#include "platform/browser/PointerDetector.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/xr/SimulatedHeadset.h"
#include "tests/harness/Simulation.h"
#include "tools/media/mirrors/CloneWebViewTexture.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "world/interaction/pointer/XRPointerInputModule.h"

namespace atrium::test {
namespace {

using media::WebDisplay;
using media::WebStream;

constexpr const char* kPanel = "Web/A web page on a screen/";
constexpr const char* kKeys = "Web/A web page on a screen/Keyboard/";

/// A start page whose link fills its upper half, above a long column to scroll through.
constexpr const char* kStartPage = R"html(<html><body style="margin:0;background:#f4efe6">
<a id="link" href="https://example.org/" style="display:block;height:400px;background:#1d7a78;color:#fff">Example</a>
<div style="height:900px;background:#e9a53c">Below</div><div style="height:3000px;background:#2b3a42">Further</div>
</body></html>)html";

class WebScreens : public testing::Test {
protected:
    WebScreens() {
        sim.EditSite([](Value::Map& site) {
            site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
        });
        sim.network.ServeHttp("example.org", [](const net::Request&) {
            return net::Response{200, "<html><body style=\"background:#c0392b\">Example Domain</body></html>"};
        });
        sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
            if (Contains(request.url, "/startscreen.html")) return net::Response{200, kStartPage};
            if (Contains(request.url, "/search?q=")) return net::Response{200, "<html><body>Found</body></html>"};
            return {};
        };
        a = &sim.Enter("host", "Studio");
        b = &sim.Enter("user", "Studio");
        for (Client* client : {a, b}) client->device->delay = 0.01;
    }

    void Press(Client& client, const std::string& path) {
        client.StandBefore(client.At(path), 0.45f);
        client.Poke(client.At(path));
        sim.Run(0.3s);
    }
    void Type(Client& client, std::string_view text) {
        for (char c : text) Press(client, kKeys + std::string(1, c));
    }
    static WebDisplay& Face(const Client& client) { return *client.At("Web/Screen/WebDisplay").Get<WebDisplay>(); }
    static WebStream& Viewer(const Client& client) { return *client.At("Web/Screen/WebStream").Get<WebStream>(); }
    bool Shows(Client& client, std::string_view part) {
        return sim.RunUntil([&] { return client.Ask([&] { return Contains(Face(client).GetUrl(), part); }); }, 10s);
    }
    /// Faces the screen from a step back, so that all of it is in view.
    void Watch(Client& client) {
        client.StandBefore(client.At("Web/Screen"), 1.6f);
        sim.Run(0.3s);
    }
    static std::string StartPage() { return model::AppConfig::ApiBaseUrlV2() + "/startscreen.html"; }

    Simulation sim;
    Client *a = nullptr, *b = nullptr;
};

TEST_F(WebScreens, APageIsOpenedTypedIntoSearchedAndWhatATapOpensGoesToTheOtherOnlyWithSync) {
    Press(*a, std::string(kPanel) + "Web");
    ASSERT_TRUE(Shows(*a, "/startscreen.html"));
    ASSERT_TRUE(Shows(*b, "/startscreen.html"));
    // Beside it, the hall's browser panel has its page copied onto the wall next to it.
    EXPECT_TRUE(sim.RunUntil([&] {
        return a->Ask([&] {
            return bool(a->At("Page copy/A copy of its page/Page").Get<media::CloneWebViewTexture>()->renderTexture);
        });
    }));

    // The address line: a text with a dot opens as a secure page, a plain word searches.
    Press(*a, std::string(kPanel) + "Keys");
    Press(*a, std::string(kKeys) + "Clear");
    Type(*a, "example.org");
    Press(*a, std::string(kKeys) + "Enter");
    ASSERT_TRUE(Shows(*a, "https://example.org"));
    Press(*a, std::string(kKeys) + "Clear");
    Type(*a, "atrium");
    Press(*a, std::string(kKeys) + "Enter");
    ASSERT_TRUE(Shows(*a, "/search?q=atrium"));
    sim.Run(1s);
    EXPECT_TRUE(Contains(b->Ask([&] { return Face(*b).GetUrl(); }), "/startscreen.html"));

    // With sync on, the link that A taps opens for B, and B does not send it back.
    Press(*a, std::string(kKeys) + "Back");
    Press(*a, std::string(kKeys) + "Back");
    ASSERT_TRUE(Shows(*a, "/startscreen.html"));
    Press(*a, std::string(kPanel) + "Sync");

    // A finger that moves 0.03 m on the page scrolls it, for A alone.
    const Vec3 screen = a->At("Web/Screen/WebDisplay").Position();
    const auto scrollOf = [&](Client& client) {
        return client.Ask([&] { return sim.Await(Face(client).Page()->RunScript("scrollY")).ToDouble(); });
    };
    a->StandBefore(a->At("Web/Screen"), 0.45f);
    a->MoveFingertipTo(screen + Vec3(0.2f, -0.1f, -0.05f), Side::Right, 0);
    a->MoveFingertipTo(screen + Vec3(0.2f, -0.1f, 0), Side::Right, 0.1f);
    a->MoveHandBy({0, 0.05f, 0}, Side::Right, 0.3f);
    a->RestHand();
    sim.Run(0.3s);
    EXPECT_GT(scrollOf(*a), 20);
    EXPECT_EQ(scrollOf(*b), 0);
    sim.Run(0.5s);
    EXPECT_TRUE(Contains(b->Ask([&] { return Face(*b).GetUrl(); }), "/startscreen.html"));

    // With sync on, the link that A taps, with a tick of 0.1 s, opens for B, and B does not send it back.
    std::vector<float> ticks;
    a->Headset().OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& buzz) {
        if (buzz.amplitude > 0) ticks.push_back(buzz.seconds);
    });
    const size_t fetched = a->Requests("example.org").size();
    a->Poke(screen + Vec3(-0.3f, 0.15f, 0), kForward);
    ASSERT_TRUE(Shows(*a, "example.org/"));
    ASSERT_TRUE(Shows(*b, "example.org/"));
    EXPECT_EQ(ticks, std::vector<float>{0.1f});
    sim.Run(1s);
    EXPECT_EQ(a->Requests("example.org").size(), fetched + 1);
    Watch(*a);

    // Turned away, the page stops drawing within a poll of 0.2 s.
    a->Ask([&] { EXPECT_TRUE(Face(*a).IsVisibleInView()); });
    a->LookAt(a->At("Web/Screen").Position() - Vec3(0, 0, 10));
    sim.Run(0.25s);
    a->Ask([&] { EXPECT_FALSE(Face(*a).IsVisibleInView()); });
    for (Client* client : {a, b}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>()) << client->Profile();
}

TEST_F(WebScreens, AStreamFollowsTheHostsPageWhileSeenAndEndsWithASecondPressOrAPicture) {
    Press(*a, std::string(kPanel) + "Web");
    ASSERT_TRUE(Shows(*a, "/startscreen.html"));
    ASSERT_TRUE(Shows(*b, "/startscreen.html"));
    Watch(*b);

    Press(*a, std::string(kPanel) + "Stream");
    const int view = a->Ask([&] { return Face(*a).Get<media::WebDisplayStream>()->ViewId(); });
    const std::string file = fmt::format("{}_webstream.jpg", view);
    ASSERT_TRUE(sim.RunUntil([&] { return !a->Requests("/browser/stream").empty(); }));
    EXPECT_TRUE(Contains(a->Requests("/browser/stream").front().body, file));
    EXPECT_EQ(std::ranges::count(a->sounds, "screenBroadcastStarted"), 1);
    const auto shown = [&] { return b->Ask([&] { return Viewer(*b).ShownTexture(); }); };
    ASSERT_TRUE(sim.RunUntil([&] { return shown() != nullptr; }));
    b->Ask([&] { EXPECT_FALSE(Face(*b).Page()); });

    // A scrolls: B's picture follows. Its pixel just above the link's foot turns from the link's colour.
    const auto middle = [&] {
        return b->Ask([&] { return shown()->GetPixel(40, shown()->Height() * (900 - 390) / 900); });
    };
    const Color before = middle();
    Watch(*a);
    a->PointAt(a->At("Web/Screen/WebDisplay").Position());
    a->FlickStick({0, -1});
    a->FlickStick({0, -1});
    ASSERT_TRUE(sim.RunUntil([&] { return middle() != before; }));

    // A still page uploads nothing.
    sim.Run(1s);
    const size_t uploads = a->Requests("/browser/stream").size();
    sim.Run(3s);
    EXPECT_EQ(a->Requests("/browser/stream").size(), uploads);

    // B turned away downloads nothing, and catches up on turning back.
    b->LookAt(b->At("Web/Screen").Position() - Vec3(0, 0, 10));
    sim.Run(0.5s);
    const size_t downloads = b->Requests("/streams/" + file).size();
    const auto picture = [&] {
        return b->Ask([&] { return media::WebDisplayStream::ComputeSampledHash(shown()->Pixels()); });
    };
    const uint32_t seen = picture();
    a->FlickStick({0, -1});
    ASSERT_TRUE(sim.RunUntil([&] { return a->Requests("/browser/stream").size() > uploads; }));
    sim.Run(1s);
    EXPECT_EQ(b->Requests("/streams/" + file).size(), downloads);
    Watch(*b);
    ASSERT_TRUE(sim.RunUntil([&] { return picture() != seen; }, 1s));
    EXPECT_EQ(b->Requests("/streams/" + file).size(), downloads + 1);

    // A's second press ends it: B gets the screen's page back.
    sim.Run(2s);
    Press(*a, std::string(kPanel) + "Stream");
    a->Ask([&] { EXPECT_FALSE(Face(*a).Get<media::WebDisplayStream>()->IsHost()); });
    ASSERT_TRUE(Shows(*b, "/startscreen.html"));

    // So does a picture.
    sim.Run(2s);
    Press(*a, std::string(kPanel) + "Stream");
    ASSERT_TRUE(sim.RunUntil([&] { return b->Ask([&] { return !Face(*b).Page(); }); }));
    Press(*a, std::string(kPanel) + "Picture");
    a->Ask([&] { EXPECT_FALSE(Face(*a).Get<media::WebDisplayStream>()->IsHost()); });
    ASSERT_TRUE(sim.RunUntil(
        [&] { return b->Ask([&] { return b->At("Web/Screen/Picture").Get<graphics::Renderer>()->IsEnabled(); }); }));
    // A screen that shows a picture has no page to stream.
    sim.Run(2s);
    const size_t sent = a->Requests("/browser/stream").size();
    Press(*a, std::string(kPanel) + "Stream");
    sim.Run(1s);
    EXPECT_EQ(a->Requests("/browser/stream").size(), sent);
    EXPECT_EQ(std::ranges::count(a->sounds, "screenBroadcastStarted"), 2);
    for (Client* client : {a, b}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>()) << client->Profile();
}

/// A red page with a button over all of it that turns it blue.
constexpr const char* kRedPage = R"html(<html><body style="margin:0;background:#ff0000">
<button style="position:absolute;left:0;top:0;width:100%;height:100%;opacity:0"
  onclick="document.body.style.background='#0000ff'">press</button></body></html>)html";

TEST(WebScreensOfTheSystemsBrowser, TheHostsPageReachesTheOtherAsPicturesAndFollowsATap) {
    if (std::system("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium here";
    httplib::Server site;
    site.Get("/red", [](const auto&, auto& out) { out.set_content(kRedPage, "text/html"); });
    const int port = site.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { site.listen_after_bind(); });
    const std::string page = fmt::format("http://127.0.0.1:{}/red", port);

    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    // The other's stand-in opens the same page through the harness.
    sim.network.ServeHttp("127.0.0.1", [](const net::Request&) { return net::Response{200, kRedPage}; });
    Client& a = sim.Enter("host", "Studio", {.realBrowser = true});
    Client& b = sim.Enter("user", "Studio");
    // The system's browser keeps to the wall's clock.
    sim.onFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(15)); };
    const auto face = [](const Client& client) -> WebDisplay& {
        return *client.At("Web/Screen/WebDisplay").Get<WebDisplay>();
    };
    a.Ask([&] { a.At("Web/Screen").Get<scenes::WebDesk>()->startPage = page; });
    const auto press = [&](Client& client, const std::string& path) {
        client.StandBefore(client.At(path), 0.45f);
        client.Poke(client.At(path));
        sim.Run(0.3s);
    };

    press(a, std::string(kPanel) + "Web");
    const auto redOnA = [&] {
        return a.Ask([&] {
            browser::IWebPage* shown = face(a).Page();
            return shown && shown->Address() == page && shown->Picture()->Width() > 1 &&
                   shown->Picture()->GetPixel(10, 10).r > 0.8f;
        });
    };
    ASSERT_TRUE(sim.RunUntil(redOnA, 60s));
    b.StandBefore(b.At("Web/Screen"), 1.6f);
    press(a, std::string(kPanel) + "Stream");
    const auto middleOnB = [&] {
        return b.Ask([&] {
            const std::shared_ptr<graphics::Texture> shown =
                b.At("Web/Screen/WebStream").Get<WebStream>()->ShownTexture();
            return shown ? shown->GetPixel(shown->Width() / 2, shown->Height() / 2) : Color();
        });
    };
    ASSERT_TRUE(sim.RunUntil([&] { return middleOnB().r > 0.8f; }, 30s));

    a.StandBefore(a.At("Web/Screen"), 1.6f);
    a.PointAndClick(a.At("Web/Screen/WebDisplay").Position());
    ASSERT_TRUE(sim.RunUntil([&] { return middleOnB().b > 0.8f; }, 30s));
    a.Ask([&] { face(a).Hide(); });
    site.stop();
}

}  // namespace
}  // namespace atrium::test

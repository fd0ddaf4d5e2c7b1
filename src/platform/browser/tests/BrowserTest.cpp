#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <thread>

#include "platform/base/Files.h"
#include "platform/base/Slot.h"
#include "platform/browser/Browser.h"
#include "platform/browser/Keyboard.h"
#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Texture.h"
#include "platform/net/system/SystemPorts.h"
#include "tests/stage/Stage.h"

namespace atrium::browser {
namespace {

using namespace test;

// Everything is placed absolutely, so that clicks can aim at fixed points: (100, 20) is the
// button, (100, 70) the link to the second page, (100, 120) the link down, (100, 170) the field.
// The controls end at x = 200, so a pixel at x = 300 shows the background. The green block makes
// the page 2000 high, which lets a view of 300 scroll to exactly 1000.
const char* kPage = R"html(<!doctype html><html><head><title>First</title></head>
<body style="margin:0;background:#ff0000">
<button id="b" style="position:absolute;left:0;top:0;width:200px;height:40px" data-post="clicked">press</button>
<a id="a" href="/second" style="position:absolute;left:0;top:50px;width:200px;height:40px">on</a>
<a id="h" href="#below" style="position:absolute;left:0;top:100px;width:200px;height:40px">down</a>
<form action="/search"><input id="i" name="q" style="position:absolute;left:0;top:150px;width:200px;height:40px">
</form>
<div id="below" style="position:absolute;left:0;top:1000px;width:100%;height:1000px;background:#00ff00"></div>
</body></html>)html";

// The attributes tie elements to messages: `data-value` fills the field from the `url` of a
// SET_URL message, `data-enabled` follows `canGoBack` of SET_BUTTONS, and `data-post` is the text
// that a click sends to the host.
const char* kBar = R"html(<body style="margin:0;background:#283237">
<input id="url" autofocus data-value="SET_URL:url" style="position:absolute;left:0;top:0;width:300px;height:40px">
<button id="back" disabled data-post='{"type":"GO_BACK"}' data-enabled="SET_BUTTONS:canGoBack"
  style="position:absolute;left:0;top:50px;width:100px;height:40px">back</button></body>)html";

/// The same site on loopback for both browsers: the system's, or the stand-in over the system's HTTP.
class Pages : public testing::TestWithParam<std::string> {
protected:
    // A skip returns from here with no page made and no server running. `TearDown` still runs
    // then, so it has to cope with both.
    void SetUp() override {
        bool isSystem = GetParam() == "system";
        if (isSystem && system("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium here";
        site.Get("/first", [](const auto&, auto& out) { out.set_content(kPage, "text/html"); });
        site.Get("/second", [](const auto&, auto& out) {
            out.set_content("<title>Second</title><body style='background:#0000ff'>two</body>", "text/html");
        });
        // The server hands out `q` decoded: for `/search?q=big+cat` the body reads "big cat".
        site.Get("/search", [](const auto& in, auto& out) {
            out.set_content("<body style='background:#ffff00'>" + in.get_param_value("q") + "</body>", "text/html");
        });
        // The system picks a free port, so runs side by side do not collide. Binding comes before
        // the thread starts because `At` needs the number.
        port = site.bind_to_any_port("127.0.0.1");
        server = std::jthread([this] { site.listen_after_bind(); });
        // A stop before the server listens would be lost, and it would listen for good.
        while (!site.is_running()) std::this_thread::sleep_for(1ms);
        Provide<net::IHttp>(net::MakeSystemHttp());
        Provide<IBrowser>(isSystem ? MakeSystemBrowser() : std::make_shared<StandInBrowser>());
        page = Current().CreatePage(400, 300);
        page->OnAddressChanged.Add(&listener, [this](const std::string& address) { addresses.push_back(address); });
        page->OnMessage.Add(&listener, [this](const std::string& text) { messages.push_back(text); });
        page->OnLoaded.Add(&listener, [this](const std::string&) { ++loads; });
        page->OnLoadFailed.Add(&listener,
                               [this](const std::string&, const std::string& why) { failures.push_back(why); });
    }
    // The page goes first, while the stage and the site are still there. The stop makes
    // `listen_after_bind` return; without it the join in the destructor of `server` would wait for
    // good.
    void TearDown() override {
        page.reset();
        site.stop();
    }

    std::string At(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }
    /// Both browsers run in real time here.
    bool RunUntil(const std::function<bool()>& condition) {
        // The sleep leaves the browser and the server's thread some real time between two checks.
        return stage.RunUntil(
            [&] {
                std::this_thread::sleep_for(10ms);
                return condition();
            },
            120s);
    }
    /// From the top left of the page.
    Color Pixel(int x, int y) const { return page->Picture()->GetPixel(x, page->Picture()->Height() - 1 - y); }
    // For answers that arrive in a later frame: the stage has to be stepped until the task is
    // done, as the result is read right after.
    template <class T>
    T Run(Task<T> task) {
        RunUntil([&] { return task.IsDone(); });
        return task.Result();
    }
    void Click(int x, int y) {
        page->Pointer({.kind = PointerEvent::Kind::Down, .x = x, .y = y});
        page->Pointer({.kind = PointerEvent::Kind::Up, .x = x, .y = y});
    }
    // An empty `text` is for keys that write nothing, such as Backspace. The release carries no
    // text, so a press writes its character once.
    void Press(const std::string& key, const std::string& text = {}) {
        page->Key({.key = key, .text = text});
        page->Key({.key = key, .isDown = false});
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // thread is joined before the site that it runs goes, and the stage outlives them all.
    Stage stage;
    httplib::Server site;
    int port = 0;
    std::jthread server;
    std::unique_ptr<IWebPage> page;
    Object listener;
    std::vector<std::string> addresses, messages, failures;
    int loads = 0;
};

TEST_P(Pages, AgreeOnWhatAPageShowsAndWhereItsLinksLead) {
    page->Load(At("/first"));
    // Loaded and painted are waited for together, since the event alone does not say that the
    // picture already shows the page.
    ASSERT_TRUE(RunUntil([&] { return loads > 0 && Pixel(300, 250).r > 0.8f; }));
    EXPECT_EQ(page->Address(), At("/first"));
    EXPECT_EQ(page->Picture()->Width(), 400);
    EXPECT_EQ(Run(page->RunScript("document.title")), Value("First"));

    Click(100, 20);
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{"clicked"});

    // Once scrolled by 1000, the pixel at y = 100 shows row 1100 of the page, which lies in the
    // green block from 1000 to 2000.
    Click(100, 120);
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/first#below") && Pixel(300, 100).g > 0.8f; }));
    EXPECT_EQ(Run(page->RunScript("scrollY")).ToInt32(), 1000);
    EXPECT_EQ(std::ranges::count(addresses, At("/first#below")), 1) << "a change in the page";
    EXPECT_EQ(loads, 1);
    page->GoBack();
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/first"); }));

    // The click counts on the page being back at its top, where the link spans rows 50 to 90.
    // Still scrolled by 1000, the same point would be on the green block.
    Click(100, 70);
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/second") && Pixel(300, 250).b > 0.8f; }));
    EXPECT_EQ(Run(page->RunScript("document.title")), Value("Second"));
    // Following the link from `/first` replaces what lay ahead in the history, the `#below` entry
    // just left, so there is a way back but none forward.
    EXPECT_TRUE(Run(page->CanGoBack()));
    EXPECT_FALSE(Run(page->CanGoForward()));
    page->GoBack();
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/first") && Pixel(300, 250).r > 0.8f; }));
    EXPECT_TRUE(Run(page->CanGoForward()));
}

TEST_P(Pages, AgreeOnTypingAndSendingAForm) {
    page->Load(At("/first"));
    ASSERT_TRUE(RunUntil([&] { return loads > 0; }));
    Click(100, 170);
    for (char key : std::string("big cats")) Press(std::string(1, key), std::string(1, key));
    // Takes the last of the eight characters away: "big cats" becomes "big cat".
    Press("Backspace");
    EXPECT_EQ(Run(page->RunScript("document.getElementById('i').value")), Value("big cat"));
    EXPECT_EQ(Run(page->RunScript("document.activeElement.id")), Value("i"));
    Press("Enter", "\r");
    // A form sent by GET writes a space as `+`. Green tells the yellow answer from the red page
    // before it, and the red checked next tells it from plain green.
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/search?q=big+cat") && Pixel(10, 290).g > 0.8f; }));
    EXPECT_GT(Pixel(390, 290).r, 0.8f) << "yellow";
}

TEST_P(Pages, AgreeOnTheAttributesOfOurOwnPages) {
    page->LoadHtml(kBar);
    // Posted straight after `LoadHtml`, with no wait for the load: the message must reach the new
    // content all the same.
    page->PostMessage(R"({"type":"SET_URL","url":"https://example.org/"})");
    // The blue of the background is 0x37, or 55 of 255, about 0.216. That is just above the limit,
    // which therefore cannot be raised much.
    ASSERT_TRUE(RunUntil([&] { return loads > 0 && Pixel(390, 290).b > 0.2f; }));
    EXPECT_EQ(page->Address(), "about:blank");
    EXPECT_EQ(Run(page->RunScript("document.getElementById('url').value")), Value("https://example.org/"));
    EXPECT_EQ(Run(page->RunScript("document.activeElement.id")), Value("url"));
    // The button is still disabled, so this click must send nothing. That shows at the end, where
    // exactly one message is expected after two clicks.
    Click(50, 70);
    EXPECT_EQ(Run(page->RunScript("document.getElementById('back').disabled")), Value(true));
    page->PostMessage(R"({"type":"SET_BUTTONS","canGoBack":true,"canGoForward":false})");
    EXPECT_EQ(Run(page->RunScript("document.getElementById('back').disabled")), Value(false));
    Click(50, 70);
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{R"({"type":"GO_BACK"})"}) << "once: it was disabled before";
}

TEST_P(Pages, AgreeOnTheKeyboardsKeys) {
    page->Load(At("/first"));
    ASSERT_TRUE(RunUntil([&] { return loads > 0; }));
    Click(100, 170);
    Keyboard& keyboard = AddKeyboard(scene::Node::Create("Panel"), "Keyboard");
    keyboard.SetTarget(page.get());
    ASSERT_TRUE(RunUntil([&] { return keyboard.IsInitialized(); }));
    IWebPage& keys = *keyboard.Surface()->Page();
    std::vector<std::string> pressed;
    keyboard.OnKeyPressed.Add([&](const std::string& key) { pressed.push_back(key); });
    // The keys' middles, as the keyboard lays them out in 13 units a row and 5 rows.
    auto tap = [&](int row, float units, float width) {
        // With a page of 650 by 250, for example, the gap is 5, a unit (650 - 5) / 13 = 49.6 and a
        // row (250 - 5) / 5 = 49. The key in row 2 that starts at 5.5 units and is 1 wide is then
        // tapped at x = 300, y = 125.
        const float height = float(keys.Height()), gap = std::max(1.f, std::round(height * 0.02f));
        const float unit = (float(keys.Width()) - gap) / 13, rowHeight = (height - gap) / 5;
        const int x = int((units + width / 2) * unit + gap / 2), y = int((float(row) + 0.5f) * rowHeight + gap / 2);
        // Counted before the tap, because the key may be told of while the pointer events are
        // still being handled.
        size_t before = pressed.size();
        keys.Pointer({.kind = PointerEvent::Kind::Down, .x = x, .y = y});
        keys.Pointer({.kind = PointerEvent::Kind::Up, .x = x, .y = y});
        // Shift tells nobody: it has turned the keys when the page shows them so.
        const double until = Time::Real() + 1;
        return RunUntil([&] { return pressed.size() > before || (row == 3 && Time::Real() > until); });
    };
    ASSERT_TRUE(tap(3, 0, 2));     // Shift
    ASSERT_TRUE(tap(2, 5.5f, 1));  // H
    // Shift holds for one key: H ended it, so this one comes out small.
    ASSERT_TRUE(tap(1, 8.5f, 1));  // i
    EXPECT_EQ(pressed, (std::vector<std::string>{"H", "i"}));
    EXPECT_TRUE(RunUntil([&] { return Run(page->RunScript("document.getElementById('i').value")) == Value("Hi"); }));
    // The page still shows the faces of a shift that the keyboard has ended: a key pressed meanwhile is its own.
    keys.PostMessage(R"({"type":"SHIFT","plain":false,"shifted":true})");
    // No event tells that the page has changed its faces, so the test gives it a second.
    const double shown = Time::Real() + 1;
    RunUntil([&] { return Time::Real() > shown; });
    ASSERT_TRUE(tap(1, 8.5f, 1));  // i, on its shifted face
    EXPECT_EQ(pressed, (std::vector<std::string>{"H", "i", "i"}));
}

TEST_P(Pages, AgreeOnWhatIsRefused) {
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "chrome://settings", "data:text/html,x"}) {
        page->Load(address);
    }
    // Checked without stepping the stage: a refusal is told of from within `Load` itself.
    EXPECT_EQ(failures, std::vector<std::string>(4, "refused"));
    EXPECT_TRUE(CanLoad("about:blank"));
    // The scheme is compared without regard to case, while a space in the host is refused.
    EXPECT_TRUE(CanLoad("HTTPS://example.org"));
    EXPECT_FALSE(CanLoad("https://exa mple.org"));
}

TEST_P(Pages, APageDroppedWhileItsContentIsWrittenEndsQuietly) {
    // Waits until the page has a picture, so that the two writes go to a page that is up. The
    // second follows at once, while the first is still under way.
    ASSERT_TRUE(RunUntil([&] { return page->Picture() != nullptr; }));
    page->LoadHtml("<body style='background:#00ff00'>one</body>");
    page->LoadHtml("<body style='background:#0000ff'>two</body>");
    // Its writes are still out: their tasks end with the page, before anything of it is gone.
    page.reset();
    // Thirty frames of 10 ms give late answers 0.3 seconds to arrive and find their page gone.
    for (int frame = 0; frame < 30; ++frame) {
        std::this_thread::sleep_for(10ms);
        stage.Step();
    }
    EXPECT_TRUE(stage.log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Browsers, Pages, testing::Values("system", "standin"),
                         [](const auto& info) { return info.param; });

class SystemBrowser : public Pages {};

// The pattern for `pkill` has its first dash in brackets: it matches the browser's command line
// but not that of the shell which runs `pkill`, also a child of this process. A result of 0 means
// that something was matched.
TEST_P(SystemBrowser, StartsAgainWithTheNextLoadAfterACrash) {
    page->LoadHtml("<body style='background:#00ff00'></body>");
    ASSERT_TRUE(RunUntil([&] { return Pixel(100, 100).g > 0.8f; }));
    // Only this test's own browser, a child of this process.
    ASSERT_EQ(system(fmt::format("pkill -KILL -P {} -f -- '[-]-remote-debugging-pipe'", getpid()).c_str()), 0);
    ASSERT_TRUE(RunUntil([&] { return stage.log.Has("The browser has stopped"); }));
    EXPECT_LT(Pixel(100, 100).g, 0.1f) << "blank once it has gone";
    page->Load(At("/first"));
    // The counter may already hold the load of the first content, so the red pixel is what proves
    // the new page.
    ASSERT_TRUE(RunUntil([&] { return loads > 0 && Pixel(300, 250).r > 0.8f; }));
}

TEST_P(SystemBrowser, SendsAnOriginsHeadersToItAlone) {
    std::vector<std::string> seen;
    std::mutex mutex;
    // The handler runs on a thread of the server, hence the mutex. For a header that was not sent
    // httplib returns an empty string, which is the second value expected below.
    site.Get("/login", [&](const auto& in, auto& out) {
        std::lock_guard lock(mutex);
        seen.push_back(in.get_header_value("Authorization"));
        out.set_content("<body>in</body>", "text/html");
    });
    Current().SetHeaders(At("/"), {{"Authorization", "Bearer x"}});
    page->Load(At("/login"));
    ASSERT_TRUE(RunUntil([&] { return loads > 0; }));
    page->Load(fmt::format("http://localhost:{}/login", port));
    ASSERT_TRUE(RunUntil([&] { return loads > 1; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"Bearer x", ""})) << "another origin, though the same server";
}

INSTANTIATE_TEST_SUITE_P(Browsers, SystemBrowser, testing::Values("system"));

TEST(BrowsersMessages, ThatAreNotWhatTheProtocolSaysArePassedOverAndThoseAfterThemArrive) {
    Stage stage;
    // In the browser's place: every command's answer holds all that the page waits for, and a load brings messages
    // that a browser gone wrong might send, then one that is sound.
    const Path program = stage.folder / "browser";
    // Commands come in on descriptor 3 and answers leave on 4, each ended by a zero byte. The
    // script repeats a command's `id` in its answer, as replies are matched by it. `Page.navigate`
    // then brings eight messages: seven with a wrong type or number somewhere, and a last one
    // whose session "s" and frame "f" are those given out in the answers.
    WriteFile(program, AsBytes(R"sh(#!/bin/bash
while IFS= read -r -d '' command <&3; do
  [[ $command =~ \"id\":([0-9]+) ]] || continue
  printf '{"id":%s,"result":{"targetId":"t","sessionId":"s","frameTree":{"frame":{"id":"f"}}}}\0' "${BASH_REMATCH[1]}" >&4
  [[ $command == *'"Page.navigate"'* ]] || continue
  printf '%s\0' 5 '{"id":1.5,"result":{}}' '{"id":1e300}' \
    '{"method":"Page.frameNavigated","sessionId":"s","params":"text"}' \
    '{"method":"Page.frameNavigated","sessionId":"s","params":{"frame":["f"]}}' \
    '{"method":"Fetch.requestPaused","sessionId":"s","params":{"request":7}}' \
    '{"method":"Page.navigatedWithinDocument","sessionId":"s","params":{"url":{"a":1},"frameId":"f"}}' \
    '{"method":"Page.frameNavigated","sessionId":"s","params":{"frame":{"id":"f","url":"https://example.org/after"}}}' >&4
done
)sh"));
    // The file has to be executable, as the browser is started from it.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Provide<IBrowser>(MakeSystemBrowser(program.string()));
    std::unique_ptr<IWebPage> page = Current().CreatePage(64, 48);
    Object listener;
    std::vector<std::string> addresses;
    page->OnAddressChanged.Add(&listener, [&](const std::string& address) { addresses.push_back(address); });
    page->Load("https://example.org/");
    ASSERT_TRUE(stage.RunUntil(
        [&] {
            std::this_thread::sleep_for(1ms);
            return !addresses.empty();
        },
        30s));
    // Messages arrive in order, so an address taken from an unsound one would stand before this.
    EXPECT_EQ(addresses, (std::vector<std::string>{"https://example.org/after"}));
    EXPECT_TRUE(stage.log.Has("The browser sent a message that is not an object"));
}

}  // namespace
}  // namespace atrium::browser

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <thread>

#include "platform/base/Slot.h"
#include "platform/browser/Browser.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"

namespace atrium::browser {
namespace {

using namespace test;

const char* kPage = R"html(<html><body style="margin:0;background:#ff0000">
<button id="b" style="position:absolute;left:0;top:0;width:200px;height:100px"
  onclick="document.body.style.background='#0000ff'; atrium.postMessage('clicked')">press</button>
<input id="i" style="position:absolute;left:0;top:150px;width:200px;height:40px">
<a id="a" href="/second" style="position:absolute;left:0;top:250px">on</a></body></html>)html";

/// A real browser over its pipe, with a site on loopback.
class Pages : public testing::Test {
protected:
    void SetUp() override {
        if (system("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium here";
        site.Get("/first", [](const auto&, auto& out) { out.set_content(kPage, "text/html"); });
        site.Get("/second", [](const auto&, auto& out) {
            out.set_content("<body onload=\"history.pushState({}, '', '/second#more')\">two</body>", "text/html");
        });
        port = site.bind_to_any_port("127.0.0.1");
        server = std::jthread([this] { site.listen_after_bind(); });
        Provide<IBrowser>(MakeSystemBrowser());
        page = Current().CreatePage(400, 300);
        page->OnAddressChanged.Add(&listener, [this](const std::string& address) { addresses.push_back(address); });
        page->OnMessage.Add(&listener, [this](const std::string& text) { messages.push_back(text); });
        page->OnLoaded.Add(&listener, [this](const std::string&) { ++loads; });
        page->OnLoadFailed.Add(&listener,
                               [this](const std::string&, const std::string& why) { failures.push_back(why); });
    }
    void TearDown() override {
        page.reset();
        site.stop();
    }

    std::string At(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }
    /// The browser runs in real time.
    bool RunUntil(const std::function<bool()>& condition) {
        return stage.RunUntil(
            [&] {
                std::this_thread::sleep_for(10ms);
                return condition();
            },
            120s);
    }
    Color Middle() const { return page->Picture()->GetPixel(100, page->Picture()->Height() - 50); }
    template <class T>
    T Run(Task<T> task) {
        RunUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    Stage stage;
    httplib::Server site;
    int port = 0;
    std::jthread server;
    std::unique_ptr<IWebPage> page;
    Object listener;
    std::vector<std::string> addresses, messages, failures;
    int loads = 0;
};

TEST_F(Pages, ShowTakeInputAndNavigate) {
    page->Load(At("/first"));
    ASSERT_TRUE(RunUntil([&] { return loads > 0 && Middle().r > 0.8f; }));
    EXPECT_EQ(page->Address(), At("/first"));
    EXPECT_EQ(page->Picture()->Width(), 400);

    page->Pointer({.kind = PointerEvent::Kind::Down, .x = 100, .y = 50});
    page->Pointer({.kind = PointerEvent::Kind::Up, .x = 100, .y = 50});
    ASSERT_TRUE(RunUntil([&] { return !messages.empty() && Middle().b > 0.8f; }));
    EXPECT_EQ(messages, std::vector<std::string>{"clicked"});

    page->Pointer({.kind = PointerEvent::Kind::Down, .x = 100, .y = 170});
    page->Pointer({.kind = PointerEvent::Kind::Up, .x = 100, .y = 170});
    for (const char* key : {"a", "b"}) {
        page->Key({.key = key, .text = key});
        page->Key({.key = key, .isDown = false});
    }
    page->Key({.key = "Backspace"});
    page->Key({.key = "Backspace", .isDown = false});
    EXPECT_EQ(Run(page->RunScript("document.getElementById('i').value")), Value("a"));
    EXPECT_EQ(Run(page->RunScript("6 * 7")).ToInt32(), 42);

    page->Pointer({.kind = PointerEvent::Kind::Down, .x = 5, .y = 258});
    page->Pointer({.kind = PointerEvent::Kind::Up, .x = 5, .y = 258});
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/second#more"); }));
    EXPECT_TRUE(std::ranges::count(addresses, At("/second")) == 1) << "the navigation, then the change in the page";
    EXPECT_TRUE(Run(page->CanGoBack()));
    EXPECT_FALSE(Run(page->CanGoForward()));
    page->GoBack();
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/second"); }));
    page->GoBack();
    ASSERT_TRUE(RunUntil([&] { return page->Address() == At("/first"); }));
}

TEST_F(Pages, OnlyWebAddressesAreOpened) {
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "chrome://settings", "data:text/html,x"}) {
        page->Load(address);
    }
    EXPECT_EQ(failures, std::vector<std::string>(4, "refused"));
    EXPECT_TRUE(CanLoad("about:blank"));
    EXPECT_TRUE(CanLoad("HTTPS://example.org"));
    EXPECT_FALSE(CanLoad("https://exa mple.org"));
}

TEST_F(Pages, ACrashedBrowserStartsAgainWithTheNextLoad) {
    page->LoadHtml("<body style='background:#00ff00'></body>");
    ASSERT_TRUE(RunUntil([&] { return Middle().g > 0.8f; }));
    // Only this test's own browser, a child of this process.
    ASSERT_EQ(system(fmt::format("pkill -KILL -P {} -f -- '[-]-remote-debugging-pipe'", getpid()).c_str()), 0);
    ASSERT_TRUE(RunUntil([&] { return stage.log.Has("The browser has stopped"); }));
    EXPECT_LT(Middle().g, 0.1f) << "blank once it has gone";
    page->Load(At("/first"));
    ASSERT_TRUE(RunUntil([&] { return loads > 0 && Middle().r > 0.8f; }));
}

}  // namespace
}  // namespace atrium::browser

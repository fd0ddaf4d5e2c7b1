#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/base/Slot.h"
#include "platform/browser/StandIn.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "tests/stage/Stage.h"

namespace atrium::browser {
namespace {

using namespace test;

// Fixed places make the clicks predictable: the links lie at rows 0 and 50, the field at 100, the
// button at 150, each 40 high. The green block ends at 2000, so a view of 300 can scroll as far as
// 1700.
const char* kFirst = R"html(<!doctype html><title>First &amp; foremost</title>
<body style="margin:0;background:#ff0000">
<a id="next" href="/second" style="position:absolute;left:0;top:0;width:200px;height:40px">on</a>
<a id="part" href="#below" style="position:absolute;left:0;top:50px;width:200px;height:40px">down</a>
<form action="/search"><input id="q" name="q" style="position:absolute;left:0;top:100px;width:200px;height:40px">
</form>
<button id="bell" data-post="rung" style="position:absolute;left:0;top:150px;width:100px;height:40px">ring</button>
<div id="below" style="position:absolute;left:0;top:1000px;width:100%;height:1000px;background:#00ff00"></div>
</body>)html";

/// Pages by path, and the requests that came.
class Site final : public net::IHttp {
public:
    std::map<std::string, std::string> pages;
    std::vector<net::Request> requests;

    // The request is recorded before the wait, so it counts even if its answer is no longer
    // wanted. The two frames make an answer arrive after `Load` has returned, as it would from a
    // network.
    Task<net::Response> Send(net::Request request) override {
        requests.push_back(request);
        co_await Frames(2);
        std::string path = request.url.substr(std::string_view("http://site.test").size());
        if (request.url.starts_with("http://gone.test")) co_return net::Response{.failure = net::Failure::UnknownHost};
        // The query is left out of the lookup: `/search?q=big+cat` finds `/search`. Without a `?`
        // the whole path is taken.
        auto found = pages.find(path.substr(0, path.find('?')));
        if (found == pages.end()) co_return net::Response{.status = 404, .body = "<body>missing</body>"};
        net::Response response{.status = 200, .body = found->second};
        response.headers.Set("Content-Type", "text/html");
        co_return response;
    }
};

class StandIn : public testing::Test {
protected:
    StandIn() {
        site->pages["/first"] = kFirst;
        site->pages["/second"] = "<body style='background:#0000ff'>two</body>";
        site->pages["/search"] = "<body style='background:#ffff00'>found</body>";
        Provide<net::IHttp>(site);
        Provide<IBrowser>(browser);
        page = browser->CreatePage(400, 300);
        // All kinds of event share one list, so that a test also sees their order.
        page->OnAddressChanged.Add(&listener, [this](const std::string& address) { news.push_back("at " + address); });
        page->OnLoaded.Add(&listener, [this](const std::string& address) { news.push_back("loaded " + address); });
        page->OnLoadFailed.Add(&listener,
                               [this](const std::string&, const std::string& why) { news.push_back("failed " + why); });
        page->OnMessage.Add(&listener, [this](const std::string& text) { news.push_back("message " + text); });
        page->OnFrame.Add(&listener, [this] { ++frames; });
    }

    /// At a point of the page, from its top left.
    Color At(int x, int y) const { return page->Picture()->GetPixel(x, page->Picture()->Height() - 1 - y); }
    void Click(int x, int y) {
        page->Pointer({.kind = PointerEvent::Kind::Down, .x = x, .y = y});
        page->Pointer({.kind = PointerEvent::Kind::Up, .x = x, .y = y});
    }
    // Sends key presses without releases; the character travels in `text`.
    void Type(std::string_view text) {
        for (char character : text) page->Key({.key = std::string(1, character), .text = std::string(1, character)});
    }
    // The extra step lets the loaded page be drawn, and the list is cleared last, so a test finds
    // in it what happened after the load. A failed ASSERT in here leaves this helper, not the test
    // that called it.
    void LoadFirst() {
        page->Load("http://site.test/first");
        ASSERT_TRUE(stage.RunUntil([&] { return std::ranges::count(news, "loaded http://site.test/first") > 0; }));
        stage.Step();
        news.clear();
    }
    Value Run(std::string script) { return stage.Await(page->RunScript(std::move(script))); }

    Stage stage;
    std::shared_ptr<Site> site = std::make_shared<Site>();
    std::shared_ptr<StandInBrowser> browser = std::make_shared<StandInBrowser>();
    std::unique_ptr<IWebPage> page;
    Object listener;
    std::vector<std::string> news;
    int frames = 0;
};

TEST_F(StandIn, ShowsAPageAndFollowsItsLinksThroughTheHistory) {
    // Before anything is loaded the picture is the shared black texture, not null.
    EXPECT_EQ(page->Picture(), graphics::Texture::Black());
    LoadFirst();
    EXPECT_EQ(page->Address(), "http://site.test/first");
    EXPECT_EQ(Run("document.title"), Value("First & foremost"));
    EXPECT_GT(At(300, 250).r, 0.95f) << "the body's colour";
    EXPECT_LT(At(300, 250).g, 0.05f);

    Click(20, 20);
    ASSERT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/second" && At(300, 250).b > 0.9f; }));
    EXPECT_EQ(news, (std::vector<std::string>{"at http://site.test/second", "loaded http://site.test/second"}));
    EXPECT_TRUE(stage.Await(page->CanGoBack()));
    EXPECT_FALSE(stage.Await(page->CanGoForward()));
    page->GoBack();
    ASSERT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/first" && At(300, 250).r > 0.9f; }));
    EXPECT_TRUE(stage.Await(page->CanGoForward()));
    page->GoForward();
    EXPECT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/second"; }));
}

TEST_F(StandIn, AnInPageAddressScrollsToItsPartWithoutALoad) {
    LoadFirst();
    Click(20, 70);
    ASSERT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/first#below"; }));
    stage.Step();
    EXPECT_EQ(news, std::vector<std::string>{"at http://site.test/first#below"});
    // Row 100 of the view is row 1100 of the page after scrolling by 1000.
    EXPECT_GT(At(300, 100).g, 0.9f) << "scrolled to the green part";
    EXPECT_EQ(Run("scrollY"), Value(1000.0));
    page->GoBack();
    EXPECT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/first"; }));
    // Neither the jump to the part nor the way back fetched the page again.
    EXPECT_EQ(std::ranges::count(site->requests, "http://site.test/first", &net::Request::url), 1);
}

TEST_F(StandIn, TypesIntoTheFieldAndSendsItsForm) {
    LoadFirst();
    Click(20, 120);
    Type("big cats");
    page->Key({.key = "Backspace"});
    EXPECT_EQ(Run("document.getElementById('q').value"), Value("big cat"));
    EXPECT_EQ(Run("document.activeElement.id"), Value("q"));
    page->Key({.key = "Enter", .text = "\r"});
    EXPECT_TRUE(stage.RunUntil([&] { return page->Address() == "http://site.test/search?q=big+cat"; }));
    EXPECT_TRUE(stage.RunUntil([&] { return At(10, 10).g > 0.9f && At(10, 10).r > 0.9f; })) << "yellow";
}

TEST_F(StandIn, WheelAndTouchScrollTheTallPage) {
    LoadFirst();
    // Scrolled by 900, the view's row 150 shows row 1050, inside the green block.
    page->Pointer({.kind = PointerEvent::Kind::Wheel, .x = 10, .y = 10, .deltaY = 900});
    stage.Step();
    EXPECT_GT(At(300, 150).g, 0.9f);
    page->Pointer({.kind = PointerEvent::Kind::Wheel, .x = 10, .y = 10, .deltaY = 5000});
    // 900 + 5000 is cut to the page's 2000 less the view's 300.
    EXPECT_EQ(Run("scrollY"), Value(1700.0)) << "no further than the end";
    // The finger moves from 100 to 300, so the page goes back by 200, from 1700 to 1500. The empty
    // list lifts the finger.
    page->Touch({{100, 100}});
    page->Touch({{100, 150}});
    page->Touch({{100, 300}});
    page->Touch({});
    EXPECT_EQ(Run("scrollY"), Value(1500.0)) << "the finger drags the page down";
    EXPECT_EQ(page->Address(), "http://site.test/first") << "a drag is no tap";
}

TEST_F(StandIn, OurOwnPagesTalkWithTheHost) {
    page->LoadHtml(R"html(<body style="margin:0">
<input id="url" autofocus data-value="SET_URL:url" style="position:absolute;left:0;top:0;width:300px;height:40px">
<button id="back" disabled data-post='{"type":"GO_BACK"}' data-enabled="SET_BUTTONS:canGoBack"
  style="position:absolute;left:0;top:50px;width:100px;height:40px">back</button></body>)html");
    // Sent before the stage has stepped, and still applied to the new content.
    page->PostMessage(R"({"type":"SET_URL","url":"https://example.org/"})");
    stage.Step(3);
    EXPECT_EQ(page->Address(), "about:blank");
    EXPECT_EQ(news, (std::vector<std::string>{"at about:blank", "loaded about:blank"}));
    EXPECT_EQ(Run("document.getElementById('url').value"), Value("https://example.org/"));
    news.clear();
    Click(50, 70);
    EXPECT_TRUE(news.empty()) << "disabled";
    page->PostMessage(R"({"type":"SET_BUTTONS","canGoBack":true,"canGoForward":false})");
    // Text that cannot be parsed is passed over and leaves the state set by the message before it.
    page->PostMessage("not JSON");
    EXPECT_EQ(Run("document.getElementById('back').disabled"), Value(false));
    Click(50, 70);
    EXPECT_EQ(news, std::vector<std::string>{R"(message {"type":"GO_BACK"})"});
    EXPECT_EQ(Run("document.activeElement.id"), Value("back"));
    page->PostMessage(R"({"type":"SET_URL","url":""})");
    // The click had moved the focus to the button; a message gives it back to the field with
    // `autofocus`.
    EXPECT_EQ(Run("document.activeElement.id"), Value("url")) << "each message focuses the field";
    EXPECT_TRUE(Run("1 + 1").IsNull()) << "no scripts";
}

TEST_F(StandIn, RequestsCarryTheUserAgentAndTheirOriginsHeaders) {
    browser->SetUserAgent("Tester/1");
    // Headers belong to the origin, so the path given here does not narrow them: `/first` gets
    // them too.
    browser->SetHeaders("http://site.test/app", {{"Authorization", "Bearer x"}});
    LoadFirst();
    page->Load("http://other.test/");
    stage.Run(0.1s);
    ASSERT_EQ(site->requests.size(), 2u);
    EXPECT_EQ(site->requests[0].headers.Get("User-Agent"), "Tester/1");
    EXPECT_EQ(site->requests[0].headers.Get("Authorization"), "Bearer x");
    EXPECT_FALSE(site->requests[1].headers.Has("Authorization"));
    // Clearing the data also drops the headers set for origins, as the next request shows.
    stage.Await(browser->ClearAllData());
    page->Load("http://site.test/second");
    stage.Run(0.1s);
    EXPECT_FALSE(site->requests.back().headers.Has("Authorization"));
    EXPECT_EQ(browser->TimesCleared(), 1);
}

TEST_F(StandIn, FailuresAndRefusalsAreTold) {
    page->Load("file:///etc/passwd");
    page->Load("javascript:alert(1)");
    EXPECT_EQ(news, (std::vector<std::string>{"failed refused", "failed refused"}));
    news.clear();
    page->Load("http://gone.test/");
    stage.Run(0.2s);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0], "failed Cannot resolve destination host");
    // A fetch that fails leaves the page, and its address, as they were.
    EXPECT_EQ(page->Address(), "about:blank");
}

TEST_F(StandIn, DrawsOnlyWhileRendering) {
    LoadFirst();
    page->SetRendering(false);
    int before = frames;
    // Focus and text change while rendering is off, so there is something left to draw.
    Click(20, 120);
    Type("x");
    stage.Step(3);
    EXPECT_EQ(frames, before);
    page->SetRendering(true);
    stage.Step();
    // One frame makes up for all the changes since.
    EXPECT_EQ(frames, before + 1);
    page->Resize(200, 100);
    stage.Step();
    EXPECT_EQ(page->Picture()->Width(), 200);
    EXPECT_EQ(page->Picture()->Height(), 100);
}

TEST_F(StandIn, ASharedFrameStaysAsItWasWhileTheNextGoToPicturesOfTheirOwn) {
    LoadFirst();
    const std::shared_ptr<graphics::Texture> first = page->Picture();
    std::shared_ptr<const std::span<const uint8_t>> shared = page->ShareFrame();
    // Sharing hands out the picture's own pixels, not a copy, so the next frame must not be drawn
    // over them while the share is held.
    ASSERT_EQ(shared->data(), first->Pixels().data());
    EXPECT_EQ(page->ShareFrame()->data(), shared->data()) << "a frame is shared once";
    // A copy of the bytes, to compare with once the next frame has been drawn.
    const Bytes before(shared->begin(), shared->end());

    page->Pointer({.kind = PointerEvent::Kind::Wheel, .x = 10, .y = 10, .deltaY = 900});
    stage.Step();
    EXPECT_NE(page->Picture(), first);
    EXPECT_GT(At(300, 150).g, 0.9f) << "the new frame shows";
    EXPECT_TRUE(std::ranges::equal(*shared, before)) << "the shared one is untouched";

    // Let go, the picture takes its frames in place again.
    shared.reset();
    // Holding the texture alone, as `second` does, does not count as sharing: the next frame is
    // drawn into the same picture.
    const std::shared_ptr<graphics::Texture> second = page->Picture();
    page->Pointer({.kind = PointerEvent::Kind::Wheel, .x = 10, .y = 10, .deltaY = -900});
    stage.Step();
    EXPECT_EQ(page->Picture(), second);
    EXPECT_GT(At(300, 150).r, 0.9f);
}

}  // namespace
}  // namespace atrium::browser

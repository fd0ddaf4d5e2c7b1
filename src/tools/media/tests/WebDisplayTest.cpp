#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Camera.h"
#include "tests/stage/Stage.h"
#include "tools/media/tests/WebPages.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/WebViewLowerThreadPriority.h"
#include "tools/media/webview/WebViewManager.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;
using testing::ElementsAre;
using testing::IsEmpty;

/// The display tool's side of a screen: it notes what its face shares.
class Screen final : public scene::Component, public IDisplayFacade {
public:
    std::shared_ptr<model::MediaNode> CurrentMedia() const override { return media; }
    SyncMode CurrentSyncMode() const override { return mode; }
    TriggerContext CurrentTriggerContext() const override { return context; }
    void BroadcastWebUrlChange(const std::string& url) override { shared.push_back(url); }
    void BroadcastWebStreamUpdate(int viewId) override { frames.push_back(viewId); }
    void NotifyStreamingStopped() override { ++stops; }

    std::shared_ptr<model::MediaNode> media;
    SyncMode mode = SyncMode::Synchronized;
    TriggerContext context = TriggerContext::Outside;
    std::vector<std::string> shared;
    std::vector<int> frames;
    int stops = 0;
};

std::shared_ptr<model::WebNode> Page(std::string url) {
    return std::make_shared<model::WebNode>(std::move(url), model::MediaType::Web);
}

class WebDisplays : public testing::Test {
protected:
    WebDisplays() {
        RegisterWebDisplays();
        Provide<browser::IBrowser>(browser);
        voice::DissonanceHandler::isRunning() = true;
        WebViewManager::IsInitialized() = true;
        Node& eye = Node::Create("Camera");
        eye.SetLocalPosition({0, 1, -2});
        eye.tag = "MainCamera";
        eye.Add<graphics::Camera>();
    }

    /// A screen before the camera, with its web face.
    WebDisplay& Face(float x = 0) {
        Node& node = Node::Create("Screen");
        node.SetLocalPosition({x, 1, 0});
        screens.push_back(node.Add<Screen>());
        return AddWebDisplayFace(node, {0.8f, 0.45f});
    }
    static WebPages::Page& PageOf(const WebDisplay& face) { return static_cast<WebPages::Page&>(*face.Page()); }
    /// Taps the middle of the screen.
    static void Tap(WebDisplay& face) {
        const Vec3 middle = face.inputDetector->GetNode().Position();
        face.inputDetector->PointerDown(middle);
        face.inputDetector->PointerUp(middle);
    }
    bool Shows(const WebDisplay& face, const std::string& url) {
        return stage.RunUntil([&] { return face.Page() && face.GetUrl() == url; }, 5s);
    }

    Stage stage;
    std::shared_ptr<WebPages> browser = std::make_shared<WebPages>();
    std::vector<Ref<Screen>> screens;
};

TEST_F(WebDisplays, MakeTheirBrowsersOneAfterAnotherAndAnInitThatComesLaterWins) {
    WebDisplay &first = Face(-1), &second = Face(1);
    first.Init(Page("https://one.test/"));
    second.Init(Page("https://two.test/"));
    second.Init(Page("https://three.test/"));
    ASSERT_TRUE(Shows(first, "https://one.test/"));
    const double firstDone = Time::Now();
    ASSERT_TRUE(Shows(second, "https://three.test/"));
    EXPECT_LT(Time::Now() - firstDone, 1.2);
    EXPECT_EQ(browser->created, 2);
    EXPECT_THAT(PageOf(second).loads, ElementsAre("https://three.test/"));
    EXPECT_THAT(PageOf(first).scriptsForEachLoad, ElementsAre(std::string(WebDisplay::kMuteScript)));
    // The surface keeps its size in metres under the face's scale, at the resolution that suits it.
    EXPECT_EQ(first.Page()->Width(), 1280);
    EXPECT_EQ(first.Surface()->GetNode().LossyScale(), Vec3(1));
    EXPECT_TRUE(first.Surface()->Get<WebViewLowerThreadPriority>());

    // Hidden, the browser goes; the next start makes a new one and opens its page.
    first.Hide();
    stage.Step();
    EXPECT_FALSE(first.Page());
    EXPECT_EQ(browser->pages.size(), 1u);
    first.Init(Page("https://four.test/"));
    EXPECT_TRUE(Shows(first, "https://four.test/"));
    EXPECT_EQ(browser->created, 3);

    // Hidden while it makes its browser, a screen keeps its node and shows it once the browser is ready.
    WebDisplay& third = Face(2);
    third.Init(Page("https://five.test/"));
    third.Hide();
    EXPECT_TRUE(Shows(third, "https://five.test/"));
    EXPECT_TRUE(third.IsActive());

    // A newer node while the browser is on its way: the browser that comes is set up all the same.
    WebDisplay& fourth = Face(3);
    fourth.Init(Page("https://six.test/"));
    fourth.Init(Page("https://seven.test/"));
    ASSERT_TRUE(Shows(fourth, "https://seven.test/"));
    EXPECT_THAT(PageOf(fourth).scriptsForEachLoad, ElementsAre(std::string(WebDisplay::kMuteScript)));
    fourth.SetSynced(true);
    fourth.SetUrl("https://eight.test/");
    ASSERT_TRUE(Shows(fourth, "https://eight.test/"));
    EXPECT_THAT(screens.back()->shared, ElementsAre("https://eight.test/"));
}

TEST_F(WebDisplays, ShareWhatAClickOpensAndNeverWhatTheRoomSent) {
    WebDisplay& face = Face();
    Screen& screen = *screens.back();
    face.Init(Page("https://start.test/"));
    ASSERT_TRUE(Shows(face, "https://start.test/"));

    // Unsynced, a followed link stays here.
    Tap(face);
    PageOf(face).Follow("https://start.test/a");
    ASSERT_TRUE(Shows(face, "https://start.test/a"));
    face.SetSynced(true);
    Tap(face);
    stage.Run(0.1s);
    PageOf(face).Follow("https://start.test/b");
    ASSERT_TRUE(Shows(face, "https://start.test/b"));
    // Too late after the click: that was the page by itself.
    Tap(face);
    stage.Run(0.3s);
    PageOf(face).Follow("https://start.test/c");
    ASSERT_TRUE(Shows(face, "https://start.test/c"));
    face.SetUrl("https://typed.test/");
    ASSERT_TRUE(Shows(face, "https://typed.test/"));
    EXPECT_THAT(screen.shared, ElementsAre("https://start.test/b", "https://typed.test/"));

    // From the room: opened once, not sent back; the page shown already and other schemes are not opened.
    stage.Run(0.3s);
    screen.shared.clear();
    const size_t loads = PageOf(face).loads.size();
    for (const char* url : {"https://room.test/", "file:///etc/passwd", "javascript:alert(1)"}) face.SetUrlRemote(url);
    ASSERT_TRUE(Shows(face, "https://room.test/"));
    face.SetUrlRemote("https://room.test/");
    stage.Run(0.5s);
    EXPECT_EQ(PageOf(face).loads.size(), loads + 1);
    EXPECT_THAT(screen.shared, IsEmpty());

    // A slideshow shares each page, and stays shared when the sharing is toggled.
    face.SetUrl("https://api.test/app/workspace/w/view/slideshows");
    ASSERT_TRUE(Shows(face, "https://api.test/app/workspace/w/view/slideshows"));
    face.ToggleSynced();
    EXPECT_TRUE(face.synced);
    PageOf(face).Follow("https://api.test/app/workspace/w/view/slideshow/2");
    ASSERT_TRUE(Shows(face, "https://api.test/app/workspace/w/view/slideshow/2"));
    EXPECT_EQ(screen.shared.size(), 2u);

    // A screen that goes its own way shares nothing.
    screen.mode = SyncMode::Asynchronous;
    face.SetUrl("https://alone.test/");
    ASSERT_TRUE(Shows(face, "https://alone.test/"));
    EXPECT_EQ(screen.shared.size(), 2u);
}

TEST_F(WebDisplays, RenderOnlyInViewUnlessTheyStream) {
    WebDisplay& face = Face();
    face.Init(Page("https://start.test/"));
    ASSERT_TRUE(Shows(face, "https://start.test/"));
    stage.Run(0.3s);
    EXPECT_TRUE(face.IsVisibleInView());
    EXPECT_TRUE(PageOf(face).isRendering);
    // The screen turns its back: within a poll, the page stops drawing.
    face.GetNode().Parent()->SetLocalPosition({0, 1, -10});
    stage.Run(0.21s);
    EXPECT_FALSE(PageOf(face).isRendering);
    face.GetNode().Parent()->SetLocalPosition({0, 1, 0});
    stage.Run(0.21s);
    EXPECT_TRUE(PageOf(face).isRendering);
    // The page reaches its surface through a copy of its own once it has frames.
    PageOf(face).Paint(kRed);
    stage.Step();
    ASSERT_TRUE(face.MirrorTexture());
    EXPECT_EQ(face.Surface()->Screen()->texture, face.MirrorTexture());
}

}  // namespace
}  // namespace atrium::media

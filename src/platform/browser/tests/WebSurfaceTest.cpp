/*
 * Drives a web surface through its pointer detectors and checks which pointer events its page
 * receives. A fake browser stands in for the real one: its pages turn each event into a line of
 * text in a list on the browser, and the tests compare and empty that list after each gesture. The
 * fixture makes stage, browser and surface in that order as members, and its constructor body then
 * provides the browser and steps the stage, so a test starts with a surface that has its page.
 */
#include <gtest/gtest.h>

#include "platform/base/Slot.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Pointer.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"

namespace atrium::browser {
namespace {

using namespace test;
using Kind = PointerEvent::Kind;

/// Notes the pointer's events of its pages, as "Down 40,30".
class Recorder final : public IBrowser {
    class Page final : public IWebPage {
    public:
        Page(Recorder& browser, int width, int height) : _browser(browser), _width(width), _height(height) {}
        void Load(std::string) override {}
        void LoadHtml(std::string, std::string) override {}
        void Reload() override {}
        void StopLoading() override {}
        void GoBack() override {}
        void GoForward() override {}
        Task<bool> CanGoBack() override { co_return false; }
        Task<bool> CanGoForward() override { co_return false; }
        const std::string& Address() const override { return _address; }
        Task<Value> RunScript(std::string) override { co_return Value(); }
        void AddScriptForEachLoad(std::string) override {}
        void PostMessage(std::string) override {}
        void Resize(int width, int height) override { _width = width, _height = height; }
        int Width() const override { return _width; }
        int Height() const override { return _height; }
        void SetRendering(bool) override {}
        void SetTransparent(bool) override {}
        const std::shared_ptr<graphics::Texture>& Picture() const override { return graphics::Texture::Black(); }
        // The names are picked by the number of the event's kind, so their order must match the
        // order of `Kind`. Only a wheel event adds its vertical amount, as in "Wheel 40,30 by 14".
        void Pointer(const PointerEvent& event) override {
            static constexpr const char* kNames[] = {"Move", "Down", "Up", "Wheel"};
            std::string line = fmt::format("{} {},{}", kNames[int(event.kind)], event.x, event.y);
            if (event.kind == Kind::Wheel) line += fmt::format(" by {}", event.deltaY);
            _browser.events.push_back(line);
        }
        void Touch(const std::vector<std::pair<int, int>>&) override {}
        void Key(const KeyEvent&) override {}
        void SetFocus(bool) override {}

    private:
        Recorder& _browser;
        int _width, _height;
        std::string _address = "about:blank";
    };

public:
    std::unique_ptr<IWebPage> CreatePage(int width, int height) override {
        return std::make_unique<Page>(*this, width, height);
    }
    void SetUserAgent(std::string) override {}
    void SetStorageEnabled(bool) override {}
    void SetIgnoreCertificateErrors(bool) override {}
    void SetHeaders(std::string, std::vector<std::pair<std::string, std::string>>) override {}
    void SetRemoteDebugging(bool) override {}
    Task<> ClearAllData() override { co_return; }

    std::vector<std::string> events;
};

class Surfaces : public testing::Test {
protected:
    // The surface exists already when this body runs, as members are made first. The steps must
    // come after `Provide`, since the tests expect a surface that is initialized and has its page.
    Surfaces() {
        Provide<IBrowser>(browser);
        stage.Step(2);
    }

    /// The world point of a point of the face, from its top left.
    static Vec3 At(const WebSurface& surface, Vec2 point) {
        return surface.GetNode().PointToWorld(
            {(point.x - 0.5f) * surface.size.x, (0.5f - point.y) * surface.size.y, 0});
    }
    // Takes the lines and leaves an empty list, so each check sees just what came since the one
    // before.
    std::vector<std::string> Events() { return std::exchange(browser->events, {}); }

    Stage stage;
    std::shared_ptr<Recorder> browser = std::make_shared<Recorder>();
    // 0.4 m by 0.3 m, at 200 pixels a metre: a page of 80 by 60.
    WebSurface& surface = []() -> WebSurface& {
        WebSurface& made = AddWebSurface(scene::Node::Create("Wall"), "Surface", {0.4f, 0.3f}, {0, 1, 1});
        made.resolution = 200;
        made.hoveringEnabled = false;
        return made;
    }();
};

TEST_F(Surfaces, ATapClicksADragScrollsOrDragsWithinThePageAndTheOwnerMayClickInstead) {
    ASSERT_TRUE(surface.IsInitialized());
    EXPECT_EQ(std::pair(surface.Page()->Width(), surface.Page()->Height()), std::pair(80, 60));
    PointerDetector& detector = *surface.GetPointerDetector();
    std::vector<Vec2> clicks;
    surface.OnClicked.Add(&detector, [&](Vec2 pixel) { clicks.push_back(pixel); });

    // The pixels expected here and below fit the fraction of the face times one less than the
    // page's size, rounded: 0.5 * 79 = 39.5 gives 40, and 0.5 * 59 = 29.5 gives 30.
    detector.PointerDown(At(surface, {0.5f, 0.5f}));
    detector.PointerUp(At(surface, {0.5f, 0.5f}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Down 40,30", "Up 40,30"}));

    // Drawn upwards by a quarter, the page shows what lies below.
    detector.PointerDown(At(surface, {0.5f, 0.75f}));
    detector.BeginDrag(At(surface, {0.5f, 0.75f}));
    detector.Drag(At(surface, {0.5f, 0.5f}));
    detector.PointerUp(At(surface, {0.5f, 0.5f}));
    // The list has no "Down", so the press must not reach the page before it is known to be a tap.
    // The wheel event carries the point where the drag ended.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Wheel 40,30 by 14"}));

    // In this mode the page gets the whole gesture as it happens. The far corner is the last
    // pixel, 79,59, and not 80,60, which would lie outside the page.
    surface.dragMode = DragMode::DragWithinPage;
    detector.PointerDown(At(surface, {0, 0}));
    detector.Drag(At(surface, {1, 1}));
    detector.PointerUp(At(surface, {1, 1}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Down 0,0", "Move 79,59", "Up 79,59"}));

    surface.dragMode = DragMode::DragToScroll;
    surface.clickingEnabled = false;
    detector.PointerDown(At(surface, {0.25f, 0.5f}));
    detector.PointerUp(At(surface, {0.25f, 0.5f}));
    EXPECT_EQ(Events(), std::vector<std::string>());
    // The owner hears of the tap at 20,30 although the page was told nothing. Neither of the two
    // drags counts as a click, so four presses leave two entries.
    EXPECT_EQ(clicks, (std::vector<Vec2>{{40, 30}, {20, 30}}));
}

TEST_F(Surfaces, ALentDetectorWorksThePageAndADisabledOneLetsRaysThrough) {
    PointerDetector& lent = AddPointerDetector(scene::Node::Create("Screen"), "Detector", {0.8f, 0.6f}, {0, 1, 1.1f});
    // One that is switched off while its screen is still being built takes no rays either.
    scene::Node& building = scene::Node::Create("Building");
    building.SetActive(false);
    // It stands at depth 1.05, between the surface at 1 and the lent detector at 1.1, so it would
    // catch the ray below if it took any.
    AddPointerDetector(building, "Off", {0.8f, 0.6f}, {0, 1, 1.05f}).SetEnabled(false);
    building.SetActive(true);
    surface.SetPointerDetector(lent);
    surface.OwnPointerDetector()->SetEnabled(false);
    stage.Step();

    // A ray reaches the detector behind the surface's own, which takes none now; the page hears of it at the same
    // place of its face.
    canvas::Pointer ray;
    // The ray passes 0.2 right of and 0.15 above the middle of the lent face of 0.8 by 0.6, which
    // is three quarters across and one quarter down: 0.75 * 79 gives 59 and 0.25 * 59 gives 15. On
    // the surface's own smaller face the same ray meets the top right corner, so these numbers
    // show whose face was measured.
    for (bool pressed : {true, false}) ray.Point({{0.2f, 1.15f, 0}, kForward}, pressed);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Down 59,15", "Up 59,15"}));
    surface.OwnPointerDetector()->PointerDown(At(surface, {0.5f, 0.5f}));
    EXPECT_EQ(Events(), std::vector<std::string>());

    // An empty reference ends the loan, after which presses on the lent detector must no longer
    // reach the page.
    surface.SetPointerDetector({});
    surface.OwnPointerDetector()->SetEnabled(true);
    lent.PointerDown(At(surface, {0.5f, 0.5f}));
    lent.PointerUp(At(surface, {0.5f, 0.5f}));
    EXPECT_EQ(Events(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::browser

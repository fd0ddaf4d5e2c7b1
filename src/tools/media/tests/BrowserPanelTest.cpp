/*
 * Runs a browser panel against simulated pages and checks what its user would notice: the address
 * shown, the state of the buttons, the focus and the log. The first tests share a simulated client
 * with stored pages, where calls go in through Ask and take effect as the simulation steps. The
 * later ones run on a bare stage and provide their own browser before the panel is added, so that
 * wrapped pages can note the scripts or addresses they are given. Time is run forward between
 * input and check, because pages and buttons appear over several steps.
 */
#include "foundation/model/media/MediaNode.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/base/Json.h"
#include "platform/browser/Keyboard.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/graphics/Camera.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/panel/BrowserPanelTemplates.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/panel/RegisterBrowserPanel.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/slides/SlideshowManager.h"
#include "tools/media/tests/WrappedPages.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

constexpr const char* kStartPage = R"html(<!doctype html><title>Start</title>
<body style="margin:0;background:#f3eee6">
<a id="next" href="second.html" style="position:absolute;left:0;top:0;width:400px;height:100px">Second</a>
</body>)html";

/// A user in the studio with a start page of the demo's kind, and a panel before them.
struct Studio {
    Simulation sim;
    // Members are initialised in the order of their declaration, and Join already uses sim here,
    // so sim must stay above host.
    Client& host = Join();
    Ref<WebView> panel;

    Client& Join() {
        // The pages go into the store before the client joins, so they are there when the panel
        // first asks for its start page.
        sim.Store("startscreen.html", AsBytes(std::string(kStartPage)));
        sim.Store("second.html", AsBytes(std::string("<body>Second page</body>")));
        return JoinStudio(sim, "host");
    }

    Studio() {
        host.Use();
        voice::DissonanceHandler::isRunning() = true;
        panel = AddBrowserPanel(Node::Create("Corner"), "BrowserPanel", 952, {0, 1.75f, 0});
        // Bar() is null until the controls surface exists, so the wait tests it before reading the
        // address. After this, InBar and FromBar can use Bar() unchecked. The further half second
        // gives the start page and the bar time to settle.
        EXPECT_TRUE(
            sim.RunUntil([&] { return host.Ask([&] { return Bar() && Bar()->Address() == "about:blank"; }); }, 8s));
        sim.Run(0.5s);
    }

    browser::IWebPage* Main() const { return panel->MainWebView(); }
    browser::IWebPage* Bar() const { return panel->ControlsSurface() ? panel->ControlsSurface()->Page() : nullptr; }
    // Starts the script as the host, then waits for its result outside Ask, so that the simulation
    // can go on while the page works it out.
    Value InBar(std::string script) {
        return sim.Await(host.Ask([&] { return Bar()->RunScript(std::move(script)); }));
    }
    std::string Field() { return InBar("document.getElementById('url').value").AsText(); }
    // Reads the button in the bar's own document and not the page's history, so a bar that lags
    // behind the page shows up here.
    bool CanGoBack() { return !InBar("document.getElementById('back').disabled").AsBool(); }
    /// As the bar's page posts it.
    void FromBar(const std::string& message) {
        // Calls the page's message handler directly; the two steps let the panel act on the
        // message before the caller looks.
        host.Ask([&] { Bar()->OnMessage(message); });
        sim.Step(2);
    }
    // Sends one press for each character, so a named key has to go through Press: "Enter" would
    // arrive here as five letters.
    void Type(std::string_view keys) {
        host.Use();
        for (char key : keys) panel->KeyboardPrefab()->Press(std::string(1, key));
        sim.Step(2);
    }
    void Press(const std::string& key) {
        host.Ask([&] { panel->KeyboardPrefab()->Press(key); });
        // Longer than the two steps of Type, since a key such as Enter can start a page load.
        sim.Run(0.5s);
    }
};

TEST(BrowserPanel, ShowsItsStartPageOnTheBarAndItsHistoryOnTheBackButton) {
    Studio studio;
    const std::string start = studio.host.Ask([&] { return studio.panel->DefaultUrl(); });
    EXPECT_TRUE(start.ends_with("/startscreen.html"));
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start);
    EXPECT_EQ(studio.Field(), start);
    EXPECT_FALSE(studio.CanGoBack());
    EXPECT_TRUE(studio.host.Ask([&] { return studio.panel->StreamButton() && studio.panel->HomeButton(); }));

    // The link of the start page: the bar follows at once, its back button a second later.
    studio.host.Ask([&] { studio.Main()->Load(start.substr(0, start.rfind('/')) + "/second.html"); });
    studio.sim.Run(0.5s);
    EXPECT_TRUE(studio.Field().ends_with("/second.html"));
    EXPECT_FALSE(studio.CanGoBack());
    // 0.5 s and 0.7 s make 1.2 s since the load, just past the second that the back button takes;
    // the check before this one, at 0.5 s, falls short of it.
    studio.sim.Run(0.7s);
    EXPECT_TRUE(studio.CanGoBack());

    studio.FromBar(R"({"type":"GO_BACK"})");
    studio.sim.Run(0.5s);
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start);
    EXPECT_EQ(studio.Field(), start);

    // What the bar may not say changes nothing.
    for (const char* message : {"not json", "[1]", R"({"type":5})", R"({"type":"FLY"})", R"({"value":"x"})"})
        studio.FromBar(message);
    // The messages fail in different ways: no JSON, no object, a type that is not text, an unknown
    // type, and no type at all.
    studio.sim.Run(0.5s);
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start);
    // An unusable message is dropped without logging an error, so this also fails if the panel
    // starts to report one.
    EXPECT_EQ(studio.host.log.Errors(), std::vector<std::string>());
}

// The focus decides what Enter does. Opening an address hands the focus back to the page, so the
// bar has to be tapped again before the next address is typed.
TEST(BrowserPanel, EnterOnTheBarOpensWhatWasTypedThere) {
    Studio studio;
    const std::string start = studio.host.Ask([&] { return studio.panel->DefaultUrl(); });
    // Swaps the file name after the last slash, so ".../startscreen.html" becomes
    // ".../second.html". It has to be a full address, because it is typed into the bar as it
    // stands.
    const std::string second = start.substr(0, start.rfind('/')) + "/second.html";

    // Typed into the page, Enter does not read the bar.
    studio.Press("Enter");
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start);

    // A tap on the bar gives it the keys; its clear button empties it.
    studio.host.Ask([&] { studio.panel->ControlsSurface()->OnClicked(Vec2(10, 10)); });
    studio.FromBar(R"({"type":"CLEAR_URL"})");
    studio.sim.Run(0.3s);
    EXPECT_EQ(studio.Field(), "");
    studio.Press("Enter");
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start) << "an empty address opens nothing";

    // No new tap is needed here: Enter on the empty bar opened nothing and left the focus where it
    // was.
    studio.Type(second);
    EXPECT_EQ(studio.Field(), second);
    studio.Press("Enter");
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), second);
    EXPECT_EQ(studio.host.Ask([&] { return studio.panel->FocusedWebView(); }), studio.Main());

    // A word is searched for.
    studio.host.Ask([&] { studio.panel->ControlsSurface()->OnClicked(Vec2(10, 10)); });
    studio.FromBar(R"({"type":"CLEAR_URL"})");
    studio.Type("notes");
    studio.Press("Enter");
    // The prefix is asked of the client instead of being written out, so the test holds for
    // whatever search address is set.
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }),
              studio.host.Ask([] { return WebDisplayKeyboard::DefaultSearchPrefix(); }) + "notes");

    // A page of the bar's own choosing.
    studio.FromBar(WriteJson(Value(Value::Map{{"type", "GO_URL"}, {"value", start}})));
    studio.sim.Run(0.5s);
    EXPECT_EQ(studio.host.Ask([&] { return studio.Main()->Address(); }), start);
}

TEST(BrowserPanel, ThePagesOutOfViewTakeNoPointer) {
    Studio studio;
    Client& host = studio.host;
    // Looked up afresh on each call, so a detector that joins the panel between two checks is
    // counted too.
    const auto detectors = [&] {
        return host.Ask(
            [&] { return studio.panel->GetNode().GetAllInChildren<browser::PointerDetector>(scene::Search::All); });
    };
    // Without this lower bound the test could pass on nothing: with no detectors, "all enabled"
    // and "none enabled" are both zero.
    EXPECT_GE(detectors().size(), 3u) << "page, bar and keys";
    const auto enabled = [&] {
        int count = 0;
        // IsEnabled adds 0 or 1, so the sum is the number of detectors that take the pointer.
        for (const auto& detector : detectors()) count += host.Ask([&] { return detector->IsEnabled(); });
        return count;
    };
    host.LookAt(studio.panel->GetNode().Position());
    host.Wait(0.3f);
    EXPECT_EQ(enabled(), int(detectors().size()));
    // The new target lies 20 units from the panel along negative z, which is meant to turn the
    // host's view away from it.
    host.LookAt(studio.panel->GetNode().Position() + Vec3(0, 0, -20));
    host.Wait(0.3f);
    EXPECT_EQ(enabled(), 0);
}

/// Pages that keep the scripts that they are given for each load.
class ScriptNotingPage final : public WrappedPage {
public:
    // Holds a reference to the test's own list, so one list gathers the scripts of all pages that
    // the browser wraps. The list must be alive whenever a script is added.
    ScriptNotingPage(std::unique_ptr<browser::IWebPage> page, std::vector<std::string>& scripts)
        : WrappedPage(std::move(page)), _scripts(scripts) {}
    // The script is noted and not handed to the wrapped page, so it never runs there.
    void AddScriptForEachLoad(std::string script) override { _scripts.push_back(std::move(script)); }

private:
    std::vector<std::string>& _scripts;
};

TEST(BrowserPanel, KeepsAboutFourteenHundredPixelsAcrossAndSilencesOrStopsMediaAsSet) {
    // Width times resolution stays close to 1440: 2 x 720 = 1440, 1.6 x 900 = 1440 and 1.5 x 959 =
    // 1438.5. Starting muted and disabling video add one script each, hence 1, 1 and 2 scripts for
    // the three cases.
    struct Case {
        float width;
        bool startMuted, enableVideo;
        const char* resolution;
        size_t scripts;
    };
    for (const Case& c :
         {Case{2, true, true, "720", 1}, Case{1.5f, false, false, "959", 1}, Case{1.6f, true, false, "900", 2}}) {
        Stage stage;
        std::vector<std::string> scripts;
        Provide<browser::IBrowser>(std::make_shared<WrappingBrowser>([&](std::unique_ptr<browser::IWebPage> page) {
            return std::make_unique<ScriptNotingPage>(std::move(page), scripts);
        }));
        WebView& panel = AddBrowserPanel(Node::Create("Corner"), "Panel", 0, {0, 1.75f, 0}, 0, {c.width, 1});
        // Both settings are made before the stage first runs, so they are in place when the panel
        // sets up its page.
        panel.startMuted = c.startMuted;
        panel.SetEnableVideo(c.enableVideo);
        stage.Run(3s);
        EXPECT_TRUE(stage.log.Has(std::string("Panel size: ") + c.resolution)) << c.width;
        // The page's scripts; the keys' and the bar's pages have none.
        EXPECT_EQ(scripts.size(), c.scripts) << c.width;
        // With both scripts present the one that mutes comes first and the one that disables video
        // last, so the two ends of the list tell them apart.
        if (c.startMuted) EXPECT_EQ(scripts[0], WebView::MuteMedia);
        if (!c.enableVideo) EXPECT_EQ(scripts.back(), WebView::DisableVideo1);
    }
}

TEST(BrowserPanel, HasTheButtonsOfItsTemplatesAndOneForSlideshowsWhenTheWorkspaceHasThem) {
    Stage stage;
    RegisterBrowserPanel();
    Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
    auto& session = session::SessionManager::Current();
    WebView& panel = AddBrowserPanel(Node::Create("Corner"), "Panel", 0, {0, 1.75f, 0});
    // Cleared after the panel is added but before the stage runs, which is when the buttons are
    // made. Without a template there is no button, neither on the panel nor in its stream manager.
    panel.StreamButtonPrefab = {};
    stage.Run(3s);
    EXPECT_TRUE(panel.HomeButton());
    EXPECT_FALSE(panel.StreamButton());
    EXPECT_FALSE(panel.Get<WebviewStreamManager>()->button);
    EXPECT_FALSE(panel.SlideshowButton());

    // The list of slideshows comes later, empty and then not.
    session.Slideshows = model::SlideshowsResult{.count = 0};
    session.OnSlideshowsUpdated(*session.Slideshows);
    EXPECT_FALSE(panel.SlideshowButton());
    session.Slideshows = model::SlideshowsResult{.count = 2};
    // The same list arrives twice, and the second arrival must not add a second button: the count
    // below would then be 3 and not 2.
    for (int arrival = 0; arrival < 2; ++arrival) session.OnSlideshowsUpdated(*session.Slideshows);
    stage.Step();
    ASSERT_TRUE(panel.SlideshowButton());
    EXPECT_EQ(panel.KeyboardPrefab()->GetNode().GetAllInChildren<PanelButton>().size(), 2u) << "home and slideshow";
    panel.TintSlideshowButton(SlideshowManager::kColorActive);
    EXPECT_EQ(panel.SlideshowButton()->Get<PanelButton>()->cap->GetColor(), SlideshowManager::kColorActive);
}

/// Pages that keep what they were told to load.
class LoadNotingPage final : public WrappedPage {
public:
    LoadNotingPage(std::unique_ptr<browser::IWebPage> page, std::vector<std::string>& loads)
        : WrappedPage(std::move(page)), _loads(loads) {}
    // Notes a copy first, because the address is moved on to the wrapped page, which does load it.
    void Load(std::string address) override {
        _loads.push_back(address);
        WrappedPage::Load(std::move(address));
    }

private:
    std::vector<std::string>& _loads;
};

TEST(BrowserPanel, LeavesThePageToTheSlideshowOfARoomThatWasLeftInIt) {
    for (bool inSlideshow : {false, true}) {
        Stage stage;
        std::vector<std::string> loads;
        Provide<browser::IBrowser>(std::make_shared<WrappingBrowser>([&](std::unique_ptr<browser::IWebPage> page) {
            return std::make_unique<LoadNotingPage>(std::move(page), loads);
        }));
        auto& session = session::SessionManager::Current();
        // The configuration is set before the panel is added, so the panel finds the flag when it
        // decides whether to open its start page.
        session.ToolConfig.emplace().browserConfig = model::BrowserConfig{.browserSlideshowEnabled = inSlideshow};
        WebView& panel = AddBrowserPanel(Node::Create("Corner"), "Panel", 0, {0, 1.75f, 0});
        panel.SetDefaultUrl("https://start.test/");
        stage.Run(3s);
        // The whole list is compared, so a repeated load, or a Load on another of the panel's
        // pages, would fail the test as well.
        EXPECT_EQ(loads, inSlideshow ? std::vector<std::string>{} : std::vector<std::string>{"https://start.test/"});
    }
}

/// A screen's control that shows what a test gives it, and a face that counts how often it was hidden.
class Screen final : public scene::Component, public IDisplayFacade {
public:
    // Null at first, which stands for a screen that shows nothing.
    std::shared_ptr<model::MediaNode> media;
    std::shared_ptr<model::MediaNode> CurrentMedia() const override { return media; }
    // This answer and the next are fixed; the test varies only the media.
    SyncMode CurrentSyncMode() const override { return SyncMode::Synchronized; }
    TriggerContext CurrentTriggerContext() const override { return TriggerContext::Outside; }
    void BroadcastWebUrlChange(const std::string&) override {}
    void BroadcastWebStreamUpdate(int) override {}
    void NotifyStreamingStopped() override {}
};
// Only Hide leaves a trace. The face sits on a child of the screen's node, so the panel has to
// look below its target display to reach it.
class Face final : public scene::Component, public IDisplay {
public:
    int hidden = 0;
    void Init(std::shared_ptr<model::MediaNode>) override {}
    void Show() override {}
    void Hide() override { ++hidden; }
    void SetSize(Vec2) override {}
};

TEST(BrowserPanel, HidesWhatItsScreenShowsUnlessTheScreenShowsThePanelItself) {
    Stage stage;
    RegisterBrowserPanel();
    Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
    Node& display = Node::Create("Display");
    Screen& screen = display.Add<Screen>();
    Face& face = display.AddChild("Face").Add<Face>();
    WebView& panel = AddBrowserPanel(Node::Create("Corner"), "Panel", 0, {0, 1.75f, 0});
    panel.targetDisplay = display;
    stage.Run(5s);
    EXPECT_EQ(face.hidden, 1) << "the screen showed nothing of its own";

    const auto home = [&] {
        // A press of the home button makes the panel look at its screen again; the half second
        // lets that finish before the count is read.
        canvas::Send(panel.HomeButton(), canvas::PointerAction::Down);
        stage.Run(0.5s);
    };
    for (model::MediaType kind : {model::MediaType::WebStream, model::MediaType::WebClone}) {
        screen.media = std::make_shared<model::MediaNode>();
        screen.media->MediaType = kind;
        home();
        EXPECT_EQ(face.hidden, 1) << EnumName(kind);
    }
    // Changes the node left over from the loop, so going from WebClone to Video is the only
    // difference, and the count rises from 1 to 2.
    screen.media->MediaType = model::MediaType::Video;
    home();
    EXPECT_EQ(face.hidden, 2);
    EXPECT_TRUE(stage.log.Has("Set correct display type"));
}

}  // namespace
}  // namespace atrium::media

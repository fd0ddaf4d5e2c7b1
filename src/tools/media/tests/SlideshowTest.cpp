#include "foundation/model/wire/Vocabulary.h"
#include "platform/browser/Browser.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/PointerEvents.h"
#include "tools/media/slides/SlideshowManager.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

/// A page that only notes what it was told to load.
class NotedPage : public browser::IWebPage {
public:
    // Notes the load without raising OnAddressChanged, so the list holds just what the page was
    // told to load, apart from what its user followed.
    void Load(std::string address) override {
        loads.push_back(address);
        _address = std::move(address);
    }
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
    void Resize(int, int) override {}
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void SetRendering(bool) override {}
    void SetTransparent(bool) override {}
    const std::shared_ptr<graphics::Texture>& Picture() const override { return _picture; }
    void Pointer(const browser::PointerEvent&) override {}
    void Touch(const std::vector<std::pair<int, int>>&) override {}
    void Key(const browser::KeyEvent&) override {}
    void SetFocus(bool) override {}

    /// As a click on a link does.
    void Follow(std::string address) {
        // The address is set before the event is raised, so a listener that asks the page for it
        // gets the new one. Nothing is added to the loads.
        _address = address;
        OnAddressChanged(address);
    }

    std::vector<std::string> loads;

private:
    std::string _address;
    // Stays null, as nothing is ever drawn.
    std::shared_ptr<graphics::Texture> _picture;
};

/// The browser panel's part in the slideshow mode.
class StandInPanel : public scene::Component, public ISlideshowPanel {
public:
    // Both pages must be back at this address once the slideshow has ended.
    static constexpr const char* kStartPage = "https://start.test/";

    std::string DefaultUrl() const override { return kStartPage; }
    Ref<Node> SlideshowButton() const override { return _slideshow; }
    Ref<Node> HomeButton() const override { return _home; }
    void TintSlideshowButton(Color color) override { tint = color; }
    Ref<Node> MainWebViewPrefab() const override { return _surface; }
    browser::IWebPage* MainWebView() const override { return page.get(); }
    Ref<Node> TargetDisplay() const override { return {}; }

    std::unique_ptr<NotedPage> page = std::make_unique<NotedPage>();
    Color tint = kWhite;

private:
    // The buttons and the surface are made with the component, so they exist as soon as AddPanel
    // returns. The surface brings the pointer detector that Tap uses.
    void OnCreate() override {
        _slideshow = GetNode().AddChild("Slideshow");
        _home = GetNode().AddChild("Home");
        _surface = browser::AddWebSurface(GetNode(), "Surface", {1, 0.6f}).GetNode();
    }

    Ref<Node> _slideshow, _home, _surface;
};

/// A finger's tap on the middle of the panel's page, as it reaches the page's detector.
void Tap(StandInPanel& panel) {
    // Down and up at the same point make a tap and not a drag.
    browser::PointerDetector& detector = *panel.MainWebViewPrefab()->Get<browser::WebSurface>()->GetPointerDetector();
    const Vec3 middle = detector.GetNode().Position();
    detector.PointerDown(middle);
    detector.PointerUp(middle);
}

// The slideshow state is put into this client's session before the manager is added, so the
// manager finds it there. The node owns the panel that is returned.
StandInPanel& AddPanel(Client& user) {
    user.Use();
    session::SessionManager::Current().Slideshows.emplace();
    Node& node = Node::Create("Browser");
    node.Add<SlideshowManager>();
    return node.Add<StandInPanel>();
}

TEST(Slideshows, AreFollowedByEveryoneAndOpenOnlyWebPagesFromTheRoom) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    StandInPanel &mine = AddPanel(host), &theirs = AddPanel(user);
    sim.Run(5s);
    // Adding the panels left the user as the current client, so the host has to be chosen again
    // before it acts.
    host.Use();
    const std::string overview = api::ApiV2::GetSlideShowUrl("studio") + "/1";
    EXPECT_EQ(mine.Get<SlideshowManager>()->OverviewUrl(), overview);

    canvas::Send(mine.SlideshowButton(), canvas::PointerAction::Down);
    sim.Run(1s);
    // An address without a query gets the switch as its first parameter, after a question mark.
    EXPECT_EQ(mine.page->Address(), overview + "?allowMedia=0");
    EXPECT_EQ(mine.tint, SlideshowManager::kColorActive);
    sim.Run(7s);
    EXPECT_EQ(theirs.page->Address(), overview + "?allowMedia=0") << "after the 6 s of a start from the room";
    EXPECT_EQ(theirs.tint, SlideshowManager::kColorActive);

    // Whoever clicks through the slides leads; an address that has media switched off already keeps it so.
    const std::string slides = api::ApiV2::GetSlideShowUrl("studio") + "/2";
    // The first address has a query and a fragment, so the switch is joined with an ampersand and
    // placed before the hash, as anything behind the hash would not count as query. The second has
    // the switch already and must come through unchanged, not with a second one.
    for (const auto& [followed, loaded] :
         {std::pair{slides + "?slide=3#top", slides + "?slide=3&allowMedia=0#top"},
          std::pair{slides + "?allowMedia=0&slide=4", slides + "?allowMedia=0&slide=4"}}) {
        user.Use();
        // The finger comes first and the new address after it, as with a real link.
        Tap(theirs);
        theirs.page->Follow(followed);
        sim.Run(1s);
        EXPECT_EQ(mine.page->loads.back(), loaded);
    }
    // The single load is the overview from the start. The two addresses the user followed were
    // already on its page when the room announced them.
    EXPECT_EQ(theirs.page->loads.size(), 1u) << "What it shows already is not loaded again";

    // Nor files nor scripts, whoever writes them.
    const size_t loads = mine.page->loads.size();
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "chrome://settings"}) {
        user.Use();
        // Writes straight into the room, past the user's own manager, so it is the host's check on
        // receiving an address that has to refuse it.
        relay::Client::Current().CurrentRoom()->SetProperty(model::room_key::kSlideshowUrl, address);
        sim.Run(1s);
        EXPECT_TRUE(host.log.Has(std::string("The slideshow's address is refused: ") + address));
    }
    // A refused address neither loads anything nor ends the slideshow that is running.
    EXPECT_EQ(mine.page->loads.size(), loads);
    EXPECT_TRUE(mine.Get<SlideshowManager>()->IsOn());

    // The home button ends it for all.
    host.Use();
    // The host ends it although the user was the last to lead.
    canvas::Send(mine.HomeButton(), canvas::PointerAction::Down);
    sim.Run(1s);
    for (StandInPanel* panel : {&mine, &theirs}) {
        EXPECT_EQ(panel->page->Address(), StandInPanel::kStartPage);
        EXPECT_EQ(panel->tint, kWhite);
    }
    EXPECT_FALSE(theirs.Get<SlideshowManager>()->IsOn());

    // The room's saved slideshow, which the master alone puts back.
    for (auto [client, panel] : {std::pair{&user, &theirs}, {&host, &mine}}) {
        client->Use();
        auto& config = session::SessionManager::Current().ToolConfig;
        // A tool configuration that is already there is kept, and only its browser part is
        // replaced.
        if (!config) config.emplace();
        config->browserConfig = {true, slides};
        panel->Get<SlideshowManager>()->Init();
    }
    sim.Run(7s);
    EXPECT_EQ(theirs.page->Address(), slides + "?allowMedia=0");
    // Earlier addresses of these slides all carried a slide number, so none of them is counted
    // here. A start by both clients, or a repeated one, could show as a second load.
    EXPECT_EQ(std::ranges::count(theirs.page->loads, slides + "?allowMedia=0"), 1);
}

}  // namespace
}  // namespace atrium::media

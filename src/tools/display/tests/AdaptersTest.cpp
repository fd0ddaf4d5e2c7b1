/*
 * Runs the picture and web page players on a stage and checks which address they load, which
 * events they raise and what they leave on screen. A storage held in memory answers the picture
 * requests, and a web view that writes down its calls takes the place of a browser. The fixture
 * gathers ready and error events in one list, so their order is checked with their text. Loads
 * take stage time, so a test runs the stage before it expects their result.
 */
#include <gmock/gmock.h>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "tests/stage/Stage.h"
#include "tools/display/players/ImagePlayerAdapter.h"
#include "tools/display/players/WebPlayerAdapter.h"

namespace atrium::display {
namespace {

using model::FileLocation;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/// The storage's picture route, answering plain pictures no wider than asked for.
class Storage : public net::IHttp {
public:
    Task<net::Response> Send(net::Request request) override {
        std::string path;
        int width = 0;
        for (std::string_view part : Split(net::Url::Parse(request.url)->query, "&")) {
            const size_t equals = part.find('=');
            if (part.substr(0, equals) == "path") path = PercentDecode(part.substr(equals + 1));
            if (part.substr(0, equals) == "width") width = std::stoi(std::string(part.substr(equals + 1)));
        }
        // The path is looked up with contains first, as indexing the map would enter an unknown
        // one with a default size; it goes on as nullopt and becomes the 404.
        return _answer(pictures.contains(path) ? std::optional(pictures[path]) : std::nullopt, width);
    }
    std::map<std::string, Vec2> pictures;

private:
    // The parameters are taken by value and live in the coroutine's own frame, so nothing of the
    // request has to outlast the wait. The 0.1 s keep a load open long enough for a second one to
    // overtake it.
    static Task<net::Response> _answer(std::optional<Vec2> size, int maxWidth) {
        co_await Seconds(0.1);
        if (!size) co_return net::Response{404, "Not found"};
        // Only shrinks, and keeps the proportions in whole pixels: 4000 x 100 asked for at 2048
        // gives 100 * 2048 / 4000 = 51 rows. A very flat picture keeps at least one row.
        int width = std::min(maxWidth, int(size->x)), height = std::max(1, int(size->y) * width / int(size->x));
        co_return net::Response{200, std::string(AsText(graphics::Image::Filled(width, height, kWhite).EncodePng()))};
    }
};

/// What the players told, as "ready" and "error: text".
class Players : public testing::Test {
protected:
    Players() { Provide<net::IHttp>(storage); }

    std::shared_ptr<model::MediaNode> Stored(std::string path, int width, int height) {
        storage->pictures[path] = Vec2(width, height);
        auto node = std::make_shared<model::ImageNode>(path);
        node->FullFilePath = path;
        return node;
    }

    atrium::test::Stage stage{
        {.environment = {{"ATRIUM_API_URL", "http://api.test"}, {"ATRIUM_STORAGE_URL", "http://files.test"}}}};
    std::shared_ptr<Storage> storage = std::make_shared<Storage>();
    template <class Player>
    Player& Listen(Player& player) {
        player.OnReady.Add([this] { events.push_back("ready"); });
        player.OnError.Add([this](const std::string& error) { events.push_back("error: " + error); });
        return player;
    }

    std::vector<std::string> events;
};

std::shared_ptr<model::MediaNode> Node(std::string path, FileLocation location, model::MediaType type) {
    auto node = std::make_shared<model::MediaNode>();
    node->FilePath = std::move(path);
    node->FileLocation = location;
    node->MediaType = type;
    return node;
}

TEST_F(Players, APicturesAddressFollowsWhereItLies) {
    struct Case {
        std::string path;
        FileLocation location;
        std::string address;
    };
    // A local path gains the file scheme, a storage path is joined with exactly one slash whether
    // or not it starts with one, and a full address stays as it is even when marked Remote. An
    // empty path stays empty instead of becoming the bare storage address.
    for (const Case& each : std::vector<Case>{
             {"/home/me/a.png", FileLocation::Local, "file:///home/me/a.png"},
             {"w/a.png", FileLocation::Remote, "http://files.test/w/a.png"},
             {"/w/a.png", FileLocation::Resource, "http://files.test/w/a.png"},
             {"https://site/a.png", FileLocation::Remote, "https://site/a.png"},
             {"https://site/b.png", FileLocation::Web, "https://site/b.png"},
             {"", FileLocation::Remote, ""},
         }) {
        EXPECT_EQ(ImagePlayerAdapter::AddressOf(*Node(each.path, each.location, model::MediaType::Image)),
                  each.address);
    }
}

TEST_F(Players, ANewPictureCancelsTheLoadBeforeAndOnlyItAnswers) {
    scene::Node& screen = scene::Node::Create("Screen");
    auto& renderer = screen.Add<graphics::MeshRenderer>();
    auto& player = Listen(screen.Add<ImagePlayerAdapter>([&](auto& image) { image.renderTarget = renderer; }));
    auto first = Stored("/w/first.png", 64, 32), second = Stored("/w/second.png", 4000, 100);
    player.Initialize(first);
    // Comes while the first answer is still 0.1 s away, so a single ready event in the whole
    // second shows that the first load never reported.
    player.Initialize(second);
    stage.Run(1s);
    EXPECT_THAT(events, ElementsAre("ready"));
    ASSERT_TRUE(player.IsReady());
    // The stored picture is 4000 wide; the player holds what it shows to 2048.
    EXPECT_EQ(player.Picture()->Width(), 2048);
    EXPECT_EQ(renderer.GetPropertyBlock().GetTexture(graphics::kMainTexture), player.Picture());

    // A picture that cannot be had, and addresses that are no web pages, fail; local files among them.
    events.clear();
    player.Initialize(Node("/w/gone.png", FileLocation::Remote, model::MediaType::Image));
    // The error for the missing picture comes with the storage's answer, so it needs this run
    // before the next Initialize cancels the load. The three refusals that follow need none: they
    // are reported inside Initialize itself.
    stage.Run(1s);
    player.Initialize(Node("/etc/passwd", FileLocation::Local, model::MediaType::Image));
    player.Initialize(Node("javascript:alert(1)", FileLocation::Web, model::MediaType::Image));
    player.Initialize(nullptr);
    EXPECT_THAT(events, ElementsAre("error: Failed to create texture", "error: Media URL is not allowed",
                                    "error: Media URL is not allowed", "error: Media is null"));
    EXPECT_FALSE(player.IsReady());
    EXPECT_TRUE(stage.log.Has("Failed to create texture") || stage.log.Has("WebDisplay component not assigned"));
}

/// A web view that notes what it was told.
class WebView : public scene::Component, public IWebDisplay {
public:
    std::vector<std::string> calls;
    std::string url;

    void Init(std::shared_ptr<model::MediaNode> media) override { calls.push_back("init " + media->FilePath); }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    void SetUrl(const std::string& value) override { url = value; }
    std::string GetUrl() const override { return url; }
    void SetUrlRemote(const std::string& value) override { url = value; }
    void SetSynced(bool) override {}
    void ToggleSynced() override {}
    void GoBack() override {}
    void Cancel() override {}
    // Noted like the other calls, so the exact list in the test also proves that rendering was not
    // switched.
    void SetRenderingEnabled(bool enabled) override { calls.push_back(enabled ? "render" : "no render"); }
};

TEST_F(Players, APageIsReadyAMomentAfterItWasHandedOverAndPlayingOnlyShowsIt) {
    scene::Node& screen = scene::Node::Create("Screen");
    scene::Node& container = screen.AddChild("WebView");
    auto& view = container.Add<WebView>();
    auto& player = Listen(screen.Add<WebPlayerAdapter>([&](auto& web) {
        web.webDisplay = view;
        web.webViewContainer = container;
    }));
    std::vector<std::string> played;
    for (auto [event, name] :
         {std::pair{&player.OnStarted, "started"}, {&player.OnPaused, "paused"}, {&player.OnStopped, "stopped"}}) {
        event->Add([&played, name] { played.push_back(name); });
    }

    player.Initialize(Node("https://site/start.html", FileLocation::Web, model::MediaType::Web));
    // Too early, as the page is not ready: this call raises no event, and the list below holds a
    // single "started" for two Play calls.
    player.Play();
    stage.Run(0.05s);
    EXPECT_FALSE(player.IsReady());
    // Ready falls between 0.05 s and 0.15 s after Initialize.
    stage.Run(0.1s);
    EXPECT_THAT(events, ElementsAre("ready"));
    player.Play();
    player.Pause();
    EXPECT_TRUE(container.IsActiveSelf());
    player.Stop();
    EXPECT_FALSE(container.IsActiveSelf());
    EXPECT_THAT(played, ElementsAre("started", "paused", "stopped"));
    EXPECT_EQ(player.CurrentTime() + player.Duration(), 0);
    EXPECT_THAT(view.calls, ElementsAre("init https://site/start.html", "show", "hide", "hide"));

    events.clear();
    // Marking a node as Web does not admit its address: the scheme is checked too, and an empty
    // address has its own message.
    player.Initialize(Node("file:///etc/passwd", FileLocation::Web, model::MediaType::Web));
    player.Initialize(Node("", FileLocation::Web, model::MediaType::Web));
    player.webDisplay = nullptr;
    player.Initialize(Node("https://site/other.html", FileLocation::Web, model::MediaType::Web));
    // Longer than a page takes to become ready, so a ready event from one of the failed loads
    // would show up in the list.
    stage.Run(0.2s);
    EXPECT_THAT(events, ElementsAre("error: Media URL is not allowed", "error: Media URL is empty",
                                    "error: WebDisplay component not assigned"));
    EXPECT_EQ(player.GetUrl(), "https://site/other.html");
    EXPECT_TRUE(stage.log.Has("Failed to create texture") || stage.log.Has("WebDisplay component not assigned"));
}

}  // namespace
}  // namespace atrium::display

/*
 * Tests how a panel's page is streamed to the other users of a room. Most tests join several
 * clients to one simulation, give each the same panel and let one of them start streaming; room
 * property, button, state and host number are then compared across the clients. Frames travel as
 * uploads to the back end and downloads by the clients, so the tests count requests and received
 * textures. Calls that touch a client's objects go through Ask or follow Use, and simulated time
 * has to run before their effects are checked.
 */
#include "foundation/model/wire/Vocabulary.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/tests/WrappedPages.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

// The view's scene id in each client that AddPanel serves, which ties the copies of the panel
// together. The room key Web-951 is written out in Flag and in the first test, so a new number has
// to be changed there too.
constexpr int kPanelView = 951;

/// A panel without keyboard, and a stream button of its own.
struct Panel {
    Ref<WebviewStreamManager> manager;
    Ref<Node> button;
    std::vector<std::shared_ptr<graphics::Texture>> frames;
    int failed = 0;

    Color ButtonColor() const { return Cap()->GetPropertyBlock().GetColor(graphics::kMainColor); }
    bool IsPressable() const { return button->GetInChildren<physics::Collider>(scene::Search::All)->IsEnabled(); }
    Ref<graphics::Renderer> Cap() const { return button->Get<PanelButton>()->cap; }
    StreamState State() const { return manager->streamState(); }
};

/// Browsers wait for the room's voice, which this bare room has not.
void StartVoice() {
    voice::DissonanceHandler::isRunning() = true;
}

// Use() comes first, because nothing below names a client: the nodes are created for the one in
// use.
Panel AddPanel(Client& user) {
    user.Use();
    StartVoice();
    Node& root = Node::Create("Panel");
    root.Add<relay::View>([](relay::View& view) { view.sceneId = kPanelView; });
    root.Add<WebView>([](WebView& panel) {
        panel.ActivateKeyboard = false;
        // At 1600 pixels a metre this gives a page of 1280 × 800.
        panel.WebViewSize = {0.8f, 0.5f};
    });
    Panel panel{root.Add<WebviewStreamManager>()};
    panel.button =
        scene::Build("StreamButton", [](Node& button) { BuildPanelButton(button, "cast"); }, {.parent = root});
    panel.manager->button = panel.button;
    return panel;
}

// Keeps a reference to the panel, so call it on the variable that the test holds, not on a
// temporary. A null texture is the sign of a failed frame.
void Listen(Client& user, Panel& panel) {
    user.Use();
    panel.manager->OnStreamReceived.Add([&panel](const std::shared_ptr<graphics::Texture>& frame) {
        if (frame) {
            panel.frames.push_back(frame);
        } else {
            ++panel.failed;
        }
    });
}

int ActorOf(Client& user) {
    return user.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
}

Value Flag(Client& user) {
    return user.Ask([] { return relay::Client::Current().CurrentRoom()->Property("Web-951"); });
}

TEST(WebviewStream, OneUserStreamsAndTheOthersButtonsFadeUntilTheHostStops) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Panel mine = AddPanel(host), theirs = AddPanel(user);
    sim.Run(3s);
    EXPECT_EQ(host.Ask([&] { return mine.manager->StreamKey(); }), "Web-951");

    host.Ask([&] { mine.manager->StartStreaming(); });
    sim.Run(0.5s);
    EXPECT_EQ(mine.State(), StreamState::Sending);
    EXPECT_EQ(mine.ButtonColor(), (Color{1, 0.84f, 0.63f, 1}));
    EXPECT_EQ(theirs.State(), StreamState::Receiving);
    EXPECT_EQ(theirs.ButtonColor(), (Color{1, 1, 1, 0.3f}));
    EXPECT_FALSE(theirs.IsPressable()) << "only the host ends a stream";
    EXPECT_EQ(theirs.manager->HostId(), ActorOf(host));

    // A newcomer learns the stream and its sender from the room.
    Client& late = JoinStudio(sim, "guest");
    Panel third = AddPanel(late);
    sim.Run(1s);
    EXPECT_EQ(third.State(), StreamState::Receiving);
    EXPECT_EQ(third.manager->HostId(), ActorOf(host));
    EXPECT_FALSE(third.IsPressable());

    host.Ask([&] { mine.manager->StopStreaming(); });
    sim.Run(0.5s);
    for (Panel* panel : {&mine, &theirs, &third}) {
        EXPECT_EQ(panel->State(), StreamState::Normal);
        EXPECT_EQ(panel->ButtonColor(), kWhite);
        EXPECT_TRUE(panel->IsPressable());
        EXPECT_EQ(panel->manager->HostId(), -1);
    }
    // After a stream the property stays in the room as false; it is not removed.
    EXPECT_EQ(Flag(user), Value(false));
}

TEST(WebviewStream, ViewersGetAFrameASecondAndTheHostToo) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Panel mine = AddPanel(host), theirs = AddPanel(user);
    sim.Run(3s);
    Listen(host, mine);
    Listen(user, theirs);
    const size_t before = host.Requests("/browser/stream").size();

    host.Ask([&] { mine.manager->StartStreaming(); });
    sim.Run(4.1s);
    const size_t uploads = host.Requests("/browser/stream").size() - before;
    // At one frame a second, 4.1 s have room for frames at 0, 1, 2, 3 and 4 s: five at most, and
    // four if the first comes late. Receivers may have one fewer, as the last can still be on its
    // way.
    EXPECT_GE(uploads, 4u);
    EXPECT_LE(uploads, 5u);
    EXPECT_GE(theirs.frames.size(), 3u);
    EXPECT_LE(theirs.frames.size(), uploads);
    EXPECT_GE(mine.frames.size(), 3u) << "the host's own client downloads its frames too";
    EXPECT_EQ(theirs.failed, 0);
    // The page's frame, as it was drawn.
    const auto page = host.Ask([&] { return mine.manager->GetNode().GetInChildren<browser::WebSurface>()->Page(); });
    EXPECT_EQ(theirs.frames.back()->Width(), host.Ask([&] { return page->Width(); }));

    // The user who is not streaming announces nothing for the host.
    const int hostActor = ActorOf(host);
    // The user's client sends the download call with the host's actor number as argument. The host
    // notices that the sender is another player, and the empty error list shows that this is not
    // logged as an error.
    user.Ask([&] {
        relay::View::Find(kPanelView)->Call(relay::Target::All, WebviewStreamManager::kDownloadCall, hostActor);
    });
    sim.Run(0.3s);
    EXPECT_TRUE(host.log.Has("was announced by another player"));
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(WebviewStream, TheMasterEndsTheStreamOfAUserWhoLeaves) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Panel mine = AddPanel(host), theirs = AddPanel(user);
    sim.Run(3s);
    user.Ask([&] { theirs.manager->StartStreaming(); });
    sim.Run(1s);
    EXPECT_EQ(mine.State(), StreamState::Receiving);

    // The user goes without calling StopStreaming, so a client that stays has to clear the flag,
    // here the host.
    user.Ask([] { relay::Client::Current().LeaveRoom(false); });
    sim.Run(1s);
    EXPECT_EQ(Flag(host), Value(false));
    EXPECT_EQ(mine.State(), StreamState::Normal);
    EXPECT_TRUE(mine.IsPressable());
}

/// Pages that tell a size of their own, whatever their pictures hold.
class MisreportedPage final : public WrappedPage {
public:
    MisreportedPage(std::unique_ptr<browser::IWebPage> page, const std::pair<int, int>& size)
        : WrappedPage(std::move(page)), _size(size) {}
    int Width() const override { return _size.first; }
    int Height() const override { return _size.second; }

private:
    // A reference, so that a test can change what an existing page tells.
    const std::pair<int, int>& _size;
};

TEST(WebviewStream, AFrameWhosePixelsDoNotFitItsSizeIsDropped) {
    Simulation sim;
    std::pair<int, int> size;
    // The wrapping browser is handed over with the joining, so that it is in place before AddPanel
    // makes a page.
    Client& host = JoinStudio(sim, "host", [&] {
        Provide<browser::IBrowser>(std::make_shared<WrappingBrowser>([&](std::unique_ptr<browser::IWebPage> page) {
            return std::make_unique<MisreportedPage>(std::move(page), size);
        }));
    });
    Panel mine = AddPanel(host);
    sim.Run(3s);
    // The page is drawn at 1280 × 800 pixels, 1600 a metre.
    for (auto told : {std::pair(0, 800), std::pair(1280, 0), std::pair(1281, 800), std::pair(640, 800)}) {
        // The existing page tells this size from now on. Two sizes have a zero side, one has a
        // column too many (1281 × 800 is 1,024,800 pixels, but 1,024,000 are drawn) and one has
        // half the width (512,000). So a frame with too many pixels is dropped as well as one with
        // too few.
        size = told;
        const size_t before = host.Requests("/browser/stream").size();
        host.Ask([&] { mine.manager->StartStreaming(); });
        sim.Run(1.5s);
        // Stopped each time, so that the next StartStreaming begins a new stream with the next
        // size.
        host.Ask([&] { mine.manager->StopStreaming(); });
        EXPECT_EQ(host.Requests("/browser/stream").size(), before) << told.first << " × " << told.second;
    }
    EXPECT_TRUE(host.log.Has("[WebviewStreamManager] _encodeAsync: invalid dimensions w=0 h=800"));
    EXPECT_TRUE(host.log.Has("do not fit a frame of 1281x800"));

    size = {1280, 800};
    host.Ask([&] { mine.manager->StartStreaming(); });
    sim.Run(1.5s);
    // The loop added no uploads, so a single request shows that the matching size gets through.
    EXPECT_GE(host.Requests("/browser/stream").size(), 1u);
}

TEST(WebviewStream, OutsideARoomTheButtonShowsTheStreamButNoFrameIsTaken) {
    test::Stage stage;
    Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
    Node& root = Node::Create("Panel");
    root.Add<WebView>().ActivateKeyboard = false;
    auto& manager = root.Add<WebviewStreamManager>();
    manager.button =
        scene::Build("StreamButton", [](Node& button) { BuildPanelButton(button, "cast"); }, {.parent = root});
    stage.Run(3s);
    manager.StartStreaming();
    // Long enough for a frame at one a second, so the missing log line means that none was begun.
    stage.Run(2s);
    EXPECT_EQ(manager.streamState(), StreamState::Sending);
    EXPECT_FALSE(stage.log.Has("[StreamWriter]"));
}

}  // namespace
}  // namespace atrium::media

/*
 * Puts one to three simulated clients into the "Studio" room and checks that what one user does at
 * the browser panel shows up as it should for that user and for the others. Scene state is looked
 * up through the Ask of the client concerned, so one helper called for two users gives two
 * separate panels. The tests that work a panel wait in AwaitPanel first, then press buttons by
 * their node paths, or page content at points that OnFace works out. Simulated time has to run
 * between a press and its check, and several checks depend on how much has run.
 */
#include <gtest/gtest.h>

#include "people/avatar/Avatar.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/browser/Keyboard.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "tests/harness/Simulation.h"
#include "tools/media/avatar/ToggleAvatar.h"
#include "tools/media/mirrors/Copy.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/panel/CloneView.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamHandler.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/slides/SlideshowManager.h"
#include "tools/media/webview/WebViewDecoder.h"
#include "world/room/Connection.h"

namespace atrium::test {
namespace {

using media::StreamState;
using media::WebView;
using scene::Node;

// The longer paths in the tests spell this prefix out again, so moving or renaming the node means
// changing those literals too.
constexpr const char* kPanel = "WebCorner/BrowserPanel";

Ref<WebView> PanelOf(const Client& user) {
    return user.Ask([] { return scene::FindNode(kPanel)->Get<WebView>(); });
}

/// Until the panel has its page, its keys and its bar, and its start page unless it follows a slideshow.
void AwaitPanel(Simulation& sim, const Client& user, bool atStart = true) {
    // The panel is looked up once, but its surfaces and page are asked for anew on each try, since
    // they may not exist yet when the wait begins.
    const Ref<WebView> panel = PanelOf(user);
    // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper, not the
    // test that called it.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return user.Ask([&] {
                // The order of the tests below matters: each pointer is checked before it is used,
                // and a bar that has no page yet counts as not ready instead of being read.
                const browser::IWebPage* bar = panel->ControlsSurface() ? panel->ControlsSurface()->Page() : nullptr;
                return panel->MainWebView() && panel->KeyboardPrefab() && panel->KeyboardPrefab()->IsInitialized() &&
                       bar && bar->Address() == "about:blank" &&
                       (!atStart || panel->MainWebView()->Address() == panel->DefaultUrl());
            });
        },
        10s));
    sim.Run(0.5s);
}

/// A point of a detector's face, from its top left (0, 0) to its bottom right (1, 1).
Vec3 OnFace(const Client& user, const Ref<browser::PointerDetector>& detector, Vec2 point) {
    // The image may sit on the detector's own node or below it; the detector's node is tried
    // first.
    return user.Ask([&] {
        Ref<canvas::Image> image = detector->Get<canvas::Image>();
        if (!image) image = detector->GetNode().GetInChildren<canvas::Image>(scene::Search::All);
        const Rect area = image->GetRect().LocalRect();
        // The rectangle's y grows upwards while the point's y grows downwards, hence 1 - y. With a
        // rectangle from (-1, -0.5), 2 wide and 1 high, the point (0.2, 0.37) becomes x = -1 + 0.4
        // = -0.6 and y = -0.5 + 0.63 = 0.13, which is then turned into a world position.
        return image->GetNode().PointToWorld({area.x + point.x * area.width, area.y + area.height * (1 - point.y), 0});
    });
}

// Aims at the surface's own detector, so callers can name the page or the bar directly.
Vec3 OnFace(const Client& user, const Ref<browser::WebSurface>& surface, Vec2 point) {
    return OnFace(user, user.Ask([&] { return surface->OwnPointerDetector(); }), point);
}

std::string AddressOf(const Client& user, const Ref<WebView>& panel) {
    return user.Ask([&] { return panel->MainWebView()->Address(); });
}

std::string AskBar(Simulation& sim, const Client& user, const Ref<WebView>& panel, std::string script) {
    const Value answer =
        sim.Await(user.Ask([&] { return panel->ControlsSurface()->Page()->RunScript(std::move(script)); }));
    // Text comes back bare and other kinds as JSON, so a script that yields the boolean true
    // compares equal to "true", and an address needs no quotes around it.
    return answer.Is(Value::Kind::Text) ? answer.AsText() : WriteJson(answer);
}

int ActorOf(const Client& user) {
    return user.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
}

/// The view that shows `owner` to `viewer`.
int AvatarViewOf(const Client& owner, const Client& viewer) {
    // The number has to come from the owner's client, before the viewer is asked: inside the
    // viewer's Ask the current relay client would be the viewer's own.
    const int actor = ActorOf(owner);
    return viewer.Ask([&] {
        const Ref<Node> avatar = scene::FindFirst<avatar::NetworkManager>()->AvatarOf(actor);
        // 0 stands for "this viewer has no avatar for that user", so a caller should rule it out
        // before comparing two results.
        return avatar ? avatar->Get<relay::View>()->Id() : 0;
    });
}

TEST(WebCorner, APanelShowsItsStartPageFollowsALinkAndGoesBackByItsBar) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    AwaitPanel(sim, a);
    const Ref<WebView> panel = PanelOf(a);
    const std::string start = AddressOf(a, panel);
    EXPECT_TRUE(start.ends_with("/startscreen.html"));
    EXPECT_EQ(AskBar(sim, a, panel, "document.getElementById('url').value"), start);
    EXPECT_EQ(AskBar(sim, a, panel, "document.getElementById('back').disabled"), "true");

    // The first card of the start page: its page comes, and the bar's back button a second later.
    // Out of view, the panel takes no pointer: the user looks at it first.
    a.StandBefore(panel->MainSurface()->GetNode(), 1.4f);
    a.Wait(0.3f);
    // The finger moves along the panel's forward direction, which leads into its face.
    const Vec3 into = a.Ask([&] { return panel->GetNode().Forward(); });
    a.Poke(OnFace(a, panel->MainSurface(), {0.2f, 0.37f}), into);
    sim.Run(0.5s);
    EXPECT_TRUE(AddressOf(a, panel).ends_with("/pages/notes.html"));
    EXPECT_EQ(AskBar(sim, a, panel, "document.getElementById('url').value"), AddressOf(a, panel));
    // Half a second after the poke the page has changed but the button must still be off; the
    // further 0.8 s below takes the total past the one second after which it comes on.
    EXPECT_EQ(AskBar(sim, a, panel, "document.getElementById('back').disabled"), "true");
    sim.Run(0.8s);
    EXPECT_EQ(AskBar(sim, a, panel, "document.getElementById('back').disabled"), "false");

    a.PointAndClick(OnFace(a, panel->ControlsSurface(), {0.96f, 0.5f}));
    sim.Run(0.5s);
    EXPECT_EQ(AddressOf(a, panel), start) << "by a ray";
    // The address is read a second time to show that the single click did not lead to a later move
    // away from the start page.
    sim.Run(0.5s);
    EXPECT_EQ(AddressOf(a, panel), start);
    EXPECT_EQ(a.log.Errors(), std::vector<std::string>());
}

TEST(WebCorner, TheStreamButtonOfOneUserFadesForTheOthersUntilTheMasterEndsTheStream) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    AwaitPanel(sim, a);
    AwaitPanel(sim, b);
    const Ref<WebView> theirs = PanelOf(b);
    const auto managerOf = [](const Client& user) {
        return user.Ask([] { return scene::FindNode(kPanel)->Get<media::WebviewStreamManager>(); });
    };
    const auto capOf = [](const Client& user, const Ref<WebView>& panel) {
        return user.Ask([&] { return panel->StreamButton()->Get<media::PanelButton>()->cap->GetColor(); });
    };

    a.StandBefore(a.At("WebCorner/BrowserPanel/MainWebView/Keyboard/StreamButton"), 0.4f);
    a.Poke("WebCorner/BrowserPanel/MainWebView/Keyboard/StreamButton");
    sim.Run(1s);
    EXPECT_EQ(managerOf(a)->streamState(), StreamState::Sending);
    // An exact count, so a sound played twice for one press fails as well.
    EXPECT_EQ(std::ranges::count(a.sounds, "screenBroadcastStarted"), 1);
    EXPECT_EQ(capOf(a, PanelOf(a)), (Color{1, 0.84f, 0.63f, 1}));
    EXPECT_EQ(managerOf(b)->streamState(), StreamState::Receiving);
    // Just the alpha is compared here: fading is what marks the button as taken by someone else.
    EXPECT_EQ(capOf(b, theirs).a, 0.3f);

    // B's mirror gets a frame a second.
    int frames = 0;
    b.Ask([&] {
        // Adding bool(frame) counts the frames that carry a texture and passes over null ones.
        managerOf(b)->OnStreamReceived.Add(
            [&frames](const std::shared_ptr<graphics::Texture>& frame) { frames += bool(frame); });
    });
    sim.Run(3s);
    // About three frames fit into 3 s at one a second; the bounds of 2 and 4 leave room for where
    // in the second the count starts and ends.
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
    EXPECT_TRUE(b.Ask([] {
        return scene::FindNode("WebCorner/BrowserPanel/MirrorWing/Mirror/WebStream")
            ->Get<media::WebStream>()
            ->ShownTexture();
    }));

    // B's faded button does nothing.
    b.StandBefore(b.At("WebCorner/BrowserPanel/MainWebView/Keyboard/StreamButton"), 0.4f);
    b.Poke("WebCorner/BrowserPanel/MainWebView/Keyboard/StreamButton");
    sim.Run(1s);
    EXPECT_EQ(managerOf(b)->streamState(), StreamState::Receiving);
    EXPECT_FALSE(managerOf(b)->isHost);

    // A leaves; B, the master now, ends the stream.
    a.Ask([] { room::Connection::LeaveRoom(); });
    // B presses nothing here: its state has to change as a result of A's departure, which takes
    // some time to arrive, so this waits instead of running a fixed span.
    EXPECT_TRUE(sim.RunUntil([&] { return managerOf(b)->streamState() == StreamState::Normal; }, 10s));
    EXPECT_EQ(capOf(b, theirs), kWhite);
    EXPECT_EQ(b.log.Errors(), std::vector<std::string>());
}

TEST(WebCorner, TheLiveViewWorksThePageAndShowsThePresentersFramesWhenAsked) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    AwaitPanel(sim, a);
    AwaitPanel(sim, b);
    const Ref<WebView> panel = PanelOf(a);
    const auto handlerOf = [](const Client& user) {
        return user.Ask([] { return scene::FindFirst<media::WebviewStreamHandler>(); });
    };
    const Ref<media::WebviewStreamHandler> mine = handlerOf(a), theirs = handlerOf(b);
    // Asks for the picture at each comparison, so the check after the page change is made against
    // the picture of that moment and not one kept from before.
    const auto page = [&] { return a.Ask([&] { return panel->MainWebView()->Picture(); }); };
    EXPECT_EQ(a.Ask([&] { return mine->liveView->target->CurrentTexture(); }), page());

    // A finger on the live view works the panel's page: its second card.
    const Vec3 card = OnFace(
        a, a.Ask([&] { return mine->liveView->GetNode().GetInChildren<browser::PointerDetector>(); }), {0.5f, 0.37f});
    // The card is a bare point with no node to stand before, so the place is worked out: half a
    // metre back from it, against the direction of the poke.
    a.StandAt(card - a.Ask([&] { return panel->GetNode().Forward(); }) * 0.5f);
    a.LookAt(card);
    a.Wait(0.3f);
    a.Poke(card, a.Ask([&] { return panel->GetNode().Forward(); }));
    sim.Run(1s);
    EXPECT_TRUE(AddressOf(a, panel).ends_with("/pages/gallery.html"));
    EXPECT_EQ(a.Ask([&] { return mine->liveView->target->CurrentTexture(); }), page());

    // Shown to all: B's live view gives way to A's frames, until A asks for the own views again.
    const std::string controls = "WebCorner/BrowserPanel/LiveView/Controls/";
    a.StandBefore(a.At(controls + "StartRemoteViewers"), 0.4f);
    a.Poke(controls + "StartRemoteViewers");
    // A received texture is awaited first, because the checks below describe B's view once A's
    // frames have come in.
    EXPECT_TRUE(sim.RunUntil(
        [&] { return b.Ask([&] { return theirs->Get<media::WebViewDecoder>()->ReceivedTexture() != nullptr; }); },
        10s));
    EXPECT_TRUE(b.Ask(
        [&] { return theirs->IsClient() && theirs->targetRenderer->IsEnabled() && !theirs->liveView->IsEnabled(); }));
    EXPECT_FALSE(a.Ask([&] { return mine->IsClient(); })) << "the presenter keeps its own";

    // A has not moved since the last press, so the neighbouring button is poked from the same
    // place.
    a.Poke(controls + "StopRemoteViewers");
    sim.Run(1s);
    EXPECT_TRUE(b.Ask(
        [&] { return !theirs->IsClient() && !theirs->targetRenderer->IsEnabled() && theirs->liveView->IsEnabled(); }));
    for (Client* user : {&a, &b}) EXPECT_EQ(user->log.Errors(), std::vector<std::string>());
}

TEST(WebCorner, ASlideshowIsFollowedByTheRoomAndNewcomersUntilHome) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    AwaitPanel(sim, a);
    AwaitPanel(sim, b);
    const Ref<WebView> mine = PanelOf(a), theirs = PanelOf(b);
    const std::string start = AddressOf(a, mine);
    const std::string keys = "WebCorner/BrowserPanel/MainWebView/Keyboard/";
    ASSERT_TRUE(a.Ask([&] { return bool(mine->SlideshowButton()); }));
    const auto tint = [](const Client& user, const Ref<WebView>& panel) {
        return user.Ask([&] { return panel->SlideshowButton()->Get<media::PanelButton>()->cap->GetColor(); });
    };

    a.StandBefore(a.At(keys + "SlideshowButton"), 0.4f);
    a.Poke(keys + "SlideshowButton");
    sim.Run(1s);
    const std::string overview = AddressOf(a, mine);
    EXPECT_TRUE(Contains(overview, "slideshow")) << overview;
    EXPECT_EQ(tint(a, mine), media::SlideshowManager::kColorActive);
    // With the 1 s already run this makes 5 s since the press, still short of the 6 s; the 2.5 s
    // that follow bring it to 7.5 s.
    sim.Run(4s);
    EXPECT_EQ(AddressOf(b, theirs), start) << "not before 6 s";
    sim.Run(2.5s);
    EXPECT_EQ(AddressOf(b, theirs), overview);
    EXPECT_EQ(tint(b, theirs), media::SlideshowManager::kColorActive);

    // A newcomer follows 4 s after its panel is ready.
    Client& c = sim.Enter("guest", "Studio");
    // False, because the newcomer is expected to go to the slideshow, and waiting for the start
    // page could miss it.
    AwaitPanel(sim, c, false);
    const Ref<WebView> third = PanelOf(c);
    // AwaitPanel has already used half a second of the 4 s, so the limit of 6 s leaves a margin.
    EXPECT_TRUE(sim.RunUntil([&] { return AddressOf(c, third) == overview; }, 6s));

    a.StandBefore(a.At(keys + "HomeButton"), 0.4f);
    a.Poke(keys + "HomeButton");
    sim.Run(2s);
    // Covers the one who pressed, the one who followed and the one who came late: each must have
    // both its start page and its plain button back.
    for (auto [user, panel] : {std::pair{&a, mine}, {&b, theirs}, {&c, third}}) {
        EXPECT_EQ(AddressOf(*user, panel), start);
        EXPECT_EQ(tint(*user, panel), kWhite);
    }
}

TEST(WebCorner, AStandInAvatarIsSeenForItsUserByOthersAndNewcomers) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    sim.Run(1s);
    // Taken before the switch, as the value that the last checks expect to see again.
    const int own = AvatarViewOf(a, b);
    ASSERT_NE(own, 0);

    a.StandBefore(a.At("WebCorner/BrowserPanel/LiveView/Controls/StandIn"), 0.4f);
    a.Poke("WebCorner/BrowserPanel/LiveView/Controls/StandIn");
    sim.Run(3s);
    const int standIn = a.Ask([] { return scene::FindFirst<media::ToggleAvatar>()->Get<relay::View>()->Id(); });
    EXPECT_NE(standIn, own);
    EXPECT_EQ(AvatarViewOf(a, b), standIn);
    // The user's own avatar is switched off but kept, and so it can return under its old view id.
    EXPECT_FALSE(
        a.Ask([] { return scene::FindFirst<media::ToggleAvatar>()->OriginalAvatar()->GetNode().IsActiveSelf(); }));

    Client& c = sim.Enter("guest", "Studio");
    sim.Run(1s);
    EXPECT_EQ(AvatarViewOf(a, c), standIn);

    // Pressed again, the user's own avatar comes back for all.
    a.Poke("WebCorner/BrowserPanel/LiveView/Controls/StandIn");
    sim.Run(1s);
    EXPECT_EQ(AvatarViewOf(a, b), own);
    EXPECT_EQ(AvatarViewOf(a, c), own);
    for (Client* user : {&a, &b, &c}) EXPECT_EQ(user->log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test

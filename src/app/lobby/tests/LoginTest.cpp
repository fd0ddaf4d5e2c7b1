/*
 * Plays visits to the lobby against a simulated back end: users enter codes, poke tiles, answer
 * documents and invitations, and the tests look at texts, requests, logs and scene nodes. Time
 * passes as the `Simulation` runs, so the waits between two checks are part of what is tested.
 * `intercept` answers chosen requests in place of the back end and lets the others through by
 * returning nothing. Starting a profile a second time shows what its earlier run has stored.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/lobby/LobbyManager.h"
#include "app/lobby/display/LobbyDisplay.h"
#include "app/lobby/listing/InvitationListUi.h"
#include "app/lobby/listing/TeamItem.h"
#include "app/lobby/listing/WorkspaceListUi.h"
#include "app/lobby/listing/WorkspaceTrial.h"
#include "app/lobby/login/LoginManager.h"
#include "app/lobby/permissions/PermissionDialog.h"
#include "app/lobby/pin_pad/PinInput.h"
#include "app/room_flow/portal/ToolPortal.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/config/BuildVersion.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"
#include "platform/base/Text.h"
#include "platform/canvas/RectTransform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "platform/xr/Tracking.h"
#include "tests/harness/Simulation.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/media/video/VideoPlayback.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/room/Connection.h"
#include "world/widgets/menu/MenuViewItem.h"
#include "world/widgets/status/StatusBox.h"

namespace atrium::lobby {
namespace {

using namespace test;
using display::legacy::ToolDisplayControl;
using session::LoginState;

// Presses the pad's keys themselves, where `Type` enters a code without naming a key. The pad
// takes the same figure twice in a row as one, so 4468 entered this way would come out a figure
// short.
void PokeKeys(Client& user, std::string_view figures) {
    for (char figure : figures) user.Poke(fmt::format("PinPad/Pad/Keys/{}", figure));
}

// Returns as soon as the text is there, and gives up after 8 s. Where the text is expected to stay
// away, the whole 8 s pass.
bool SoonShows(Simulation& sim, Client& user, std::string_view text) {
    return sim.RunUntil([&] { return user.Shows(text); }, 8s);
}

/// Whether the message box is open with that title. Its texts stay when it closes.
bool BoxSays(Client& user, std::string_view title) {
    const Ref<widgets::StatusBox> box = user.Find<widgets::StatusBox>();
    return box->panel->IsEnabled() && Contains(box->messageHeadLine->text, title);
}

// Takes one profile through a refusal, a login, a restart that needs no code, a logout and a start
// after it. The stored entries are counted on the way: four while the login is kept, none once the
// user has logged out.
TEST(Login, AWrongPinIsRefusedAndTheRightOneIsKeptUntilLogout) {
    Simulation sim;
    Client& first = sim.Arrive("host");
    // Whether the entry's lines are there, each in that colour.
    const auto linesAre = [&](Color colour) {
        // Emptiness is asked first because `all_of` is true of no lines at all. The alpha is set
        // to 1 so that only the colour itself is compared.
        const auto lines = first.At("PinPad/Pad/Lines").GetAllInChildren<graphics::LineRenderer>();
        return !lines.empty() &&
               std::ranges::all_of(lines, [&](const auto& line) { return line->startColor.WithAlpha(1) == colour; });
    };
    const auto padIsShown = [&] { return first.Find<PinInput>()->isVisible; };
    const auto storedLogin = [](Client& user) {
        // Counts just the keys that belong to the login, so other preferences can come and go
        // without changing the expected numbers.
        return std::ranges::count_if(user.Ask([] { return Preferences::Current().Keys(); }), [](const auto& key) {
            return key.starts_with("APIV2Token") || key.starts_with("LoggedInUser");
        });
    };

    // No figure of 9898 follows itself, so none is dropped as a repeat and the fourth completes
    // the code.
    PokeKeys(first, "9898");
    ASSERT_TRUE(SoonShows(sim, first, "Login Failed"));
    EXPECT_TRUE(linesAre(kRed));
    EXPECT_TRUE(std::ranges::count(first.sounds, "loginFailed"));
    // The red entry is still there 1.2 s after the message and gone after 2.2 s, while the pad
    // stays up for another try.
    sim.Run(1.2s);
    EXPECT_TRUE(linesAre(kRed));
    sim.Run(1s);
    EXPECT_FALSE(first.FindNode("PinPad/Pad/Lines/Line"));
    EXPECT_TRUE(padIsShown());
    EXPECT_TRUE(BoxSays(first, "Login Failed"));
    // The message outlives the entry it is about: it is open 9.7 s after it was first seen (1.2 +
    // 1 + 7.5) and closed at 10.2 s.
    sim.Run(7.5s);
    EXPECT_TRUE(BoxSays(first, "Login Failed"));
    sim.Run(0.5s);
    EXPECT_FALSE(BoxSays(first, "Login Failed"));

    PokeKeys(first, sim.PinOf("host"));
    ASSERT_TRUE(sim.RunUntil([&] { return linesAre(kGreen); }, 2s));
    // The pad leaves about 2 s after the lines turn green: it is still up at 1.5 s and gone at 2.5
    // s.
    sim.Run(1.5s);
    EXPECT_TRUE(padIsShown());
    sim.Run(1s);
    EXPECT_FALSE(padIsShown());
    EXPECT_TRUE(first.Shows("Welcome Hana"));
    const auto look = [&] {
        return first.Ask([] { return relay::Client::Current().Me().Property(model::player_key::kAvatarLook); });
    };
    // The look is not waited for by the login, so it may reach the relay's player after the
    // greeting and gets 5 s of its own.
    EXPECT_TRUE(sim.RunUntil([&] { return !look().IsNull(); }, 5s));
    EXPECT_EQ(storedLogin(first), 4);

    // The same profile again, without a code: the hidden pad and the listing show that the stored
    // login was taken up.
    Client& again = sim.Arrive("host");
    EXPECT_FALSE(again.Find<PinInput>()->isVisible);
    EXPECT_TRUE(again.Shows("Workshop"));
    EXPECT_FALSE(again.FindNode("Onboarding/Tutorial"));
    again.Poke("Heading/Logout");
    EXPECT_TRUE(again.Find<PinInput>()->isVisible);
    EXPECT_FALSE(again.Shows("Workshop"));
    EXPECT_TRUE(sim.RunUntil([&] { return bool(again.FindNode("Onboarding/Tutorial")); }, 1s));
    EXPECT_EQ(storedLogin(again), 0);
    // A later start without a login counts as the lobby's login page.
    std::string pages;
    // The bodies are collected in one string, so a page can still be looked for after others have
    // followed it.
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        pages += request.body + "\n";
        return net::Response{204};
    });
    Client& loggedOut = sim.Arrive("host", {.settings = {{"trackerUrl", "http://tracker.test"}}});
    EXPECT_TRUE(loggedOut.Find<PinInput>()->isVisible);
    EXPECT_TRUE(sim.RunUntil([&] { return Contains(pages, "url=%2FLobby-Login"); }, 2s)) << pages;
    EXPECT_FALSE(Contains(pages, "url=%2FLobby-FirstStart"));
}

// Compares two starts of one profile, the first without a login and the second with the one stored
// in between. Both are followed from the launch on, because the fade and the hold on joins lie in
// the lobby's first seconds.
TEST(Login, TheFirstStartIsToldFromTheNextAndTheLobbyFadesInAndHoldsOffJoins) {
    Simulation sim;
    std::string pages;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        pages += request.body + "\n";
        return net::Response{204};
    });
    const ClientOptions options{.settings = {{"trackerUrl", "http://tracker.test"}}};
    auto states = [](Client& user) {
        return user.Ask([] { return std::pair(LobbyManager::Current().AppState, LobbyManager::Current().LoginState); });
    };

    Client& first = sim.Launch("host", options);
    ASSERT_TRUE(sim.RunUntil([&] { return first.Ask([] { return LobbyManager::Current().LobbyLoaded; }); }));
    // Read once the lobby has loaded, so that the 1.25 s are the fade alone; the tolerance leaves
    // room for the frames between two looks.
    const double fadeStart = sim.clock->Seconds();
    ASSERT_TRUE(
        sim.RunUntil([&] { return first.Ask([] { return view::OculusSceneFader::Instance()->Visibility() == 1; }); }));
    EXPECT_NEAR(sim.clock->Seconds() - fadeStart, 1.25, 0.1);
    EXPECT_EQ(states(first), std::pair(AppSessionStateEnum::FirstAppStart, LoginStateEnum::NotLoggedIn));
    EXPECT_TRUE(
        first.Shows("Version:1.0 Build:" + first.Ask([] { return model::BuildVersion::Instance().BuildNumber; })));
    sim.Run(1s);
    EXPECT_TRUE(Contains(pages, "url=%2FAppStart") && Contains(pages, "url=%2FLobby-FirstStart")) << pages;
    EXPECT_FALSE(Contains(pages, "url=%2FLobby-Login"));
    // The onboarding board is there only for whoever has not logged in.
    EXPECT_TRUE(first.FindNode("Onboarding/Tutorial"));
    PokeKeys(first, sim.PinOf("host"));
    ASSERT_TRUE(SoonShows(sim, first, "Welcome Hana"));
    EXPECT_FALSE(first.FindNode("Onboarding/Tutorial"));
    first.Kill();

    // Logged in already, with the listing up while the lobby still holds off joins.
    pages.clear();
    Client& again = sim.Launch("host", options);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(again.Find<room_tools::WorkspaceTile>()); }));
    // An assertion, since the poke that follows proves nothing unless joins are still held off at
    // that moment.
    ASSERT_TRUE(again.Ask([] { return LoginState::Current().IsJoinProtected; }));
    again.PokeTile("Studio");
    sim.Run(0.5s);
    // Half a second after the poke neither flag is up, so it has started no join. The same poke
    // after the hold has ended leads into the room.
    EXPECT_FALSE(again.Ask([] {
        return session::LocationLoading::Current().IsDownloading || session::LocationLoading::Current().IsLoading;
    }));
    EXPECT_EQ(states(again), std::pair(AppSessionStateEnum::AppStart, LoginStateEnum::LoggedIn));
    // The `&` is part of the search: `url=%2FLobby` by itself would also be found in
    // `url=%2FLobby-Login` and `url=%2FLobby-FirstStart`.
    EXPECT_TRUE(Contains(pages, "url=%2FLobby&") && !Contains(pages, "url=%2FLobby-FirstStart")) << pages;
    ASSERT_TRUE(sim.RunUntil([&] { return !again.Ask([] { return LoginState::Current().IsJoinProtected; }); }, 3s));
    again.PokeTile("Studio");
    sim.AwaitRoom(again);
}

TEST(Login, TheLobbysScreenLoopsTheClockLocksItsButtonsForAMomentAndStopsAsAWorkspaceIsJoined) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    const Ref<ToolDisplayControl> screen = user.Find<ToolDisplayControl>();
    const Ref<media::VideoPlayback> video = user.Find<media::VideoPlayback>();
    ASSERT_TRUE(screen && video);
    // The loader and the setter must both hold the lobby's one screen. Each holds it as an
    // interface, so the screen's pointer is converted to that type before the comparison; with
    // several bases the conversion may change the address.
    EXPECT_EQ(user.Find<LobbyDisplayLoader>()->ConnectedDisplay().Get(),
              static_cast<display::IMediaDisplay*>(screen.Get()));
    EXPECT_EQ(user.Find<LobbyMediaSetter>()->Target().Get(), static_cast<model::IMediaDisplay*>(screen.Get()));
    const auto ask = [&](auto question) { return user.Ask(question); };

    // The clock plays from the storage, and starts again at its end.
    ASSERT_TRUE(sim.RunUntil([&] { return ask([&] { return video->IsPlaying(); }); }, 30s));
    EXPECT_EQ(screen->LoopMode(), model::LoopModeEnum::Single);
    EXPECT_TRUE(ask([&] { return video->IsLooping(); }));
    EXPECT_TRUE(ask([&] { return video->VideoNode->FilePath == "Workspaces/studio/videos/Clock.mp4"; }));
    // The video passes second 58 and 3 s later plays below second 5, so it has started over and
    // not stopped at its end. The limit of 70 s allows for a wait from near the beginning.
    ASSERT_TRUE(sim.RunUntil([&] { return ask([&] { return video->Time() > 58; }); }, 70s));
    sim.Run(3s);
    EXPECT_TRUE(ask([&] { return video->IsPlaying() && video->Time() < 5; }));
    // The lock from the video's own start has to be over first, or the press below would meet
    // locked buttons.
    ASSERT_TRUE(sim.RunUntil([&] { return !ask([&] { return screen->ControlsLocked; }); }, 10s));

    // A press of play and pause locks the buttons, until 1.75 s after the player's news.
    scene::Node& playPause = screen->buttonPlayPause->GetNode();
    user.StandBefore(playPause, 0.45f);
    user.Poke(playPause);
    ASSERT_TRUE(sim.RunUntil([&] { return ask([&] { return screen->ControlsLocked; }); }, 2s));
    EXPECT_FALSE(ask([&] { return video->IsPlaying(); }));
    EXPECT_TRUE(ask([&] { return screen->buttonStop->Disabled(); }));
    // The lock still holds 1.6 s after it was seen and must end within another 0.6 s, which
    // brackets the 1.75 s from both sides.
    sim.Run(1.6s);
    EXPECT_TRUE(ask([&] { return screen->ControlsLocked; }));
    ASSERT_TRUE(sim.RunUntil([&] { return !ask([&] { return screen->ControlsLocked; }); }, 0.6s));
    EXPECT_FALSE(ask([&] { return screen->buttonStop->Disabled(); }));
    user.Poke(playPause);
    ASSERT_TRUE(sim.RunUntil([&] { return ask([&] { return video->IsPlaying(); }); }, 3s));

    // Joining a workspace stops it.
    bool stopped = false;
    // Looked at in each frame, because the player goes away with the lobby and could not be asked
    // after the join. Testing `video` first keeps a destroyed player from counting as a stopped
    // one, and once set the flag stays set.
    sim.onFrame = [&] {
        if (!stopped) stopped = ask([&] { return video && !video->IsPlaying(); });
    };
    user.PokeTile("Studio");
    sim.AwaitRoom(user);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(user.log.Has("SetOrRequestStopViaNetwork()"));
}

TEST(Login, TwoUsersMeetInTheStudioAndOneReturnsToItsTile) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        // Added before anyone enters, so that the host already finds the room's name on arrival.
        site["locations"].EditMap()["studio"].EditMap()["info"].EditMap()["Rooms"] =
            Value::Array{Value::Map{{"id", "quiet"}, {"name", "Library"}}};
    });
    Client& host = sim.Enter("host", "Studio");
    EXPECT_TRUE(host.Shows("Library"));
    Client& guest = sim.Enter("guest", "Studio");
    // Read without `Ask`, so the answer comes from the client in use, which is the guest who has
    // just been brought in.
    EXPECT_EQ(session::SessionManager::Current().UserObject->role.name, "guest");
    EXPECT_TRUE(host.Shows("2 of\n</size>20"));

    guest.Ask(room::Connection::LeaveRoom);
    EXPECT_TRUE(sim.RunUntil([&] { return bool(guest.FindNode("FloorMarkers/ExitMarker")); }));
    // The host's sign counts down as well, so the room has noticed the guest leaving and not just
    // the guest's own app.
    EXPECT_TRUE(host.Shows("1 of"));
    // The disc lies on the floor where the user stands, 0.6 m before the tile just left.
    const Vec3 tile = guest.Ask([] { return room_tools::WorkspaceTile::Find("studio")->GetNode().Position(); });
    const Vec3 disc = guest.At("FloorMarkers/ExitMarker").Position();
    EXPECT_NEAR(Length(ProjectOnPlane(disc - tile, kUp)), 0.6f, 0.01f);
    EXPECT_LT(disc.y, 0.05f);
    EXPECT_NEAR(guest.At("FloorMarkers/ExitMarker").Get<graphics::MeshRenderer>()->WorldBounds().Extents().x, 0.07f,
                0.002f);
    EXPECT_FALSE(guest.FindNode("FloorMarkers/EntryMarker"));
    EXPECT_EQ(guest.Ask([] { return LobbyManager::Current().AppState; }), AppSessionStateEnum::ReturnFromSession);

    // Taking the headset off and on puts the user back before the tile, until they teleport.
    auto head = [&] { return guest.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Position(), kUp); }); };
    auto takeOffAndPutOn = [&] {
        // Each state lasts three steps, so that the app sees the headset off before it is on
        // again.
        for (bool worn : {false, true}) {
            guest.Headset().state.isWorn = worn;
            guest.Step(3);
        }
    };
    // Moving by `StandAt` is no teleport, so the place before the tile still applies. The
    // assertion makes sure that the user is more than 1 m away from it; otherwise being put back
    // could not be told from never having moved.
    guest.StandAt(disc + Vec3(1.2f, 0, 0));
    ASSERT_GT(Distance(head(), ProjectOnPlane(disc, kUp)), 1.f);
    takeOffAndPutOn();
    EXPECT_LT(Distance(head(), ProjectOnPlane(disc, kUp)), 0.05f);
    // After a real teleport the same gesture must leave the user where they landed.
    ASSERT_TRUE(guest.TeleportTo({0, 0, -1.5f}));
    const Vec3 landed = head();
    takeOffAndPutOn();
    EXPECT_LT(Distance(head(), landed), 0.05f);
}

// Reads the look that this client has put on its relay player. The property is null until a look
// is set, so callers wait or search in its text.
Value WornLook(Client& user) {
    return user.Ask([] { return relay::Client::Current().Me().Property(model::player_key::kAvatarLook); });
}

TEST(Login, WhoeverIsNotLoggedInWearsTheRandomPresetAndTheAvatarsKnowThePresets) {
    Simulation sim;
    Client& visitor = sim.Arrive("visitor");
    // The look is chosen and fetched after the arrival, so the requests are counted after 2 s.
    sim.Run(2s);
    const auto presets = visitor.Ask([] { return avatar::AvatarConfigLoader::presets(); });
    // With more than two presets on offer, fetching just one of them says something.
    ASSERT_TRUE(presets && presets->size() > 2);
    // The back end names its random preset, which alone is fetched whole, and worn.
    std::vector<std::string> fetched;
    for (const auto& preset : *presets) {
        // The uid in the address tells the fetch of one whole preset from the request for the
        // list.
        const size_t asked = visitor.Requests("/avatar/presets/" + preset.uid).size();
        EXPECT_LE(asked, 1u) << preset.name;
        if (asked == 1) fetched.push_back(preset.name);
    }
    // None would mean that the visitor wears something else, and two that a preset was loaded for
    // nothing.
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_TRUE(Contains(WornLook(visitor).AsText(), fmt::format(R"("name":"{}")", fetched.front())))
        << WornLook(visitor).AsText();
}

TEST(Login, AnOldLookMovesToTheAvatarBackEndOnlyWhenThatHasNone) {
    Simulation sim;
    const auto wornLook = WornLook;
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // Just the read of the current avatar fails. The method is compared too, so that a `PUT`
        // to the same address would go through and be seen below.
        if (request.method != "GET" || !request.url.ends_with("/avatar/current")) return {};
        return net::Response{503, R"({"statusCode": 503})"};
    };
    sim.EditEntry(
        "users", "colleague",
        {{"oldAvatar", ParseJson(R"({"avatar": {"currentLook": {"name": "Cleo's", "editorVersion": "0.90.0"}}})")}});
    Client& first = sim.LogIn("colleague");
    ASSERT_TRUE(sim.RunUntil([&] { return Contains(wornLook(first).AsText(), "Cleo's"); }, 5s));
    // A failed read is not an empty answer: the back end may hold an avatar that a write would
    // replace. So the old look is upgraded and worn, but not sent.
    EXPECT_TRUE(first.Requests("PUT http://atrium.test/avatar/current").empty());
    EXPECT_TRUE(first.log.Has("Upgrade avatar") && Contains(wornLook(first).AsText(), "0.98.5"));

    // With the back end answering again, the next login learns that no avatar is stored there, and
    // now the old look is sent up.
    sim.intercept = {};
    first.Poke("Heading/Logout");
    first.Type(sim.PinOf("colleague"));
    EXPECT_TRUE(sim.RunUntil([&] { return !first.Requests("PUT http://atrium.test/avatar/current").empty(); }, 5s));
    EXPECT_TRUE(Contains(wornLook(first).AsText(), "Cleo's"));
    // Another second, so that a late answer that causes an error still gets into the log before it
    // is read.
    sim.Run(1s);
    EXPECT_EQ(first.log.Errors(), std::vector<std::string>());
}

TEST(Login, CodesAndInvitations) {
    Simulation sim;
    Client& newcomer = sim.Arrive("newcomer");
    const auto padIsShown = [&] { return newcomer.Find<PinInput>()->isVisible; };
    // Switches the pad from PINs to invitation codes, which have nine figures.
    newcomer.Poke("PinPad/Pad/Mode");
    newcomer.Type("314159265");
    ASSERT_TRUE(sim.RunUntil([&] { return BoxSays(newcomer, "Invitation Error"); }, 8s));
    EXPECT_FALSE(padIsShown());
    // The pad is away while the message is up: still hidden after 9 s, back after 10.5 s. It has
    // kept its mode, as the next nine figures are taken without another switch.
    sim.Run(9s);
    EXPECT_FALSE(padIsShown());
    sim.Run(1.5s);
    EXPECT_TRUE(padIsShown());
    newcomer.Type("123456789");
    EXPECT_TRUE(SoonShows(sim, newcomer, "Welcome Noor"));
    // Typed as nine figures in a row, the code is sent as three groups joined by hyphens.
    EXPECT_TRUE(Contains(newcomer.Requests("/app/invitation/accept").back().body, R"("code":"123-456-789")"));
    newcomer.Kill();

    Client& invitee = sim.LogIn("invitee");
    EXPECT_TRUE(invitee.Shows("2 invitations"));
    const auto panelSize = [&] { return invitee.At("InvitationList/Canvas").Get<canvas::RectTransform>()->Size(); };
    invitee.Poke("Heading/Invites");
    // Two rows, filled column by column, on a panel as large as they need.
    EXPECT_EQ(invitee.At("246-813-579").LocalPosition(), Vec3(0, -0.4f, 0));
    // The second row lies 0.4 below the first, which takes the tiles' height from 0.3 to 0.7. The
    // panel is then 0.7 * 1365 + 330 = 1285.5 high, and 739.5 once a single row is left; its width
    // is that of one column throughout.
    EXPECT_NEAR(panelSize().x, 0.45f * 1365 + 225, 0.01f);
    EXPECT_NEAR(panelSize().y, 0.7f * 1365 + 330, 0.01f);
    EXPECT_TRUE(invitee.At("246-813-579/InviteDate").Get<graphics::TextRenderer>()->text.starts_with("Invited "));
    // The renderer is asked and not the node, as the node is there before its picture has come.
    const auto hasPicture = [&] { return invitee.At("246-813-579/Picture").Get<graphics::Renderer>()->IsEnabled(); };
    EXPECT_TRUE(sim.RunUntil(hasPicture, 5s));
    // Tile pictures come compressed, each at the width its tile needs.
    for (const char* asked : {"tile.jpg&compression=astc&width=2048", "tile.jpg&compression=astc&width=1024"})
        EXPECT_FALSE(invitee.Requests(asked).empty()) << asked;

    invitee.Poke("135-792-468/Accept");
    EXPECT_TRUE(SoonShows(sim, invitee, "1 invitation"));
    EXPECT_TRUE(room_tools::WorkspaceTile::Find("partner-room"));
    // The one left takes the first place, on a panel of one row.
    EXPECT_TRUE(sim.RunUntil([&] { return invitee.At("246-813-579").LocalPosition() == Vec3(0); }, 31s));
    EXPECT_FALSE(invitee.FindNode("135-792-468"));
    EXPECT_EQ(invitee.At("246-813-579").Parent()->Children().size(), 1u);
    EXPECT_NEAR(panelSize().y, 0.3f * 1365 + 330, 0.01f);
    // The button opens the panel, and closes it again.
    invitee.Poke("Heading/Invites");
    EXPECT_FALSE(invitee.FindNode("246-813-579"));
    invitee.Poke("Heading/Invites");

    invitee.Poke("246-813-579/Reject");
    // With the last invitation answered, the button itself goes. The rejected workspace gets no
    // tile, while the one accepted before keeps its own.
    EXPECT_TRUE(sim.RunUntil([&] { return !invitee.FindNode("Heading/Invites"); }, 31s));
    EXPECT_FALSE(room_tools::WorkspaceTile::Find("partner-lounge"));
    EXPECT_TRUE(room_tools::WorkspaceTile::Find("partner-room"));
}

// Two users reach one workspace in a fixed order: the guest pokes first and waits, the host comes
// and starts the session, and both have to accept the terms before they are in.
TEST(Login, AGuestWaitsForTheHostThenAcceptsTheTermsAndEnters) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        for (Value& workspace : site["workspaces"].EditArray()) {
            // Gives terms to this one workspace, before either user logs in.
            if (workspace["id"] == Value("lab-host"))
                workspace.EditMap()["terms"] = ParseJson(R"({"id": "host-rules", "version": "1", "type": "required",
                    "timestamp": 1767225600, "title": "Host rules", "contents": "Wait for your host."})");
        }
    });
    Client& guest = sim.LogIn("visitor");
    guest.PokeTile("Hosted");
    ASSERT_TRUE(SoonShows(sim, guest, "Waiting for Host to start the session. Try again later."));
    const auto polls = [&] { return guest.Requests("/app/workspace/lab-host/session/state").size(); };
    // The polls made so far are taken off the later count. Three more in 9.1 s put them about 3 s
    // apart.
    const size_t before = polls();
    sim.Run(9.1s);
    EXPECT_EQ(polls() - before, 3u);

    // A failed `ASSERT_TRUE` in a lambda leaves just the lambda, so the test would go on to wait
    // for the room and fail there as well.
    const auto acceptTerms = [&](Client& user) {
        ASSERT_TRUE(SoonShows(sim, user, "Wait for your host."));
        sim.Run(1s);
        user.Poke(user.Find<widgets::StatusBox>()->acceptButton->GetNode());
        EXPECT_TRUE(SoonShows(sim, user, "Access granted"));
    };
    Client& host = sim.LogIn("tester");
    host.PokeTile("Hosted");
    acceptTerms(host);
    sim.AwaitRoom(host);
    // The guest has not poked the tile again: the join that was waiting goes on by itself once the
    // host has started the session.
    acceptTerms(guest);
    EXPECT_TRUE(Contains(guest.Requests("/app/legal/workspace/confirm").at(0).body, R"("id":"lab-host")"));
    sim.AwaitRoom(guest);
}

TEST(Login, ARefusedJoinSaysWhyAndGivesTheButtonBackLater) {
    Simulation sim;
    // These two fill the workspace, so the third user is turned away for its size.
    sim.Enter("tester", "For Two");
    sim.Enter("colleague", "For Two");
    Client& user = sim.LogIn("visitor");
    const auto canEnter = [&](const char* workspace) {
        // The trigger's own switch is read, whatever its parents do; it is off while the tile
        // takes no join.
        return user.Ask(
            [&] { return room_tools::WorkspaceTile::Find(workspace)->GetNode().Find("Trigger Join")->IsActiveSelf(); });
    };
    user.PokeTile("For Two");
    EXPECT_TRUE(SoonShows(sim, user, "Client limit reached."));
    EXPECT_FALSE(canEnter("lab-pair"));
    EXPECT_TRUE(sim.RunUntil([&] { return canEnter("lab-pair"); }, 25s));
    EXPECT_FALSE(user.Ask([] { return room::Connection::IsConnectedJoined(); }));

    // The refusal stays for 15 s; the button comes back 6 s after it came, which the box shows half a second late.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url, "/app/workspace/lab-bare/access/check")) return {};
        // The request itself succeeds and its data says no, so this is a decision with a reason to
        // show and not a failed call.
        return net::Response{200, R"({"statusCode": 200, "data": {"success": false, "message": "Closed today."}})"};
    };
    user.PokeTile("Bare");
    ASSERT_TRUE(sim.RunUntil([&] { return BoxSays(user, "Workspace Access Denied"); }, 8s));
    EXPECT_TRUE(user.Shows("Closed today."));
    // Counted from the moment the box is seen, the button is due at 5.5 s and the end of the
    // message at 15 s. The checks lie on both sides: 5.3 and 5.7 s for the button, 14.8 and 15.2 s
    // for the message.
    sim.Run(5.3s);
    EXPECT_FALSE(canEnter("lab-bare"));
    sim.Run(0.4s);
    EXPECT_TRUE(canEnter("lab-bare"));
    sim.Run(9.1s);
    EXPECT_TRUE(BoxSays(user, "Workspace Access Denied"));
    sim.Run(0.4s);
    EXPECT_FALSE(BoxSays(user, "Workspace Access Denied"));
    sim.intercept = {};

    // No longer a member of the team, which the listing does not know yet.
    sim.EditSite([](Value::Map& site) {
        for (Value& team : site["teams"].EditArray()) {
            if (team["id"] == Value("lab")) std::erase(team.EditMap()["members"].EditArray(), Value("visitor"));
        }
    });
    // The tile can still be poked because the listing was read before the change, so the refusal
    // has to come from the check at the join.
    user.PokeTile("Solo");
    EXPECT_TRUE(sim.RunUntil([&] { return BoxSays(user, "Workspace Access Denied"); }, 8s));
    EXPECT_TRUE(user.Shows("You are not assigned to this workspace."));
    EXPECT_FALSE(user.Ask([] { return room::Connection::IsConnectedJoined(); }));
}

TEST(Login, AWorkspaceIdThatNamesAFolderFailsClearlyAndTheListingGoesOn) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    for (const char* bad : {".", ".."}) {
        // Called directly, without a tile. In a path both ids would mean a folder and not a name,
        // so they must be turned away before one is built from them.
        user.Ask([bad] { LoginManager::Instance()->JoinWorkspace(std::string(bad), false); });
        const std::string error = fmt::format("Invalid workspace id \"{}\"", bad);
        EXPECT_TRUE(sim.RunUntil([&] { return user.log.Has(error); }, 8s)) << bad;
    }
    // The same client then joins a proper workspace, so the two failures have left no join pending
    // that would block it.
    user.PokeTile("Studio");
    sim.AwaitRoom(user);
}

// Replaces the session's workspace between a request and its answer, so that the failure comes
// back for a workspace that is no longer the current one.
TEST(Login, AWorkspaceReplacedWhileItsToolsAreReadTakesTheReadAlong) {
    Simulation sim;
    Client& user = sim.LogIn("visitor");
    // The tools' read fails, a moment after the workspace it was for has been replaced.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url, "/savestate/toolconfig")) return {};
        return net::Response{500, R"({"statusCode":500})"};
    };
    // Looks at the requests as they leave the device, to catch the time between the question and
    // its answer.
    const auto asked = [&] {
        return std::ranges::any_of(user.device->requests, [](const net::Request& request) {
            return Contains(request.url, "/savestate/toolconfig");
        });
    };
    // Keeps each answer away for half a second. Without it the failure could be back before the
    // workspace is replaced, and the case would not arise.
    user.device->delay = 0.5;
    user.PokeTile("Solo");
    ASSERT_TRUE(sim.RunUntil(asked, 30s));
    user.Ask(
        [] { return session::SessionManager::Current().Workspace = std::make_shared<session::Workspace>("other"); });
    // The failed answer arrives during these 2 s; it must neither bring the app down nor lead on
    // into a room.
    sim.Run(2s);
    EXPECT_FALSE(user.Ask([] { return room::Connection::IsConnectedJoined(); }));
}

TEST(Login, ARefreshEmptiesATilesStatusAndAPictureThatDoesNotComeLeavesTheOneShown) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    const Ref<room_tools::WorkspaceTile> tile = user.Ask([] { return room_tools::WorkspaceTile::Find("studio"); });
    const auto pictureShown = [&] {
        return user.Ask([&] { return tile->card->GetNode().Find("Picture")->Get<graphics::Renderer>()->IsEnabled(); });
    };
    const auto status = [&] {
        return user.Ask([&] { return tile->card->GetNode().Find("Status")->Get<graphics::TextRenderer>()->text; });
    };
    ASSERT_TRUE(sim.RunUntil(pictureShown, 5s));
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url, "tile.jpg")) return {};
        return net::Response{500, R"({"statusCode": 500})"};
    };
    // The picture has been fetched before, so only a count above this one shows that the tile
    // asked again.
    const size_t asked = user.Requests("studio/tile.jpg").size();
    user.Ask([&] {
        // A status is set by hand first, so that the empty text afterwards is the work of the
        // refresh.
        tile->card->SetStatus("Connecting");
        tile->card->LoadPicture("/Workspaces/studio/tile.jpg", 1900000000);
        LoginManager::Instance()->GetWorkspaces();
    });
    sim.Run(1s);
    EXPECT_GT(user.Requests("studio/tile.jpg").size(), asked);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(pictureShown());
}

TEST(Login, AnOutdatedOrUnreadableBuildStaysInTheLobby) {
    struct Case {
        int minimumVersion;
        std::string build;
    };
    // Build 100 is one short of the 101 required. In the second case a minimum of 1 would let a
    // number pass, but "1.2b" cannot be read as one and counts as outdated.
    for (const Case& each : {Case{101, "100"}, Case{1, "1.2b"}}) {
        Simulation sim;
        sim.EditSystem({{"minimumVersion", each.minimumVersion}});
        Client& user = sim.LogIn("tester");
        // Changed once the user is in the lobby, as the build is compared at the join and not at
        // the login.
        user.Ask([&] { model::BuildVersion::Instance().BuildNumber = each.build; });
        user.PokeTile("Next Version");
        ASSERT_TRUE(sim.RunUntil([&] { return BoxSays(user, "Failed to join"); }, 8s)) << each.build;
        EXPECT_TRUE(user.Shows("Your installed app is outdated."));
        // The message is still open at 59.5 s and closed at 60.5 s, which puts its time at about a
        // minute.
        sim.Run(59.5s);
        EXPECT_TRUE(BoxSays(user, "Failed to join"));
        sim.Run(1s);
        EXPECT_FALSE(BoxSays(user, "Failed to join"));
        EXPECT_FALSE(user.Ask([] { return room::Connection::IsConnected(); }));
    }
}

TEST(Login, AFailedAnswerToAnInvitationKeepsTheUserLoggedIn) {
    Simulation sim;
    Client& invitee = sim.LogIn("invitee");
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // Accepting and rejecting both fail with a 500. That says nothing about the login, unlike
        // the 401 of a revoked token, which ends it.
        if (!Contains(request.url, "/app/invitation/")) return {};
        return net::Response{500, R"({"statusCode": 500, "error": {"description": "Broken"}})"};
    };
    invitee.Poke("Heading/Invites");
    invitee.Poke("135-792-468/Accept");
    invitee.Poke("246-813-579/Reject");
    EXPECT_TRUE(SoonShows(sim, invitee, "Invitation Error"));
    // Lifted before the wait, so what follows is answered again and the two failures alone could
    // have logged the user out.
    sim.intercept = {};
    sim.Run(2s);
    EXPECT_TRUE(LoginState::IsLoggedIn() && invitee.Shows("Welcome Ines"));
    EXPECT_FALSE(invitee.Find<PinInput>()->isVisible);
    invitee.PokeTile("Studio");
    sim.AwaitRoom(invitee);
    EXPECT_EQ(session::SessionManager::Current().UserObject->user, "invitee");
}

TEST(Login, ThePadTakesARepeatedFigureOnceAndAnOverridePrefixAsksForFourMore) {
    Simulation sim;
    Client& user = sim.Arrive("host");
    const auto pad = user.Find<PinInput>();
    const auto logins = [&] { return user.Requests("/app/auth").size(); };
    // With this prefix set, 1357 is no longer a whole PIN but the start of a longer code: the mode
    // changes and nothing is sent until 2, 4, 6 and 8 have made it eight figures.
    user.Ask([] { return model::AppConfig::Instance().TestPinPrefix = "1357"; });
    user.Type("1357");
    sim.Run(0.2s);
    EXPECT_EQ(pad->pinMode, PinModeEnum::Override);
    EXPECT_EQ(logins(), 0u) << "four more are needed";
    // The second 4 of a row counts once.
    user.Type("24468");
    ASSERT_TRUE(SoonShows(sim, user, "Login Failed"));
    EXPECT_EQ(logins(), 1u);
    // The pad is ready again after the refusal, yet still asks for a code of the override kind.
    sim.Run(2.5s);
    EXPECT_TRUE(pad->isVisible);
    EXPECT_EQ(pad->pinMode, PinModeEnum::Override) << "until the mode is switched";
}

TEST(Login, EscapeEntersAQuickPinOnlyWhenOneIsSet) {
    Simulation sim;
    // Without the setting, Escape must leave the pad, its mode and the network alone.
    Client& plain = sim.Arrive("plain");
    plain.PressKey(xr::Key::Escape);
    sim.Run(1s);
    EXPECT_TRUE(plain.Find<PinInput>()->isVisible && plain.Find<PinInput>()->pinMode == PinModeEnum::Pin);
    EXPECT_TRUE(plain.Requests("/app/auth").empty());

    // Here the setting holds the user's own PIN, so one key press does what the four figures
    // would.
    Client& quick = sim.Arrive("host", {.settings = {{"quickEntryPin", sim.PinOf("host")}}});
    quick.PressKey(xr::Key::Escape);
    EXPECT_TRUE(SoonShows(sim, quick, "Welcome Hana"));
}

TEST(Login, NoTeleportLandsBeforeThePadWhileItIsShown) {
    Simulation sim;
    Client& user = sim.Arrive("host");
    // Aims at the blocker itself, as its node is both the target and the position; the result says
    // whether the teleport took place.
    const auto lands = [&] {
        return user.Ask([&] {
            const Ref<scene::Node> blocker = user.At("TeleportBlocker");
            const toolkit::Destination there{.target = blocker, .position = blocker->Position()};
            return scene::FindFirst<toolkit::Teleporter>(scene::Search::All)->Teleport(there);
        });
    };
    EXPECT_FALSE(lands());
    user.Type(sim.PinOf("host"));
    // The blocker goes out of sight together with the pad. By then it must have taken its
    // colliders off the teleporter's list again, which is looked at below.
    ASSERT_TRUE(sim.RunUntil([&] { return !user.FindNode("TeleportBlocker"); }, 5s));
    // Makes this client the one in use, since `FindFirst` is called outside `Ask` here.
    user.Use();
    const auto teleporter = scene::FindFirst<toolkit::Teleporter>(scene::Search::All);
    EXPECT_TRUE(teleporter->invalidTargets.nodes.empty());
}

TEST(Login, DemoTilesSpreadOverAllTheirColumns) {
    Simulation sim;
    Client& user = sim.Arrive("stranger");
    const auto places = [&] {
        // A set keeps equal values once, so tiles that share a column add one entry: three tiles
        // in two columns give two.
        std::set<float> xs;
        for (const Ref<scene::Node>& tile : user.At("Demos").Children()) xs.insert(tile->LocalPosition().x);
        return xs;
    };
    ASSERT_TRUE(sim.RunUntil([&] { return places().size() == 2; }));
    std::set<std::pair<float, float>> cells;
    for (const Ref<scene::Node>& tile : user.At("Demos").Children())
        cells.emplace(tile->LocalPosition().x, tile->LocalPosition().y);
    // The tiles fill row by row: two side by side at -0.25 and 0.25, the third 0.4 below the
    // first.
    EXPECT_EQ(cells, (std::set<std::pair<float, float>>{{-0.25f, 0}, {0.25f, 0}, {-0.25f, -0.4f}}));
    user.Ask([&] {
        scene::Node& demos = user.At("Demos");
        demos.Get<WorkspaceTrialList>()->columnLimit = 3;
        // Switching the node off and on makes the list lay its tiles out anew with the new limit.
        // The first two keep their places and the third moves up to 0.75.
        demos.SetActive(false);
        demos.SetActive(true);
    });
    EXPECT_TRUE(sim.RunUntil([&] { return places() == std::set<float>{-0.25f, 0.25f, 0.75f}; }));
}

TEST(Login, ARefusedDemoLoginGivesTheTileBack) {
    Simulation sim;
    Client& user = sim.Arrive("stranger");
    user.StandBefore(user.At("Demos/try-together"), 0.7f);
    ASSERT_TRUE(SoonShows(sim, user, "Try It Together"));
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // It is the demo's own login that is refused, before a workspace is asked for.
        if (!request.url.ends_with("/app/auth")) return {};
        return net::Response{401, R"({"statusCode": 401, "error": {"description": "Unknown device"}})"};
    };
    user.Poke("Demos/try-together");
    // The tile needs this time to recover from the refusal; the second poke leads into the room
    // only if it takes presses again.
    sim.Run(7s);
    sim.intercept = {};
    user.Poke("Demos/try-together");
    sim.AwaitRoom(user);
}

TEST(Login, ADesktopUserGetsInByMouseWithoutWalking) {
    Simulation sim;
    // Plugged in through `prepare`, before the app starts, so that the app comes up with the
    // desktop device from the beginning.
    const auto plugIn = [] { xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop"))); };
    Client& user = sim.Arrive("host", {.prepare = plugIn});
    const auto click = [&](const scene::Node& node) {
        // The mouse is aimed through the camera: the node's place in the world becomes a point on
        // the screen, and the user stays where they are.
        xr::Input::Current().FeedMouse(Vec2(graphics::Camera::Main()->WorldToScreen(node.Position())));
        // The first `false` lets the pointer arrive before the button goes down. Each state lasts
        // 0.4 s, so that press and release are seen as two events.
        for (bool down : {false, true, false}) {
            xr::Input::Current().FeedButton(xr::MouseButton::Left, down);
            sim.Run(0.4s);
        }
    };
    for (char figure : sim.PinOf("host")) click(user.At(fmt::format("PinPad/Pad/Keys/{}", figure)));
    ASSERT_TRUE(sim.RunUntil([&] { return !user.Find<PinInput>()->isVisible; }, 5s));
    // The tile is reached from where the pad was used, without a step towards it.
    click(room_tools::WorkspaceTile::Find("studio")->GetNode());
    sim.AwaitRoom(user);
}

TEST(Login, AnAutostartSkipsTheLobbyUnlessItIsRefused) {
    Simulation sim;
    Client& first = sim.Arrive("commuter");
    // No tile is poked after the code: for a user with an autostart the login alone leads into a
    // room.
    first.Type(sim.PinOf("commuter"));
    sim.AwaitRoom(first);

    sim.EditEntry("users", "commuter", {{"autostart", "studio"}});
    Client& again = sim.Launch("commuter");
    sim.AwaitRoom(again);
    // This line is logged when the lobby begins to load, so its absence shows that the stored
    // login led straight to the room.
    EXPECT_FALSE(again.log.Has("Start Loading Lobby Scene"));
    // The user's record has to be complete even though the lobby was left out.
    const auto user = again.Ask([] { return session::SessionManager::Current().UserObject; });
    EXPECT_EQ(std::pair(user->name, user->role.name), std::pair(std::string("Cato"), std::string("user")));

    // This user may not enter `partner-room`, so the start must fall back to the lobby and say
    // why.
    sim.EditEntry("users", "commuter", {{"autostart", "partner-room"}});
    Client& refused = sim.Launch("commuter");
    ASSERT_TRUE(sim.RunUntil([&] { return refused.log.Has("Finished Loading Lobby Scene"); }, 60s));
    const double lobbyAt = sim.clock->Seconds();
    ASSERT_TRUE(sim.RunUntil([&] { return BoxSays(refused, "Workspace Access Denied"); }, 8s));
    // Queued a second after the lobby, and shown by the box half a second later.
    EXPECT_NEAR(sim.clock->Seconds() - lobbyAt, 1.5, 0.1);
}

TEST(Login, APortalArrivalWithoutALoginEndsInTheLobbyWithAMessage) {
    Simulation sim;
    // What a portal hands over to the next start, for a user whose login is gone.
    const auto handOver = [] {
        LoginState::Current().WorkspaceJoinInfo = {.IsActive = true, .IsWormHole = true, .Workspace = "studio"};
    };
    // This profile has not logged in here, so the hand-over names a workspace without a login to
    // enter it with.
    Client& user = sim.Launch("host", {.prepare = handOver});
    EXPECT_TRUE(sim.RunUntil([&] { return user.Shows("Failed to load workspace."); }, 60s));
    EXPECT_TRUE(user.Shows("Workspace Access Failed"));
    EXPECT_FALSE(user.log.Has("Not yet logged in"));
    EXPECT_TRUE(user.Find<PinInput>()->isVisible);
}

TEST(Login, TheLobbyOutlastsTheBackEndButNotARevokedToken) {
    Simulation sim;
    // Stores a login first, so the start during the outage has a token that it cannot have
    // checked.
    sim.LogIn("host");
    sim.network.SetDown(Simulation::kBackendHost, true);
    Client& host = sim.Launch("host");
    ASSERT_TRUE(sim.RunUntil([&] { return bool(host.Find<PinInput>()); }, 60s));
    sim.Run(5s);
    EXPECT_TRUE(host.log.Has("Auth Exception: "));
    sim.network.SetDown(Simulation::kBackendHost, false);
    // The lobby that came up during the outage takes the code now; no new start is needed.
    host.Type(sim.PinOf("host"));
    ASSERT_TRUE(sim.RunUntil([&] { return host.Shows("Workshop") && !host.Find<PinInput>()->isVisible; }));

    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // Requests that carry no token are let through, so it is the token that is refused and not
        // the back end that is down.
        if (!request.headers.Has("Authorization")) return {};
        return net::Response{401, R"({"statusCode": 401, "error": {"description": "Unauthorized"}})"};
    };
    EXPECT_TRUE(sim.RunUntil([&] { return host.Find<PinInput>()->isVisible; }, 31s));
    sim.intercept = {};
    // Requests are answered normally again, so the pad at a new start means that the stored login
    // went with the refused token.
    EXPECT_TRUE(sim.Arrive("host").Find<PinInput>()->isVisible);
}

TEST(Login, AGatewayMadeAsTheConnectionWentTriesAgainAndRestoresTheLogin) {
    /// Offline for a moment once the login has begun, which the gateway's look falls into.
    struct Flicker : api::IConnectivity {
        bool IsConnected() override {
            // Connected until the login manager exists. The first question after that starts the
            // clock, and for 2 s from then the answer is no.
            if (!LoginManager::Instance()) return true;
            if (!begun) begun = Time::Now();
            return Time::Now() > *begun + 2;
        }
        std::optional<double> begun;
    };
    Simulation sim;
    sim.LogIn("host");
    auto connectivity = std::make_shared<Flicker>();
    Client& host = sim.Launch("host", {.prepare = [connectivity] { Provide<api::IConnectivity>(connectivity); }});
    ASSERT_TRUE(sim.RunUntil([&] { return host.Shows("Workshop"); }, 30s));
    EXPECT_FALSE(host.Find<PinInput>()->isVisible);
    // Proves that the outage was met at all; a start that slipped past it would satisfy the other
    // checks just as well.
    EXPECT_TRUE(host.log.Has("the gateway found no connection"));
}

TEST(Login, AHeadsetsSystemAsksForTheMicrophoneOnceInTheLobby) {
    constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";
    Simulation sim;
    sim.LogIn("host");
    // Each round gets permissions of its own, so what the first one allowed is not already granted
    // when the second refuses.
    for (const bool allow : {true, false}) {
        auto system = std::make_shared<DialogPermissions>();
        Client& host = sim.Launch("host", {.prepare = [system] { Provide<core::AndroidBridge>(system); }});
        ASSERT_TRUE(SoonShows(sim, host, "Allow Atrium to record audio?"));
        EXPECT_TRUE(host.Shows("The people in your workspace hear you when you speak."));
        // The app stands still while the question is open, and must run again as soon as either
        // button is pressed.
        EXPECT_TRUE(host.Ask([] { return App::Current().IsPaused(); }));

        host.Poke(allow ? "PermissionDialog/Card/Allow" : "PermissionDialog/Card/Deny");
        EXPECT_FALSE(host.Shows("Allow Atrium to record audio?"));
        EXPECT_FALSE(host.Ask([] { return App::Current().IsPaused(); }));
        EXPECT_EQ(system->HasPermission(kMicrophone), allow);
        // What was refused is not asked again, and the lobby says what is missing.
        EXPECT_EQ(SoonShows(sim, host, "Microphone permissions required."), !allow);
        // These 3 s give a second question time to appear. The listing is there after both
        // answers, so a refusal does not keep the user out of the lobby.
        sim.Run(3s);
        EXPECT_FALSE(host.Shows("Allow Atrium to record audio?"));
        EXPECT_TRUE(host.Shows("Workshop"));
    }
}

// Unlike the test before, nobody has logged in, so the pad has to give way to the question and
// return after it.
TEST(Login, AllowingTheMicrophoneBringsThePadBackToWhoeverIsLoggedOut) {
    Simulation sim;
    auto system = std::make_shared<DialogPermissions>();
    Client& user = sim.Launch("host", {.prepare = [system] { Provide<core::AndroidBridge>(system); }});
    ASSERT_TRUE(SoonShows(sim, user, "Allow Atrium to record audio?"));
    // A full second, so that a pad that was merely slow to come would be there by now.
    sim.Run(1s);
    EXPECT_FALSE(user.Find<PinInput>()->isVisible);

    user.Poke("PermissionDialog/Card/Allow");
    sim.Run(0.5s);
    EXPECT_FALSE(user.Shows("Microphone permissions required."));
    EXPECT_TRUE(user.Find<PinInput>()->isVisible);
    PokeKeys(user, sim.PinOf("host"));
    EXPECT_TRUE(SoonShows(sim, user, "Welcome Hana"));
}

TEST(Login, TheStatusMessageComesFirstAndTheAppsDocumentBeforeTheListing) {
    Simulation sim;
    sim.EditSystem(
        {{"status", ParseJson(R"([{"type": 2, "title": "News", "message": "New chairs", "closeTime": 3}])")},
         {"legals", ParseJson(R"([{"id": "privacy", "version": "1", "type": "required", "timestamp": 1767225600,
                                              "title": "Privacy", "contents": "We keep little"}])")}});
    Client& host = sim.Arrive("host");
    EXPECT_TRUE(SoonShows(sim, host, "New chairs"));
    // Longer than the message's `closeTime` of 3, so the box is free when the document comes.
    sim.Run(4s);
    host.Type(sim.PinOf("host"));
    ASSERT_TRUE(SoonShows(sim, host, "We keep little"));
    // The listing must not be up behind an unanswered document; it follows the acceptance.
    EXPECT_FALSE(host.Shows("Workshop"));
    sim.Run(1s);
    host.Poke(host.Find<widgets::StatusBox>()->acceptButton->GetNode());
    EXPECT_TRUE(SoonShows(sim, host, "Workshop"));
    // One acceptance is reported once.
    EXPECT_EQ(host.Requests("/app/legal/confirm").size(), 1u);
}

TEST(Login, AMessageMeantToBeShownOnceComesAtTheFirstStartThatShowsItAndNeverAgain) {
    Simulation sim;
    sim.EditSystem({{"status", ParseJson(R"([{"type": 2, "title": "Hello", "message": "Good morning", "closeTime": 3},
        {"type": 3, "title": "What is new", "message": "New chairs", "closeTime": 3, "singleTime": true}])")}});
    // Ended while the greeting is still up: the release note was never seen.
    Client& first = sim.Arrive("host");
    ASSERT_TRUE(SoonShows(sim, first, "Good morning"));
    first.Kill();
    // Seen, and closed by its time.
    Client& second = sim.Arrive("host");
    ASSERT_TRUE(SoonShows(sim, second, "Good morning"));
    ASSERT_TRUE(SoonShows(sim, second, "New chairs"));
    // Outlasts the `closeTime` of 3, so the note closes by itself, which is enough for it to count
    // as seen.
    sim.Run(4s);
    EXPECT_FALSE(BoxSays(second, "What is new"));
    second.Kill();
    // The greeting comes at every start.
    Client& third = sim.Arrive("host");
    ASSERT_TRUE(SoonShows(sim, third, "Good morning"));
    // The greeting is awaited first, since the note came after it in the start before. The 8 s
    // then cover the time in which it would follow.
    EXPECT_FALSE(sim.RunUntil([&] { return BoxSays(third, "What is new"); }, 8s));
    EXPECT_EQ(third.log.Errors(), std::vector<std::string>());
}

TEST(Login, AnAcceptedDocumentIsAskedAgainOnlyInANewVersionAndARefusalLogsOutAndQuits) {
    Simulation sim;
    // Puts the number into the document's version and into its text, so the text on show tells
    // which version is being asked. The doubled braces are `fmt`'s way of writing the single ones
    // of the JSON.
    auto publish = [&](int version) {
        sim.EditSystem({{"legals", ParseJson(fmt::format(R"([{{"id": "privacy", "version": "{0}", "type": "required",
            "timestamp": 1767225600, "title": "Privacy", "contents": "We keep little, version {0}"}}])",
                                                         version))}});
    };
    publish(1);
    Client& first = sim.Arrive("host");
    first.Type(sim.PinOf("host"));
    ASSERT_TRUE(SoonShows(sim, first, "version 1"));
    sim.Run(1s);
    first.Poke(first.Find<widgets::StatusBox>()->acceptButton->GetNode());
    ASSERT_TRUE(SoonShows(sim, first, "Workshop"));
    first.Kill();

    // The listing comes without a question, so the answer to version 1 has outlasted the app's
    // end.
    Client& again = sim.Arrive("host");
    EXPECT_TRUE(SoonShows(sim, again, "Workshop"));
    EXPECT_FALSE(again.Shows("We keep little"));
    again.Kill();

    // The id stays and the version changes, so the earlier answer no longer covers the document.
    publish(2);
    Client& later = sim.Arrive("host");
    ASSERT_TRUE(SoonShows(sim, later, "version 2"));
    sim.Run(1s);
    // Closing a required document refuses it. The app then ends by itself, and the start after it
    // shows the pad because the login is gone too.
    later.Poke(later.Find<widgets::StatusBox>()->closeButton->GetNode());
    EXPECT_TRUE(sim.RunUntil([&] { return !later.IsRunning(); }, 10s));
    EXPECT_TRUE(sim.Arrive("host").Find<PinInput>()->isVisible);
}

TEST(Login, AnOptionalDocumentAnsweredEitherWayIsNotAskedAgainAtTheNextStart) {
    Simulation sim;
    sim.EditSystem({{"legals", ParseJson(R"([{"id": "news", "version": "1", "type": "optional",
        "timestamp": 1767225600, "title": "News", "contents": "May we tell you what is new?"}])")}});
    // Each answer has a profile of its own; with the same one, the yes of the first round would
    // keep the question from coming in the second.
    for (const bool accepts : {true, false}) {
        Client& first = sim.Arrive(accepts ? "host" : "user");
        first.Type(sim.PinOf(first.Profile()));
        ASSERT_TRUE(SoonShows(sim, first, "what is new"));
        sim.Run(1s);
        const Ref<widgets::StatusBox> box = first.Find<widgets::StatusBox>();
        first.Poke((accepts ? box->acceptButton : box->closeButton)->GetNode());
        ASSERT_TRUE(SoonShows(sim, first, "Workshop"));
        // The app runs on for 2 s before it is ended, so that the answer has time to be stored.
        sim.Run(2s);
        first.Kill();

        Client& again = sim.Arrive(first.Profile());
        EXPECT_TRUE(SoonShows(sim, again, "Workshop"));
        sim.Run(3s);
        EXPECT_FALSE(again.Shows("what is new")) << "Asked again after " << (accepts ? "a yes" : "a no");
        again.Kill();
    }
}

TEST(Login, TheAppsDocumentsUnansweredEndTheLoginInsteadOfStickingAtAnEmptyLobby) {
    Simulation sim;
    Client& host = sim.Arrive("host");
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url, "/app/legal/startup")) return {};
        // No response at all, unlike the error codes elsewhere: the app learns neither that there
        // are documents nor that there are none.
        return net::Response{.failure = net::Failure::TimedOut};
    };
    host.Type(sim.PinOf("host"));
    EXPECT_TRUE(SoonShows(sim, host, "The app's terms could not be confirmed."));
    // The message has to be readable, so the app is still running when it shows and ends within
    // the 10 s that follow.
    EXPECT_TRUE(host.IsRunning());
    EXPECT_TRUE(sim.RunUntil([&] { return !host.IsRunning(); }, 10s));
    EXPECT_TRUE(host.log.Has("App legals receive failed"));
    sim.intercept = {};
    // The login was given up as well, so the next start begins at the pad.
    EXPECT_TRUE(sim.Arrive("host").Find<PinInput>()->isVisible);
}

// The workspace brings its terms with it here, so nothing is edited first. The join stops at them
// and goes on once they are accepted.
TEST(Login, AWorkspacesTermsAreAcceptedOnTheWayIn) {
    Simulation sim;
    Client& user = sim.LogIn("visitor");
    user.PokeTile("House Rules");
    ASSERT_TRUE(SoonShows(sim, user, "What is said in this room"));
    sim.Run(1s);
    user.Poke(user.Find<widgets::StatusBox>()->acceptButton->GetNode());
    EXPECT_TRUE(SoonShows(sim, user, "Access granted"));
}

TEST(Login, TheListingFollowsTheBackEndAndTheWhitelistSwitch) {
    Simulation sim;
    Client& user = sim.LogIn("tester");
    EXPECT_TRUE(user.Shows("<> Template") && user.Shows("Your workspace name"));
    // What is not configured and what belongs to the whitelist are both left out at first; the
    // switch at the end brings in the latter.
    EXPECT_FALSE(user.Shows("Not configured!") || user.Shows("Partner Room"));
    sim.EditEntry("workspaces", "lab-solo", {{"name", "Hermitage"}});
    // Nothing is pressed here: the app has to ask again by itself, and 31 s is the longest that
    // this may take.
    EXPECT_TRUE(sim.RunUntil([&] { return user.Shows("Hermitage"); }, 31s));

    // A slot whose configuration comes back gets back the icons that its placeholder hid.
    const Ref<room_tools::WorkspaceTile> solo = user.Ask([] { return room_tools::WorkspaceTile::Find("lab-solo"); });
    const auto capacityShown = [&] {
        return user.Ask([&] { return solo->card->GetNode().Find("Icons/Capacity")->IsActiveSelf(); });
    };
    EXPECT_TRUE(capacityShown());
    // An empty value takes the configuration away. The tile is disabled but not replaced, so
    // `solo` still refers to it when the configuration returns.
    sim.EditEntry("workspaces", "lab-solo", {{"config", Value()}});
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return !solo->IsEnabled(); }); }, 31s));
    EXPECT_FALSE(capacityShown());
    sim.EditEntry("workspaces", "lab-solo", {{"config", Value::Map{{"description", "Back again."}}}});
    ASSERT_TRUE(sim.RunUntil([&] { return user.Shows("Back again."); }, 31s));
    EXPECT_TRUE(capacityShown());

    user.Poke("Heading/WhiteList");
    // The switch exchanges the listing instead of adding to it: the partner's workspace comes and
    // the user's own goes.
    EXPECT_TRUE(SoonShows(sim, user, "Partner Room"));
    EXPECT_FALSE(user.Shows("Hermitage"));
}

// Reads the places of the tiles from the scene and works the same layout out by hand, once without
// and once with the workspaces that are not configured.
TEST(Login, TheListingLaysTeamsOutInColumnsOfTwoCentredUnderTheHeadingAndDimsWhatIsNotReady) {
    Simulation sim;
    // Puts the user into a second team, so that there is a row of two teams to lay out.
    sim.EditSite([](Value::Map& site) {
        for (Value& team : site["teams"].EditArray()) {
            if (team["id"] == Value("atrium")) team.EditMap()["members"].EditArray().push_back("tester");
        }
    });
    Client& user = sim.LogIn("tester");
    const auto layOut = [&](bool unconfigured) {
        user.Ask([&] {
            scene::FindFirst<WorkspaceListUi>()->ShowUnConfiguredWorkspaces = unconfigured;
            LoginManager::Instance()->GetWorkspaces();
        });
        sim.Run(1s);
        // Per team, its container's place, and its tiles' in order.
        std::vector<std::pair<float, std::vector<Vec3>>> teams;
        for (const Ref<scene::Node>& team : user.At("WorkspaceList/Teams").Children()) {
            teams.emplace_back(team->LocalPosition().x, std::vector<Vec3>());
            for (const Ref<scene::Node>& tile : team->Children()) {
                // The team's own label and the tiles that are switched off take no place in the
                // columns.
                if (tile->name != "Team" && tile->IsActiveSelf()) teams.back().second.push_back(tile->LocalPosition());
            }
        }
        return teams;
    };
    for (const bool unconfigured : {false, true}) {
        const auto teams = layOut(unconfigured);
        ASSERT_EQ(teams.size(), 2u);
        // The end of the row so far. A team starts 0.2 after it, and its start is kept until the
        // whole width is known.
        float x = 0;
        std::vector<float> starts;
        for (const auto& [place, tiles] : teams) {
            for (size_t k = 0; k < tiles.size(); ++k) {
                const float row = float(k % 2), column = float(k / 2);
                // Tiles go down first and then to the right: number 3 is in row 1 and column 1, at
                // x 0.55 and y -(0.15 + 0.3 + 0.2) = -0.65.
                EXPECT_EQ(tiles[k], Vec3(column * 0.55f, -(0.15f + row * 0.3f + (row + 1) * 0.1f), 0)) << k;
            }
            starts.push_back(x + 0.2f);
            // Twelve tiles make (12 - 1) / 2 + 1 = 6 columns and add 0.2 + 6 * 0.55 - 0.1 = 3.4,
            // the last column having no gap after it. The `max` gives an empty team one column and
            // keeps the unsigned subtraction from wrapping round.
            x += 0.2f + float((std::max<size_t>(tiles.size(), 1) - 1) / 2 + 1) * 0.55f - 0.1f;
        }
        // Half of the whole width is taken off each start, which centres the row on zero.
        for (size_t team = 0; team < teams.size(); ++team)
            EXPECT_NEAR(teams[team].first, starts[team] - x / 2, 1e-4f) << team;
        // What is not configured takes no place unless it is shown.
        EXPECT_EQ(teams[1].second.size(), unconfigured ? 13u : 12u);
    }
    EXPECT_TRUE(user.Shows("Missing Configuration!") && user.Shows("<> Template") && user.Shows("Not configured!"));

    // The row, tile edge to tile edge, is centred under the heading.
    float left = INFINITY, right = -INFINITY;
    for (const auto& tile : user.FindAll<room_tools::WorkspaceTile>()) {
        left = std::min(left, tile->GetNode().Position().x - room_tools::kTileSize.x / 2);
        right = std::max(right, tile->GetNode().Position().x + room_tools::kTileSize.x / 2);
    }
    const float middle = user.At("WorkspaceList/Heading").Position().x;
    EXPECT_NEAR(left - middle, middle - right, 1e-4f);

    std::map<std::string, float> alphaOf;
    for (const auto& tile : user.FindAll<room_tools::WorkspaceTile>()) {
        const auto name = tile->card->GetNode().Find("Info/Name")->Get<graphics::TextRenderer>();
        alphaOf[name->text] = name->alpha;
    }
    // The template and the workspace without a configuration are dimmed, while one that can be
    // entered has its full alpha. `at` throws for a name that is not listed, so a missing tile
    // fails here too.
    EXPECT_FLOAT_EQ(alphaOf.at("Your workspace name"), 0.3f);
    EXPECT_FLOAT_EQ(alphaOf.at("Unconfigured"), 0.3f);
    EXPECT_FLOAT_EQ(alphaOf.at("studio"), 1);
}

TEST(Listing, TeamWidthsAndInvitationTimes) {
    // Two tiles share a column: three need two columns and are 2 * 0.45 + 0.1 = 1 wide. A team
    // without tiles still has the width of one column, 0.45.
    for (const auto& [count, columns] : {std::pair(0, 1), {1, 1}, {2, 1}, {3, 2}, {5, 3}}) {
        const float width = float(columns) * 0.45f + float(columns - 1) * 0.1f;
        EXPECT_FLOAT_EQ(TeamItem::GetWidth(count, 2, 0.45f, 0.1f), width) << count;
    }
    // Minutes alone below an hour, then hours and minutes, then days and hours. What is left over
    // is cut off and not rounded, so 59 minutes and 59 seconds are 59 minutes, and a time below
    // zero is shown as none.
    for (const auto& [seconds, text] : {std::pair<int64_t, const char*>(0, "0 minutes"),
                                        {59 * 60 + 59, "59 minutes"},
                                        {3600 + 5 * 60, "1 hours and 5 minutes"},
                                        {3 * 86400 + 4 * 3600 + 59, "3 days and 4 hours"},
                                        {-60, "0 minutes"}}) {
        EXPECT_EQ(InvitationItem::_getTimeString(seconds), text) << seconds;
    }
}

TEST(Login, TilesShowMoreAsTheUserComesNearAndTheListingSinksForASeatedUser) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    const Ref<room_tools::WorkspaceTile> tile = user.Ask([] { return room_tools::WorkspaceTile::Find("studio"); });
    const auto shown = [&](const char* part) {
        return user.Ask([&] { return tile->card->GetNode().Find(part)->IsActiveSelf(); });
    };
    struct Step {
        float distance;
        bool icons, texts;
    };
    // Coming nearer adds detail in two stages: nothing at 7 m, the texts at 5 m and the icons as
    // well at 2 m.
    for (const Step step : {Step{7, false, false}, Step{5, false, true}, Step{2, true, true}}) {
        user.StandBefore(tile->GetNode(), step.distance);
        user.Wait(1);
        EXPECT_EQ(shown("Icons"), step.icons) << step.distance;
        EXPECT_EQ(shown("Info"), step.texts) << step.distance;
    }

    user.StandBefore(tile->GetNode(), 0.5f);
    // The fingertip hovers the tile.
    for (const float gap : {0.2f, 0.13f}) {
        // The tile's forward points away from whoever stands before it, so subtracting the gap
        // puts the fingertip in front. The two gaps lie on either side of 0.15: 0.2 does not
        // hover, 0.13 does.
        user.MoveFingertipTo(tile->GetNode().Position() - tile->GetNode().Forward() * gap);
        user.Wait(0.6f);
        EXPECT_EQ(tile->isHovering, gap < 0.15f) << gap;
    }

    const auto headingHeight = [&] { return user.At("WorkspaceList/Heading").LocalPosition().y; };
    // The pad is hidden while the user is logged in, so the search has to include what is switched
    // off.
    const auto padHeight = [&] { return user.FindNode("PinPad", scene::Search::All)->Position().y; };
    EXPECT_FLOAT_EQ(headingHeight(), 1.97f);
    EXPECT_FLOAT_EQ(padHeight(), 1.5f);
    for (const bool seated : {true, false}) {
        user.Ask([&] { interaction::SeatedManager::Instance()->OnSeatedChanged(seated); });
        // The change is a movement and not a jump. After 0.25 s the pad is near 1.35, the middle
        // of 1.5 and 1.2, on the way down as on the way up; after another 0.5 s it has arrived.
        user.Wait(0.25f);
        EXPECT_NEAR(padHeight(), 1.35f, 0.1f) << "half way";
        user.Wait(0.5f);
        EXPECT_FLOAT_EQ(headingHeight(), seated ? 1.78f : 1.97f);
        EXPECT_FLOAT_EQ(padHeight(), seated ? 1.2f : 1.5f);
    }
}

TEST(Login, AWorkspaceWithoutALanguageCanBeTriedAgain) {
    Simulation sim;
    // The workspace exists and may be entered, but its configuration has no language to work with.
    sim.EditConfig("studio", {{"speechToTextLocale", ""}});
    Client& user = sim.LogIn("host");
    user.PokeTile("Studio");
    EXPECT_TRUE(SoonShows(sim, user, "Failed to load Workspace configuration"));
    sim.EditConfig("studio", {{"speechToTextLocale", "en-us"}});
    // Leaves the tile time to take a press again before it is poked a second time.
    sim.Run(6.5s);
    // Nor does a record that comes without its configuration leave the listing stuck.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!request.url.ends_with("/app/workspace/studio/data")) return {};
        return net::Response{200, R"({"statusCode": 200, "data": {"uuid": "studio", "name": "studio"}})"};
    };
    // The exception belongs to this case, so the log is told of it before the poke that causes it.
    user.log.ExpectException("The workspace has no configuration");
    user.PokeTile("Studio");
    EXPECT_TRUE(sim.RunUntil([&] { return BoxSays(user, "Failed to join workspace"); }, 8s));
    EXPECT_TRUE(user.Shows("Failed to load workspace."));
    // Just before the tile.
    const Vec3 before = user.Ask([] {
        const scene::Node& tile = room_tools::WorkspaceTile::Find("studio")->GetNode();
        return tile.Position() - tile.Forward() * 0.05f;
    });
    EXPECT_LT(Distance(user.Find<widgets::StatusBox>()->GetNode().Position(), before), 1e-3f);
    sim.intercept = {};
    sim.Run(16s);
    // After both failures the same tile has to lead into the room, without a new login or a new
    // start.
    user.PokeTile("Studio");
    sim.AwaitRoom(user);
}

TEST(Login, ADemoTileNeedsNoAccountAndStoresNoLogin) {
    Simulation sim;
    Client& user = sim.Arrive("stranger");
    // The tile's text is looked for from close by, as the user stands 0.7 m before it.
    user.StandBefore(user.At("Demos/try-together"), 0.7f);
    EXPECT_TRUE(SoonShows(sim, user, "Try It Together"));
    // A demo tile's picture comes compressed and whole.
    EXPECT_TRUE(std::ranges::any_of(user.Requests("/app/storage/image"),
                                    [](const net::Request& asked) { return asked.url.ends_with("compression=astc"); }));
    user.Poke("Demos/try-together");
    sim.AwaitRoom(user);
    // The new arrival becomes the client in use, so the question below is put to it: the demo's
    // login has not outlasted the first run.
    sim.Arrive("stranger");
    EXPECT_FALSE(LoginState::IsLoggedIn());
}

TEST(Login, ADemoTileThatStandsAloneEntersTheWorkspaceOfTheAppsBranch) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    const std::string expected = user.Ask([] {
        // Placed under the lobby itself and not in the list of demos, so the tile has to find its
        // workspace from its own ids.
        scene::Node& node = scene::FindFirst<LobbyManager>()->GetNode().AddChild("StandAlone", {0, 1.4f, 2.4f});
        auto& tile = node.Add<WorkspaceTrial>();
        tile.experimentalWorkspaceId = "try-presenting";
        // Two branches share this id, so three different titles cover all of them.
        tile.stagingWorkspaceId = tile.devWorkspaceId = "try-building";
        tile.publicWorkspaceId = "try-together";
        using enum model::DevelopmentBranchEnum;
        // The title is worked out from the branch that the app runs on, so the test holds on
        // whichever one that is.
        const auto branch = model::AppConfig::DevelopmentBranch();
        return branch == Production ? "Try It Together" : branch == Experimental ? "Try Presenting" : "Try Building";
    });
    user.StandBefore(user.At("StandAlone"), 0.7f);
    EXPECT_TRUE(SoonShows(sim, user, expected));
    user.Poke("StandAlone");
    sim.AwaitRoom(user);
    // A logged-in user goes in as they are, without the demo's login.
    EXPECT_FALSE(user.Ask([] { return LoginState::Current().IsTrialWorkspace; }));
}

TEST(Login, ADemoTileThatFailsToLoadLogsOutOnlyItsOwnLogin) {
    // Run once with a login of the user's own, which must survive the failure, and once with the
    // demo's, which must not.
    for (const bool loggedIn : {true, false}) {
        Simulation sim;
        Client& user = loggedIn ? sim.LogIn("host") : sim.Arrive("stranger");
        // The stand goes with the pad; a logged-in user reaches it only this way.
        user.Ask([&] { user.At("PinPad").Get<PinInput>()->TrialButton->SetActive(true); });
        ASSERT_TRUE(sim.RunUntil([&] { return bool(user.FindNode("Demos/try-together")); }, 5s));
        user.StandBefore(user.At("Demos/try-together"), 0.7f);
        ASSERT_TRUE(SoonShows(sim, user, "Try It Together"));
        sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
            // Requests for the workspace fail while the login goes through, so in the second round
            // there is a login to be undone.
            if (!Contains(request.url, "/app/workspace/try-together")) return {};
            return net::Response{500, R"({"statusCode": 500, "error": {"description": "Broken"}})"};
        };
        user.Poke("Demos/try-together");
        ASSERT_TRUE(sim.RunUntil([&] { return user.log.Has("Loading workspace failed"); }, 20s)) << loggedIn;
        sim.Run(1s);
        EXPECT_EQ(LoginState::IsLoggedIn(), loggedIn);
        EXPECT_EQ(user.Find<PinInput>()->isVisible, !loggedIn);
        EXPECT_FALSE(room::Connection::IsConnectedJoined());
        sim.intercept = {};
        // A new start shows what is stored: the host is still logged in, and the stranger is back
        // at the pad.
        EXPECT_EQ(sim.Arrive(loggedIn ? "host" : "stranger").Find<PinInput>()->isVisible, !loggedIn);
    }
}

TEST(Login, NobodyMeetsInASoloWorkspaceAndTheCityIsLeftForTheLobbyAsAStore) {
    Simulation sim;
    // Both poke the same tile and are inside at the same time, yet each must be alone in a room.
    Client& first = sim.Enter("tester", "Solo");
    Client& second = sim.Enter("colleague", "Solo");
    // Gives a second player time to show up, if the two had come into one room.
    sim.Run(3s);
    for (Client* user : {&first, &second})
        EXPECT_EQ(user->Ask([] { return relay::Client::Current().CurrentRoom()->PlayerCount(); }), 1);

    Client& visitor = sim.Arrive("stranger");
    visitor.StandBefore(visitor.At("Cities/city"), 0.7f);
    visitor.Poke("Cities/city");
    sim.AwaitRoom(visitor);
    // Leaving the city counts as coming back from a store, where leaving the studio gives
    // `ReturnFromSession`; the lobby has to remember which kind of place the user was in.
    visitor.Ask(room::Connection::LeaveRoom);
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            return visitor.Ask([] { return LobbyManager::Current().AppState == AppSessionStateEnum::ReturnFromStore; });
        },
        30s));
}

}  // namespace
}  // namespace atrium::lobby

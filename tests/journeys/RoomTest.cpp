/*
 * Plays whole journeys of several simulated clients through shared rooms: meeting and summoning,
 * waiting for a place, losing the link, travelling by portal, sharing objects and reading the
 * connection panel. A test builds its own Simulation, adjusts the site's data or the network,
 * brings clients in and lets simulated time pass until the expected state shows on the clients
 * concerned. Calls that name no client act for whichever one is current, so the helpers switch to
 * a client before they read it. Ear counts the sounds a client asks for, and Moments notes when
 * things happen, so that the delay between two events can be measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>

#include "app/lobby/LocationConfig.h"
#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "app/room_flow/portal/ToolPortal.h"
#include "foundation/core/colliders/TagComponent.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "people/voice/indicator/PlayerDebug.h"
#include "platform/base/Text.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/SupportLogger.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "tools/room_tools/music/MusicSpeakers.h"
#include "world/objects/components/Respawnable.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/room/Connection.h"
#include "world/room/IRespawnable.h"
#include "world/room/SystemCommands.h"
#include "world/room/views/PhotonTransformView.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::test {
namespace {

using model::SystemCommandEnum;
using model::SystemSoundsEnum;

// Makes the client current and leaves it so. A later call that names no client, such as a bare
// relay::Client::Current(), then acts for the one asked about last.
relay::Client& LinkOf(const Client& client) {
    client.Use();
    return relay::Client::Current();
}

// An empty name stands for being in no room, which is how the tests see that somebody has left.
std::string RoomOf(const Client& client) {
    return LinkOf(client).InRoom() ? LinkOf(client).CurrentRoom()->Name() : "";
}

// The order counts: RoomOf makes the client current, so FindScene then looks among that client's
// scenes. Having no room is not enough, since a client whose link was cut has none either while
// its location stays loaded.
bool IsInLobby(const Client& client) {
    return RoomOf(client).empty() && scene::FindScene("Login");
}

Pose HeadOf(const Client& client) {
    return client.Ask([] { return toolkit::Rig::Head()->WorldPose(); });
}

/// Counts the system sounds that a client asks for.
struct Ear : Object {
    // The client is made current first, so that the handler is added to that client's signals. The
    // any_cast throws if the signal carries anything other than a SystemSoundsEnum.
    explicit Ear(const Client& client) {
        client.Use();
        core::Signals::Add(model::PLAY_SYSTEM_SOUND, {this, [this](const std::string&, const std::any& sound) {
                                                          ++heard[std::any_cast<SystemSoundsEnum>(sound)];
                                                      }});
    }
    // Reading through operator[] adds a missing sound with 0, so a sound that was not asked for
    // compares as zero.
    std::map<SystemSoundsEnum, int> heard;
};

/// The times, after each frame, at which a count grew: a condition that turned true, or a log line that came again.
/// The app that was current stays so.
struct Moments {
    // Takes the simulation's one frame hook, which the destructor empties again. Two of these on
    // one simulation would displace each other, and the simulation has to outlive this object.
    explicit Moments(Simulation& sim) : _sim(sim) {
        sim.onFrame = [this] {
            // The counts may go through LinkOf, which switches the current client. Without saving
            // and restoring it, the test would go on acting for the wrong one.
            App& current = App::Current();
            for (Watched& each : _watched) {
                const int now = each.count();
                // A count that rises by several in one frame gives one time, and one that falls
                // gives none but lowers `last`. A condition that goes 0, 1, 0, 1 is thus noted
                // twice.
                if (now > each.last) each.times.push_back(_sim.clock->Seconds());
                each.last = now;
            }
            current.MakeCurrent();
        };
    }
    ~Moments() { _sim.onFrame = {}; }
    // The frame hook holds this object's address: a copy would not be filled by it, yet would
    // empty the hook when it ends.
    Moments(const Moments&) = delete;

    // Starts from the present value, so a condition that already holds is noted once it has turned
    // false and then true again. The vector behind the returned reference keeps growing while
    // frames pass, for as long as this object lives.
    const std::vector<double>& Watch(std::function<int()> count) {
        App& current = App::Current();
        Watched& each = _watched.emplace_back(std::move(count));
        each.last = each.count();
        current.MakeCurrent();
        return each.times;
    }

private:
    struct Watched {
        std::function<int()> count;
        int last = 0;
        std::vector<double> times;
    };
    Simulation& _sim;
    // A list, because Watch hands out references into its elements; a vector would move them as it
    // grows.
    std::list<Watched> _watched;
};

TEST(Room, TwoUsersMeetInTheStudioAndOneSummonsTheOther) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    EXPECT_TRUE(LinkOf(host).IsMaster());
    // Players are numbered in the order in which they enter, so 2 is the user, looked up here from
    // the host's side.
    EXPECT_EQ(LinkOf(host).CurrentRoom()->FindPlayer(2)->Property("uuuid"), Value("user"));
    for (Client* client : {&host, &user}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>());

    // The host turns along kRight, so the place a metre ahead is the head's position plus kRight.
    // The user must land there and look back at the host, with a forward x close to -1.
    host.LookAt(HeadOf(host).position + kRight);
    host.MoveHand({HeadOf(host) * Vec3(-0.13f, 0, 0.4f), {}});
    host.Poke(host.At("SummonControl/Summon"), Side::Left);
    sim.Run(1s);
    EXPECT_LT(Distance(HeadOf(user).position, HeadOf(host).position + kRight), 0.1f);
    EXPECT_LT(HeadOf(user).Forward().x, -0.9f);
    EXPECT_FALSE(user.Find<voice::PlayerDebug>(scene::Search::All)->IsActive()) << "only for voice diagnostics";

    // The music stations that the room hands out are where the speakers look for them, however early they come.
    for (Client* client : {&host, &user}) {
        const auto speakers = client->FindAll<room_tools::DirectionalAudioSource>();
        EXPECT_EQ(speakers.size(), 2u);
        for (const auto& speaker : speakers) {
            EXPECT_TRUE(sim.RunUntil([&] { return bool(speaker->Station()); }, 3s)) << client->Profile();
        }
    }
}

TEST(Room, AUserHasAnAvatarBeforeTheRoomAndOthersSeeItUnderTheStandInName) {
    Simulation sim;
    sim.EditEntry("users", "user", {{"nick", ""}});
    Client& host = sim.Enter("host", "Studio");
    Client& colleague = sim.LogIn("user");
    // The same manager is asked before and after the join: the avatar made without a room must be
    // the very one that is taken into the room.
    const auto manager = colleague.Find<avatar::NetworkManager>();
    int connects = 0;
    colleague.Use();
    // Added before the join, so the single connect expected below covers the whole way from the
    // lobby into the room.
    manager->onConnect.Add([&] { ++connects; });
    sim.Run(2.5s);
    const Ref<scene::Node> own = manager->LocalAvatar();
    ASSERT_TRUE(own) << "without a room, the user has an avatar of their own";
    EXPECT_TRUE(own->IsWithin(*colleague.Ask(toolkit::Rig::PlayArea)));

    colleague.PokeTile("Studio");
    sim.AwaitRoom(colleague);
    sim.Run(1s);
    EXPECT_EQ(manager->LocalAvatar(), own);
    EXPECT_EQ(connects, 1);
    // The host knows the colleague by actor number, which also makes up the name of the remote
    // avatar's node.
    const int actor = LinkOf(colleague).Me().ActorNumber();
    const Ref<scene::Node> seen = host.Ask([&] { return scene::FindFirst<avatar::NetworkManager>()->AvatarOf(actor); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->name, fmt::format("RemoteAvatar-{}", actor));
    for (const Ref<scene::Node>& avatar : {seen, own}) {
        EXPECT_EQ(avatar->FindDeep("Highlighter")->Get<avatar::PlayerHighlighter>()->playerName->text, "QUORVI.viewer");
    }
}

TEST(Room, ABrokenSummonsOrPortalCallMovesNobody) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    const Vec3 before = HeadOf(user).position;
    // The messages below go out from the current client, so this makes the host their sender.
    host.Use();
    // In turn: nothing at all, a position without an angle, a NaN coordinate, an infinite angle,
    // and a text where the position belongs.
    const Value::Array summonses[] = {{},
                                      relay::Pack(kRight),
                                      {relay::ToWire(Vec3(NAN, 0, 0)), 0.f},
                                      {relay::ToWire(kRight), INFINITY},
                                      relay::Pack("here", 90.f)};
    for (const Value::Array& data : summonses) {
        relay::Client::Current().Raise(model::PhotonEvents::VRTK_SummonPlayersEvent, data);
    }
    // Portal calls with no data, with an empty workspace name, and with a number in place of the
    // name.
    for (const Value::Array& data : {Value::Array{}, relay::Pack(""), relay::Pack(7, true)}) {
        room::SystemCommands::Send(SystemCommandEnum::JoinNewWorkspace, data, {.receivers = relay::Receivers::All});
    }
    // Well formed, but for somebody else.
    room::SystemCommands::Send(SystemCommandEnum::JoinNewWorkspace, relay::Pack("workshop", true, std::vector{999}),
                               {.receivers = relay::Receivers::All});
    sim.Run(3s);
    EXPECT_LT(Distance(HeadOf(user).position, before), 0.01f);
    EXPECT_EQ(RoomOf(user), "studio");
    // Five broken summonses and three broken portal calls make 8. The well-formed call for actor
    // 999 is not dropped but ignored, and has a log line of its own.
    EXPECT_EQ(user.log.Count("Dropped a s"), 8);
    EXPECT_EQ(user.log.Count("A portal's command for others is ignored"), 1);
}

TEST(Room, ASummonsTwoIntoARowAndTheirVoicesShowOnTheOverlays) {
    Simulation sim;
    // Edited before anyone enters, so that all three clients load the workspace with the debugging
    // settings on.
    sim.EditConfig("studio", {{"debugAudio", true}, {"debugUi", true}});
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio"),
           &guest = sim.Enter("guest", "Studio");
    host.LookAt(HeadOf(host).position + kRight);
    host.MoveHand({HeadOf(host) * Vec3(-0.13f, 0, 0.4f), {}});
    host.Poke(host.At("SummonControl/Summon"), Side::Left);
    sim.Run(1s);
    const Vec3 ahead = HeadOf(host).position + kRight;
    // Read after the host has turned, since the row runs along the host's own right: the user
    // stands a metre ahead, the guest half a metre to the left of that.
    const Vec3 right = host.Ask([] { return toolkit::Rig::Head()->Right(); });
    // Drops the height, so that places on the floor are compared whatever the height of each head.
    auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
    EXPECT_LT(Distance(flat(HeadOf(user).position), flat(ahead)), 0.1f);
    EXPECT_LT(Distance(flat(HeadOf(guest).position), flat(ahead - right * 0.5f)), 0.1f)
        << "the next stands to the left";
    EXPECT_LT(HeadOf(guest).Forward().x, -0.9f);

    // The workspace asks for audio and interface debugging: every remote avatar shows what the voice chat knows.
    sim.Run(2s);
    const std::string hostVoice = host.Ask([] { return voip::VoiceSession::Current()->LocalName(); });
    const auto overlays = user.FindAll<voice::PlayerDebug>();
    // Of the three people, the user sees overlays on the other two. The host's voice name then
    // tells which of them belongs to the host.
    ASSERT_EQ(overlays.size(), 2u);
    const auto seen =
        std::ranges::find_if(overlays, [&](const auto& each) { return each->textId->text == "Id: " + hostVoice; });
    // The iterator is dereferenced next, so a missing overlay has to end the test here.
    ASSERT_NE(seen, overlays.end());
    const voice::PlayerDebug& overlay = **seen;
    EXPECT_TRUE(overlay.toggleTracking.isOn);
    EXPECT_TRUE(overlay.togglePositional.isOn) << "the voice plays from the avatar";
    EXPECT_EQ(overlay.textVolume->text, "Volume: 0.0000");
    EXPECT_TRUE(overlay.textChannels->text.starts_with("Channels Speaking"));

    // Around a photo: a remote tag leaves the picture and comes back, unless name tags are off.
    const auto tag = user.Ask([&] { return overlay.GetNode().GetInParents<avatar::PlayerHighlighter>(); });
    user.Use();
    // Hiding moves the tag's canvas to another layer, and within 0.2 s it returns to the default
    // one without a further call.
    rendering::AvatarManager::HideNametags();
    EXPECT_EQ(tag->canvas->Layer(), scene::layer::kDoNotCapture);
    sim.Run(0.2s);
    EXPECT_EQ(tag->canvas->Layer(), scene::layer::kDefault);
    EXPECT_TRUE(tag->canvas->IsActive());
    // These keys turn the name tags off for the user. The ShowNametags call that follows must
    // respect this and leave the canvas inactive.
    user.PressKeys({xr::Key::LeftControl, xr::Key::T});
    user.Use();
    rendering::AvatarManager::ShowNametags();
    sim.Run(0.2s);
    EXPECT_FALSE(tag->canvas->IsActive());
}

TEST(Room, TheSecondWaitsUntilItIsPreparedAndTheThirdFindsItFull) {
    Simulation sim;
    Client &first = sim.LogIn("tester"), &second = sim.LogIn("visitor");
    Ear ear(first);
    Moments moments(sim);
    // Stands in front of the conditions below, so that CurrentRoom() is read while the client is
    // in a room and not before.
    const auto inRoom = [](const Client& client) { return LinkOf(client).InRoom(); };
    const auto& spawned = moments.Watch(
        [&] { return inRoom(first) && first.Ask([] { return session::RestoreState::Current().isSpawningFinished; }); });
    const auto& opened = moments.Watch([&] { return inRoom(first) && LinkOf(first).CurrentRoom()->IsOpen(); });
    // Counts a log line and not a state, so that each retry that logs it again gives a time of its
    // own.
    const auto& waits =
        moments.Watch([&] { return second.log.Count("Waiting until workspace is prepared... retrying"); });
    const auto& entered =
        moments.Watch([&] { return inRoom(first) && LinkOf(first).CurrentRoom()->PlayerCount() > 1; });
    const auto& heard = moments.Watch([&] { return ear.heard[SystemSoundsEnum::UserEnteredSession]; });

    first.PokeTile("For Two");
    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(first) == "lab-pair"; }));
    EXPECT_FALSE(LinkOf(first).CurrentRoom()->IsVisible());

    second.PokeTile("For Two");
    EXPECT_TRUE(sim.RunUntil([&] { return second.Shows("Waiting until workspace is prepared... retrying"); }));
    sim.AwaitRoom(second);
    // One time each: the tools finished spawning once and the room opened once. A second opening
    // time would mean that it had closed in between.
    ASSERT_EQ(spawned.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    // The room looks for the spawned tools every tenth of a second, and opens 7 s after it has seen them.
    EXPECT_GE(opened[0] - spawned[0], 7 - 0.001) << "the room opens 7 s after the tools have spawned";
    // The upper bound adds up the 7 s, the tenth of a second that may pass before the next look at
    // the tools, and one frame, because times are noted after a frame.
    EXPECT_LE(opened[0] - spawned[0], 7.1 + sim.frameSeconds + 0.001)
        << "the room opens 7 s after the tools have spawned";
    // It takes two waits to have a gap to measure; with fewer, the loop below would not run at
    // all.
    ASSERT_GE(waits.size(), 2u);
    for (size_t each = 1; each < waits.size(); ++each) EXPECT_NEAR(waits[each] - waits[each - 1], 5, 0.5);

    // The first and the second fill this room for two, so the third must be told of the limit and
    // not to wait.
    Client& third = sim.LogIn("colleague");
    third.PokeTile("For Two");
    EXPECT_TRUE(sim.RunUntil([&] { return third.Shows("Client limit reached"); }));
    // The sound follows the second's entry by about 10 s, so it may still be to come at this
    // point.
    EXPECT_TRUE(sim.RunUntil([&] { return !heard.empty(); }, 10s));
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_NEAR(heard[0] - entered[0], 10, 0.1) << "the newcomer has had time to appear";
    // Once, though two more people tried to join: the third did not get in, so there is no sound
    // for them.
    EXPECT_EQ(ear.heard[SystemSoundsEnum::UserEnteredSession], 1);
}

TEST(Room, AHeadsetUserMastersTheRoomTheDesktopIsSecondAndTakesOver) {
    Simulation sim;
    const ClientOptions headset{.system = OperatingSystem::Android};
    // The headsets enter first, which makes the host the master. The desktop comes last and must
    // still be chosen as the second.
    Client &master = sim.Enter("host", "Studio", headset), &wearer = sim.Enter("user", "Studio", headset);
    Client& desktop = sim.Enter("guest", "Studio");
    // The room property holds the second's actor number as a byte. It is read through the given
    // client, and so shows what that client has been told.
    const auto secondary = [](const Client& client) { return LinkOf(client).CurrentRoom()->Property("SMCL").AsByte(); };
    // A newcomer's arrival is let settle for a minute before the choice is made again.
    ASSERT_TRUE(sim.RunUntil([&] { return secondary(wearer) == LinkOf(desktop).Me().ActorNumber(); }, 70s))
        << "a desktop is the steadiest";

    // A frozen master cannot hand anything over, so the others have to notice its silence. The
    // takeover must come after more than 3 s and within 6 s.
    master.frozen = true;
    const double frozenAt = sim.clock->Seconds();
    ASSERT_TRUE(sim.RunUntil([&] { return LinkOf(desktop).IsMaster(); }, 6s));
    EXPECT_GT(sim.clock->Seconds() - frozenAt, 3) << "only after more than 3 s of silence";
    // With the old master frozen, the wearer is the one left to become second to the desktop.
    EXPECT_TRUE(sim.RunUntil([&] { return secondary(desktop) == LinkOf(wearer).Me().ActorNumber(); }, 5s));

    // A pausing master can still pass the role on itself, unlike a frozen one, so 0.2 s must be
    // enough.
    desktop.Use().SetPaused(true);
    sim.Run(0.2s);
    EXPECT_TRUE(LinkOf(wearer).IsMaster()) << "a pausing master hands over at once";
}

TEST(Room, TheMasterTakesANewTitleAndLimitWithinHalfAMinute) {
    Simulation sim;
    sim.EditConfig("studio", {{"restrictToMaxUsers", true}, {"numMaxUsers", 20}});
    Client& host = sim.Enter("host", "Studio");
    EXPECT_EQ(LinkOf(host).CurrentRoom()->MaxPlayers(), 20);

    // The title lies in the workspace's entry and the limit in its config. Both are changed while
    // the host is already in the room.
    sim.EditEntry("workspaces", "studio", {{"name", "Atelier"}});
    sim.EditConfig("studio", {{"numMaxUsers", 30}});
    // Half a minute and a second to spare. The title is not waited for: it has to be there by the
    // time the limit has changed.
    EXPECT_TRUE(sim.RunUntil([&] { return LinkOf(host).CurrentRoom()->MaxPlayers() == 30; }, 31s));
    EXPECT_EQ(session::Workspace::Loaded().Config->title, "Atelier");
}

TEST(Room, OnlyTheMastersTimeOutSendsEveryoneBackToTheLobby) {
    Simulation sim;
    Client &master = sim.Enter("tester", "One Minute"), &other = sim.Enter("visitor", "One Minute");
    Ear ear(other);
    Moments moments(sim);
    const auto& gone = moments.Watch([&] { return RoomOf(other).empty(); });
    const auto& masterGone = moments.Watch([&] { return RoomOf(master).empty(); });
    // Making the Ear left `other` current, and Watch puts the current client back. This call and
    // the commands below therefore come from the one who is not the master.
    room::Connection::DisconnectAllClients();
    // New masters given as the number 1, as the text "2" and not at all. None of these may move
    // the role.
    for (const Value::Array& forged : {Value::Array{1}, Value::Array{"2"}, Value::Array{}}) {
        room::SystemCommands::Send(SystemCommandEnum::SetMasterClient, forged, {.receivers = relay::Receivers::All});
    }
    // Gives the calls above time to do harm if they could, before the test looks at who is still
    // in the room and who is its master.
    sim.Run(2s);
    EXPECT_TRUE(LinkOf(other).InRoom());
    EXPECT_TRUE(LinkOf(master).IsMaster());

    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(other).empty(); }, 60s));
    EXPECT_EQ(ear.heard[SystemSoundsEnum::ForcedDisconnect], 1);
    // Has to be read now, while the master is still in the room for its last seconds: nobody new
    // may come in while it saves.
    EXPECT_FALSE(LinkOf(master).CurrentRoom()->IsOpen());
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(master) && IsInLobby(other); }));
    EXPECT_FALSE(sim.LastSave("lab-timed", "tools").IsNull());
    ASSERT_EQ(masterGone.size(), 1u);
    EXPECT_NEAR(masterGone[0] - gone[0], 5, 0.3) << "the master's save has 5 s to get through";
}

TEST(Room, InADebugSessionTheLogFollowsTheRoomAndKeysTakeTheMasterLeaveAndSendEveryoneOut) {
    Simulation sim;
    sim.EditConfig("studio", {{"debugUi", true}, {"debug", true}});
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    Client& guest = sim.Enter("guest", "Studio");
    // Where each joined, and from the time that messages flow, the room service's news.
    const std::string server = LinkOf(host).ServerAddress();
    EXPECT_TRUE(host.log.Has(fmt::format("Joined room \"{}\" in region ", RoomOf(host))));
    EXPECT_TRUE(host.log.Has(fmt::format(" Master:{} Proxy: Region:", server)));
    EXPECT_TRUE(host.log.Has(fmt::format(" NS:{} Server:{})", server, server)));
    EXPECT_EQ(guest.log.Count("Joined Room (Room '"), 1);
    // The guest is the third to enter, so the host's log gives them the number 3.
    EXPECT_TRUE(host.log.Has("entered: #3 '"));
    EXPECT_TRUE(guest.Ask([] { return relay::SupportLogger::Kept()->IsBound(); }));
    // The user takes the role while the host is still there, so the guest is no master after the
    // host has left. The last step of the test depends on that.
    user.PressKeys({xr::Key::LeftControl, xr::Key::M});
    EXPECT_TRUE(sim.RunUntil([&] { return LinkOf(user).IsMaster(); }, 3s));

    // This key takes out the host who presses it; the guest must stay in the room.
    host.PressKeys({xr::Key::Escape});
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(host); }, 30s));
    EXPECT_TRUE(LinkOf(guest).InRoom());

    // With the debug interface on, anyone may send everyone out, not only the master.
    ASSERT_FALSE(LinkOf(guest).IsMaster());
    guest.PressKeys({xr::Key::LeftControl, xr::Key::Q, xr::Key::Z});
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(user) && IsInLobby(guest); }, 30s));
}

TEST(Room, TheLastUserPresentSavesWhenTheirTimeIsUp) {
    Simulation sim;
    sim.EditConfig("studio", {{"disconnectUsers", true}, {"disconnectAfterMinutes", 1}});
    Client& host = sim.Enter("host", "Studio");
    // The user comes in and leaves at once, so that the host is the last one present in a room
    // that has held two.
    LinkOf(sim.Enter("user", "Studio")).LeaveRoom();
    int saves = 0;
    // Connection::Current() belongs to the current client, so the host is made current before the
    // handler is added to its connection.
    host.Use();
    room::Connection::Current().OnForceSave.Add([&] { ++saves; });
    Moments moments(sim);
    const auto& saved = moments.Watch([&] { return saves; });
    const auto& left = moments.Watch([&] { return host.Ask([] { return room::Connection::Current().IsLeaving; }); });
    // The limit is one minute; the other 10 s leave room for the save, the fade and the return to
    // the lobby.
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(host); }, 70s));
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(!saved.empty() && !left.empty());
    EXPECT_NEAR(left[0] - saved[0], 3, 0.1) << "it lingers for the save, then fades out";
}

TEST(Room, AUserWhoWasCutOffComesBackToTheSameLocation) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    // The reference turns empty when the scene is unloaded. Testing it afterwards tells a return
    // to the same location from a fresh load of it.
    const Ref<scene::Scene> studio = user.Ask([] { return scene::FindScene("Studio"); });
    // Two rounds with the same clients: first the app is paused while the link is cut, then it
    // keeps running.
    for (bool whilePaused : {true, false}) {
        user.Use().SetPaused(whilePaused);
        user.device->cutOff = true;
        // The link is not given up at once, so the test waits for the room to be gone, and then
        // stays offline for 3 s more before the link returns.
        ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(user).empty(); }));
        sim.Run(3s);
        user.device->cutOff = false;
        user.Use().SetPaused(false);
        sim.AwaitRoom(user);
        EXPECT_TRUE(studio);
        // The host must count two: the one who came back is neither missing nor there twice.
        EXPECT_EQ(host.Ask(room::Connection::ActivePlayerCount), 2);
    }
}

// While the relay is away the connection panel checks the room service; the reconnection that gets through is left
// in the room it joins.
TEST(Room, AUserWhoseRelayWasAwayStaysInTheRoomItComesBackTo) {
    Simulation sim;
    Client& user = sim.Enter("user", "Studio");
    const Ref<room_flow::DebugInfoPanel> panel = user.Find<room_flow::DebugInfoPanel>(scene::Search::All);
    sim.network.SetDown(Simulation::kRelayHost, true);
    // The reference is tested before IsShown, as the panel may be missing or destroyed. In the
    // last check, a panel that is gone counts as not shown.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return panel && panel->IsShown(); }); }, 60s));
    sim.network.SetDown(Simulation::kRelayHost, false);
    sim.AwaitRoom(user);
    // Time for a check of the room service that is still under way to pull the user out again, if
    // it could.
    sim.Run(15s);
    EXPECT_TRUE(LinkOf(user).InRoom()) << EnumName(LinkOf(user).State());
    EXPECT_FALSE(user.Ask([&] { return panel && panel->IsShown(); }));
}

TEST(Room, AUserWhoLeavesWhileCutOffEndsUpInTheLobby) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    user.device->cutOff = true;
    const Pose head = user.At("Head").WorldPose();
    // Brings the left hand up before the face, 0.4 m ahead and a little below the eyes. It points
    // to the head's right with its upper side towards the face, ready for the buttons on the
    // wrist.
    user.MoveHand(head * Pose{{0.03f, -0.05f, 0.4f}, LookRotation(kRight, -kForward)}, Side::Left);
    user.Wait(0.4f);
    // The buttons follow from one another: the watch opens the menu, the menu asks for
    // confirmation. The 0.6 s let the next one appear before it is poked.
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.6f);
    }
    // The leave was asked for without a link. When the link returns after 20 s, the wish must
    // still hold and the user must not go back into the room.
    sim.Run(20s);
    user.device->cutOff = false;
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(user); }, 60s)) << EnumName(LinkOf(user).State());
    EXPECT_EQ(host.Ask(room::Connection::ActivePlayerCount), 1);
    EXPECT_TRUE(LinkOf(host).IsMaster());
}

// The host enters as a host again: the room's end takes none of the rights that the workspace gives it.
TEST(Room, ARoomThatEndedMeanwhileIsEnteredAfresh) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // Asked afresh at each call, since the user object may be another one after the host has
    // entered again. Without a user the role is none.
    const auto role = [&] {
        return host.Ask([] {
            const auto& user = session::SessionManager::Current().UserObject;
            return user ? user->role.GetRole() : model::UserRoleEnum::none;
        });
    };
    ASSERT_EQ(role(), model::UserRoleEnum::host);
    const Ref<scene::Scene> studio = scene::FindScene("Studio");
    host.device->cutOff = true;
    // Nobody else is in the room, so it ends during these 50 s. The host must then load the
    // location again, which shows in the old scene's reference turning empty.
    sim.Run(50s);
    host.device->cutOff = false;
    EXPECT_TRUE(sim.RunUntil([&] { return !studio; }));
    sim.AwaitRoom(host);
    EXPECT_EQ(role(), model::UserRoleEnum::host);
}

TEST(Room, OneCutOffWhileOthersStartTheRoomAgainTakesTheirRoomAsTheyHaveIt) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<scene::Scene> studio = scene::FindScene("Studio");
    // The ids of the lines in one client's store, in the store's order, so that two clients'
    // drawings can be compared as lists.
    const auto lines = [](const Client& client) {
        return client.Ask([] {
            std::vector<int> ids;
            for (const Ref<drawing::VRLine>& line : drawing::VRDrawManager::Find()->GetAllLines())
                ids.push_back(line->lineId);
            return ids;
        });
    };
    // A line drawn once the link is cut reaches nobody. Once the link is given up, the relay lets the one who comes
    // start the room again from its save.
    host.device->cutOff = true;
    host.Ask([] {
        const Ref<drawing::VRDrawManager> store = drawing::VRDrawManager::Find();
        const int id = store->AddNewLine({0, 1, 1}, 0.01f, 0.01f, kWhite, 0, 0, true);
        store->UpdateLine(id, {0.2f, 1, 1}, true, false, true);
    });
    // The host does hold the line it drew offline. Without this check, equal lists at the end
    // would say little.
    ASSERT_EQ(lines(host).size(), 1u);
    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(host).empty(); }));
    // The host is still cut off here, so the user starts the room with nobody there to tell of the
    // extra line.
    Client& user = sim.Enter("user", "Studio");
    host.device->cutOff = false;
    EXPECT_TRUE(sim.RunUntil([&] { return !studio; }, 60s)) << "the host goes in again";
    sim.AwaitRoom(host);
    sim.Run(10s);
    // Had the host kept its offline line for itself, its list would differ from the user's.
    EXPECT_EQ(lines(host), lines(user));
    EXPECT_EQ(host.Ask(room::Connection::ActivePlayerCount), 2);
    EXPECT_EQ(user.Ask(room::Connection::ActivePlayerCount), 2);
}

TEST(Room, APortalLeadsToItsPlaceInAnotherWorkspaceUnlessItIsRefused) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &guest = sim.Enter("guest", "Studio");
    const Ref<room_flow::ToolPortal> portal = host.Find<room_flow::ToolPortal>();
    // The place to arrive at is set on the host's own copy of the portal, as the host is the one
    // who travels.
    portal->spawnLocation = {true, {2, 0, 1}, {}};
    host.StandAt(portal->GetNode().Position());

    // Answers a request that mentions the workshop, in its address or its body, with a 403. An
    // empty optional lets other requests through.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url + request.body, "workshop")) return {};
        return net::Response{403, R"({"statusCode": 403, "error": {"description": "Closed today"}})"};
    };
    host.Poke("Portal/Post/Card/Travel");
    EXPECT_TRUE(sim.RunUntil([&] { return host.Shows("Closed today"); }, 11s));
    // The title of the message on show, or an empty text when there is none, so the same call sees
    // the refusal come and go.
    const auto refusal = [&] {
        return host.Ask([] {
            const session::StatusMessage& shown = session::MessageQueue::Current().Shown();
            return shown ? shown->title : std::string();
        });
    };
    EXPECT_EQ(refusal(), "Workspace Access");
    sim.Run(6s);
    EXPECT_EQ(refusal(), "") << "the refusal closes after 5 s";
    EXPECT_EQ(RoomOf(host), "studio");

    // Requests pass again from here. The same portal must now work, so the refusal may leave
    // nothing behind that blocks it.
    sim.intercept = {};
    host.Poke("Portal/Post/Card/Travel");
    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(host) == "workshop"; }, 60s));
    sim.AwaitRoom(host);
    // The height is projected away: anywhere within a metre of (2, 0, 1) on the floor counts as
    // arrived.
    EXPECT_LT(Length(ProjectOnPlane(HeadOf(host).position - Vec3(2, 0, 1), kUp)), 1);
    EXPECT_EQ(RoomOf(guest), "studio");
}

TEST(Room, APortalTakesThoseInItAlongAndTheSavingMasterLast) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &guest = sim.Enter("guest", "Studio");
    Client& bystander = sim.Enter("user", "Studio");
    const Vec3 portal = host.Find<room_flow::ToolPortal>()->GetNode().Position();
    host.StandAt(portal);
    // At 0.3 m from the portal's position, the guest is still to be taken along. The bystander is
    // not placed there and must stay behind.
    guest.StandAt(portal + Vec3(0.3f, 0, 0));
    sim.Run(1s);
    // The host's lobby loads on the way in. The guest came in the same way, so the number serves
    // for both. If it is unchanged after the journey, they went from room to room without the
    // lobby.
    const int lobbies = host.log.Count("Start Loading Lobby Scene");

    host.Poke("Portal/Post/Card/Travel");
    const double pressed = sim.clock->Seconds();
    std::map<const Client*, double> left;
    // Called from the condition below, it keeps the first time at which each person was seen
    // outside the studio, and later calls do not overwrite it.
    const auto note = [&] {
        for (const Client* each : {&host, &guest, &bystander}) {
            if (!left.contains(each) && RoomOf(*each) != "studio") left[each] = sim.clock->Seconds();
        }
        return left.size() >= 2;
    };
    // Two departures could include the bystander, so the host and the guest are asked for by name
    // before their times are read.
    ASSERT_TRUE(sim.RunUntil([&] { return note() && left.contains(&host) && left.contains(&guest); }, 40s));
    EXPECT_GE(left[&guest] - pressed, 10) << "the portal waits 10 s";
    EXPECT_LT(left[&guest] - pressed, 11.5) << "then fades out";
    EXPECT_NEAR(left[&host] - left[&guest], 5, 0.5) << "the saving master last";
    for (Client* traveller : {&host, &guest}) {
        ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(*traveller) == "workshop"; }, 60s));
        sim.AwaitRoom(*traveller);
        EXPECT_EQ(traveller->log.Count("Start Loading Lobby Scene"), lobbies);
    }
    EXPECT_EQ(RoomOf(bystander), "studio");
}

TEST(Room, ALocationWithoutAPlaceForTheUserIsLeft) {
    Simulation sim;
    Client& user = sim.Enter("host", "Studio");
    // Both kinds of component go, the spawn managers and the location configs, so that no place is
    // left for the user.
    for (const auto& manager : user.FindAll<tooling::SpawnManager>()) manager->Destroy();
    for (const auto& config : user.FindAll<lobby::LocationConfig>()) config->Destroy();
    EXPECT_TRUE(sim.RunUntil([&] { return IsInLobby(user); }, 31s));
}

TEST(Room, WhatOneUserDoesAtTheSharingTableOthersSeeAndALatecomerFindsSo) {
    Simulation sim;
    // Changed before anyone enters, so that the two first clients and the latecomer all load the
    // studio with the same scenes.
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    const std::string panel = "Sharing/For everyone in the room/", table = "Sharing/Shared/";
    const auto knobOf = [&](const Client& client) { return client.At(panel + "Slider/Knob").LocalPosition().x; };
    const auto hasNoteOnBoard = [&](const Client& client) { return bool(client.FindNode(table + "Board/Note")); };
    const float start = knobOf(a);

    // The slider, dragged by its knob with the trigger held.
    scene::Node& knob = a.At(panel + "Slider/Knob");
    // The knob is touched, held, pulled and let go as by a person, and no value is set directly.
    // What reaches the other client thus comes from the handling itself.
    a.StandBefore(knob, 0.4f);
    a.Touch(knob);
    a.Press(Button::Trigger);
    a.MoveHandBy({0.25f, 0, 0}, Side::Right, 1);
    a.LetGo(Button::Trigger);
    a.RestHand();
    sim.Run(1s);
    // The knob need follow just a part of the 0.25 m pull. What has to agree is its place on both
    // clients, to within 0.01.
    EXPECT_GT(knobOf(a), start + 0.1f);
    EXPECT_NEAR(knobOf(b), knobOf(a), 0.01f);

    // The note, stuck on the board, and the spinner hidden.
    EXPECT_TRUE(b.FindNode(table + "Toggled/Spinner"));
    a.Poke(a.At(panel + "Attach"));
    a.Poke(a.At(panel + "Hide"));
    sim.Run(0.5s);
    EXPECT_TRUE(hasNoteOnBoard(b));

    // The guest comes in after the changes and has seen none of their messages, so it has to be
    // told the state as it now stands.
    Client& c = sim.Enter("guest", "Studio");
    for (Client* client : {&a, &b, &c})
        EXPECT_EQ(client->log.Errors(), std::vector<std::string>()) << client->Profile();
    // Only the host who opened the room, its master, sees the card for a master host.
    const std::string masterHost = "Parts/Small parts/Master host/Card";
    EXPECT_TRUE(a.FindNode(masterHost));
    EXPECT_FALSE(b.FindNode(masterHost) || c.FindNode(masterHost));
    EXPECT_NEAR(knobOf(c), knobOf(a), 0.01f);
    EXPECT_TRUE(hasNoteOnBoard(c));
    EXPECT_FALSE(c.FindNode(table + "Toggled/Spinner"));
}

TEST(Room, TheHallsSwitchesAndAHiddenPlantReachEveryoneAndWhatWasOffStaysOff) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    // Stands before the switch, presses it, and lets half a second pass so that the change can
    // reach the other client as well.
    const auto press = [&](Client& client, const std::string& path) {
        client.StandBefore(client.At(path));
        client.Poke(client.At(path));
        sim.Run(0.5s);
    };

    // Water and plants go and come back for both, whoever switches.
    const std::string surfaces = "Surfaces/F1 counts the instances/";
    for (const char* name : {"Water", "Plants"}) {
        // A switches off and B switches on again, so the state must follow presses from either
        // client and not just from the one who began.
        for (auto [client, shown] : {std::pair(&a, false), {&b, true}}) {
            press(*client, surfaces + name + " switch");
            for (Client* each : {&a, &b}) {
                const auto location = each->Ask([] { return rendering::LocationPerformanceController::Instance(); });
                ASSERT_TRUE(location);
                const auto& objects = std::string(name) == "Water" ? location->disableWater : location->disablePlants;
                // With an empty list the loop below would pass without having checked anything.
                ASSERT_FALSE(objects.empty());
                for (const Ref<scene::Node>& object : objects)
                    EXPECT_EQ(object->IsActiveSelf(), shown) << name << " " << each->Profile();
            }
        }
    }

    // The plant behind the screen, hidden as a canvas hides what is snapped to it. B had switched its soil off.
    const std::string culling = "Culling/Step round the screen/";
    const auto plantOf = [](Client& client) -> scene::Node& { return client.At("Culling/Plant"); };
    const auto drawn = [](scene::Node& plant, const char* part) {
        return plant.Find(part)->Get<graphics::Renderer>()->IsEnabled();
    };
    // Done on B's copy alone, and before the plant is hidden. Hiding has to keep in mind what was
    // already off, or showing the plant again would switch B's soil on.
    b.Ask([&] { plantOf(b).Find("Soil")->Get<graphics::Renderer>()->SetEnabled(false); });
    // One switch does both: the first press hides the plant, the second brings it back.
    for (bool hidden : {true, false}) {
        press(a, culling + "Hide switch");
        for (Client* each : {&a, &b}) {
            each->Use();
            scene::Node& plant = plantOf(*each);
            EXPECT_EQ(drawn(plant, "Leaves"), !hidden) << each->Profile();
            EXPECT_EQ(plant.Get<physics::Collider>()->IsEnabled(), !hidden) << each->Profile();
            EXPECT_EQ(plant.Get<rendering::Occludable>()->WasToldInvisible(), hidden) << each->Profile();
        }
    }
    EXPECT_TRUE(a.Ask([&] { return drawn(plantOf(a), "Soil"); }));
    EXPECT_FALSE(b.Ask([&] { return drawn(plantOf(b), "Soil"); }));
    for (Client* client : {&a, &b}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>()) << client->Profile();
}

TEST(Room, WhatFallsOutOfTheRoomGoesForEveryone) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    for (Client* client : {&host, &user}) {
        client->Use();
        // Registered with each client, because a spawn by one makes a copy on the other, which has
        // to know the template too.
        scene::RegisterTemplate("Pebble", [](scene::Node& node) {
            room::AddTransformView(node);
            physics::AddSphereCollider(node, 0.1f);
            node.Add<physics::Body>();
        });
    }
    // The loop above left the user current, so the user is the one who spawns, and `pebble` refers
    // to the user's copy. The host's copy is looked up by its name.
    const Ref<scene::Node> pebble = relay::Views::Current().Spawn("Pebble", {{0, -15, 0}});
    sim.Run(0.3s);
    EXPECT_TRUE(host.FindNode("Pebble(Clone)"));
    EXPECT_TRUE(sim.RunUntil([&] { return !pebble && !host.FindNode("Pebble(Clone)"); }, 5s));

    // What can be put back is put back, and stays.
    struct Boomerang : scene::Component, room::IRespawnable {
        // Besides counting and moving the thing back to a height of 1, it stops the body; with its
        // falling speed kept, it would go on downwards at once.
        void Respawn() override {
            ++respawns;
            GetNode().SetPosition({0, 1, 0});
            Get<physics::Body>()->SetVelocity({});
        }
        int respawns = 0;
    };
    scene::Node& boomerang = scene::Node::Create("Boomerang");
    boomerang.SetPosition({0, -15, 0});
    physics::AddSphereCollider(boomerang, 0.1f);
    boomerang.Add<physics::Body>();
    // The pebble had neither this tag nor the interface, and was removed. With both, the same fall
    // must lead to Respawn.
    boomerang.Add<core::TagComponent>().AddTag(room::IRespawnable::kTag);
    const Ref<Boomerang> thrown(&boomerang.Add<Boomerang>());
    EXPECT_TRUE(sim.RunUntil([&] { return thrown->respawns > 0; }, 5s));
    EXPECT_TRUE(Ref(&boomerang));

    // The studio's ball, dropped by its owner, is back on the window seat for both.
    const auto ballOf = [](const Client& client) { return client.FindNode("Window Ball"); };
    // Noted before the ball is moved, as this is where it must come back to on both clients.
    const Vec3 seat = ballOf(host)->Position();
    host.Use();
    ballOf(host)->SetPosition({0, -15, 0});
    const Ref<objects::PhysicObject> dropped = ballOf(host)->Get<objects::PhysicObject>();
    // With physics active and the kinematic state off, the ball falls freely from below the room.
    dropped->ActivatePhysics();
    dropped->SetKinematicState(false);
    const auto isBack = [&](const Client& client) {
        return ballOf(client) && Distance(client.Ask([&] { return ballOf(client)->Position(); }), seat) < 0.05f;
    };
    EXPECT_TRUE(sim.RunUntil([&] { return ballOf(host)->Get<objects::Respawnable>()->Respawns() == 1; }, 5s));
    EXPECT_TRUE(sim.RunUntil([&] { return isBack(host) && isBack(user); }, 5s));
    // A second more, to see that the ball stays on its seat and does not set off again.
    sim.Run(1s);
    EXPECT_TRUE(isBack(user));
    // On the user's side the ball came back through the host's move, so the user's own counter
    // stays at 0.
    EXPECT_EQ(user.Ask([&] { return ballOf(user)->Get<objects::Respawnable>()->Respawns(); }), 0)
        << "only its owner puts it back";
}

TEST(ConnectionPanel, ItSaysWhichServiceFailsAndAJoinGivesUp) {
    Simulation sim;
    // Down before anyone arrives, while the back end still answers. It is this mixture that makes
    // the panel speak of a firewall.
    sim.network.SetDown(Simulation::kRelayHost, true);
    // The panel speaks to whoever is not logged in yet.
    Client& stranger = sim.Arrive("guest");
    Ear ear(stranger);
    EXPECT_TRUE(sim.RunUntil([&] { return stranger.Shows("You may have a firewall problem"); }));
    const Ref<room_flow::DebugInfoPanel> panel = stranger.Find<room_flow::DebugInfoPanel>();
    const auto backEnd = [&] { return panel->authServer->stateString->text; };
    EXPECT_EQ(backEnd(), "Connected");
    EXPECT_EQ(panel->photonServerConnection->image->color, (Color{0.8f, 0, 0.24f}));
    const Pose head = HeadOf(stranger);
    // Distance and direction are measured on the floor plane. A dot product above 0.95 lets the
    // panel stand up to about 18 degrees beside the line of sight.
    const Vec3 ahead = ProjectOnPlane(stranger.Ask([&] { return panel->GetNode().Position(); }) - head.position, kUp);
    EXPECT_NEAR(Length(ahead), 0.6f, 0.02f);
    EXPECT_GT(Dot(Normalized(ahead), Normalized(ProjectOnPlane(head.Forward(), kUp))), 0.95f);

    // The details scroll by whole lines, never past their end, and come back to the start.
    const std::string top = panel->photonDetails->text;
    // Three presses must reach the end and not pass it: what shows is the tail of the whole text,
    // and it fits. Three presses up bring back the full text.
    for (int press = 0; press < 3; ++press) stranger.Poke("ConnectionPanel/Card/Details/Down");
    EXPECT_TRUE(top.ends_with(panel->photonDetails->text));
    EXPECT_FALSE(panel->photonDetails->Layout().overflows);
    for (int press = 0; press < 3; ++press) stranger.Poke("ConnectionPanel/Card/Details/Up");
    EXPECT_EQ(panel->photonDetails->text, top);

    sim.network.SetDown(Simulation::kBackendHost, true);
    EXPECT_TRUE(sim.RunUntil([&] { return backEnd() == "Not reachable"; }, 60s));
    EXPECT_EQ(panel->authServer->image->color, (Color{0.8f, 0, 0.24f}));
    // With both of the server's services gone, the server is, and no firewall is blamed.
    EXPECT_TRUE(stranger.Shows("The server does not answer"));
    EXPECT_FALSE(stranger.Shows("firewall"));
    // Once, although the relay failed first and the back end later.
    EXPECT_EQ(ear.heard[SystemSoundsEnum::GuestNetworkProblems], 1);
    stranger.Poke("ConnectionPanel/Card/Close");
    EXPECT_FALSE(panel->IsShown());

    sim.network.SetDown(Simulation::kBackendHost, false);
    // The panel was closed just before, yet its checks go on, so its text can still tell that the
    // back end is back.
    EXPECT_TRUE(sim.RunUntil([&] { return backEnd() == "Connected"; }, 11s)) << "the line mends itself";
    // The back end answers again but the relay is still down, so the host can log in and pick a
    // tile while the join cannot succeed.
    Client& host = sim.LogIn("host");
    host.PokeTile("Studio");
    const double tried = sim.clock->Seconds();
    EXPECT_TRUE(sim.RunUntil([&] { return host.Shows("Session join failure. Please try again"); }));
    EXPECT_NEAR(sim.clock->Seconds() - tried, 10, 1.5) << "the join's watchdog";
    // The listing says so too, above the tiles it fetches afresh.
    EXPECT_TRUE(sim.RunUntil([&] {
        // The status node may not exist at the moment of asking, so it is tested before its text
        // is read.
        return host.Ask([] {
            const Ref<scene::Node> status = scene::FindNode("ListStatus/Text");
            return status && status->Get<graphics::TextRenderer>()->text == "Please try again";
        });
    }));

    sim.network.SetDown(Simulation::kRelayHost, false);
    // The relay is reachable again, but this client's link is now slow. The panel has to judge the
    // quality of a line that works.
    stranger.device->delay = 0.15;
    EXPECT_TRUE(sim.RunUntil([&] { return stranger.Shows("very bad"); }, 60s));

    // A login stops the checks; as no location follows, they start again half a minute later.
    stranger.Type(sim.PinOf("guest"));
    ASSERT_TRUE(sim.RunUntil([&] { return stranger.Ask(&session::LoginState::IsLoggedIn); }, 10s));
    stranger.Poke("ConnectionPanel/Card/Close");
    // After 25 s the half minute is not over, so the panel must still be closed. The 15 s that
    // follow reach to 40 s, past the point at which the checks start again.
    sim.Run(25s);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(sim.RunUntil([&] { return panel->IsShown(); }, 15s));
}

}  // namespace
}  // namespace atrium::test

/*
 * Runs three simulated clients in one room and checks which sync calls arrive in which of them. A
 * Screen puts a DisplaySyncManager on a networked object in one client and turns its events into
 * short texts. A test acts inside a client through Ask, or sends a raw call with Forge, runs the
 * simulation so that messages can travel, then compares and empties the texts. The client that
 * joins first is the master until a test hands the role on. The last two tests need no client.
 */
#include <gmock/gmock.h>

#include <limits>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Json.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::display {
namespace {

using namespace test;
using model::MediaType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kScreenView = 961;

/// A screen's sync layer on its networked object in one client, and what it heard.
struct Screen : Object {
    explicit Screen(Client& user) : user(user) {
        // Has to come before the node is made: Node::Create is not told which client the node
        // belongs to.
        user.Use();
        scene::Node& node = scene::Node::Create("Screen");
        node.Add<relay::View>([](relay::View& view) { view.sceneId = kScreenView; });
        sync = node.AddChild("Sync").Add<DisplaySyncManager>();
        // Times are written with two decimals, so 12 reads as 12.00 and differences below a
        // hundredth of a second do not show.
        sync->OnNetworkPlay.Add(this, [this](float time) { heard.push_back(fmt::format("play {:.2f}", time)); });
        sync->OnNetworkPause.Add(this, [this](float time) { heard.push_back(fmt::format("pause {:.2f}", time)); });
        sync->OnNetworkMediaChange.Add(this, [this](const std::shared_ptr<model::MediaNode>& media, bool autoPlay) {
            heard.push_back(fmt::format("media {} {}", media ? media->FilePath : "none", autoPlay));
        });
        sync->OnStateReceived.Add(this, [this](const DisplaySyncState& state) { heard.push_back(state.ToString()); });
        sync->OnNetworkDisplayConfig.Add(this, [this](const std::string& json) { heard.push_back("config " + json); });
        sync->OnNetworkWebUrl.Add(this, [this](const std::string& url) { heard.push_back("url " + url); });
        sync->OnPlayerJoinedGroup.Add(this, [this](int actor, const std::string& id, int ping) {
            heard.push_back(fmt::format("join {} {} {}", actor, id, ping));
        });
        sync->OnPlayRequested.Add(this, [this](int actor, float time) {
            heard.push_back(fmt::format("play asked by {} at {:.2f}", actor, time));
        });
        sync->OnPauseRequested.Add(this,
                                   [this](int actor) { heard.push_back(fmt::format("pause asked by {}", actor)); });
        sync->OnMediaChangeRequested.Add(this, [this](int actor, const std::shared_ptr<model::MediaNode>& media, bool) {
            heard.push_back(fmt::format("media asked by {}: {}", actor, media ? media->FilePath : "none"));
        });
        sync->OnVideoTimestampRequested.Add(this, [this](int actor) { heard.push_back("timestamp asked"); });
        sync->OnBecameMaster.Add(this, [this] { heard.push_back("became master"); });
        sync->OnMasterChanged.Add(this, [this] { heard.push_back("master changed"); });
    }

    int Actor() const {
        return user.Ask([this] { return sync->LocalPlayerId(); });
    }
    /// What it heard since the last look.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    /// A remote call as any peer could make it, past the sync layer's own checks.
    template <class... Args>
    void Forge(std::string_view name, const Args&... arguments) {
        // Target::Others leaves out the sender. The arguments go as they are given, which lets a
        // test send a text where the receiver expects a number.
        user.Ask([&] { relay::View::Of(*sync)->Call(relay::Target::Others, name, arguments...); });
    }

    Client& user;
    Ref<DisplaySyncManager> sync;
    std::vector<std::string> heard;
};

class Sync : public testing::Test {
protected:
    // The second of running lets the joins and the new objects settle. What was heard on the way
    // is thrown away, so a test starts with empty lists.
    Sync() {
        for (Client* user : {&master, &guest, &third}) screens.push_back(std::make_unique<Screen>(*user));
        sim.Run(1s);
        for (auto& screen : screens) screen->Heard();
    }

    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }
    Screen& C() { return *screens[2]; }

    Simulation sim;
    // Members are made in the order they are declared: the simulation first, then the host, who is
    // thereby first in the room and its master.
    Client &master = JoinStudio(sim, "host"), &guest = JoinStudio(sim, "user"), &third = JoinStudio(sim, "guest");
    // Held by pointer because the event handlers keep the address of their Screen, which must not
    // move when the vector grows. Declared last, so the screens go before the simulation whose
    // clients they refer to.
    std::vector<std::unique_ptr<Screen>> screens;
};

TEST_F(Sync, RequestsReachOnlyTheMasterAndItsDecisionsReachTheOthers) {
    ASSERT_TRUE(master.Ask([&] { return A().sync->IsMaster() && A().sync->CanSend(); }));
    guest.Ask([&] {
        B().sync->RequestPlay(5);
        B().sync->RequestPause();
        B().sync->RequestVideoTimestamp();
        B().sync->RequestMediaChange(std::make_shared<model::VideoNode>("clock.mp4"), true);
    });
    // The master asks as well, but its list below has a single timestamp entry, the one between
    // B's pause and B's media: its own request is not reported to it.
    master.Ask([&] { A().sync->RequestVideoTimestamp(); });
    sim.Run(0.5s);
    const int b = B().Actor();
    EXPECT_THAT(A().Heard(),
                ElementsAre(fmt::format("play asked by {} at 5.00", b), fmt::format("pause asked by {}", b),
                            "timestamp asked", fmt::format("media asked by {}: clock.mp4", b)));
    EXPECT_THAT(B().Heard(), IsEmpty());
    EXPECT_THAT(C().Heard(), IsEmpty());

    // A play comes with its time on the way; a pause as it was sent. A change of media reaches the sender too.
    master.Ask([&] {
        A().sync->BroadcastPlay(10);
        A().sync->BroadcastPause(12);
        A().sync->BroadcastMediaChange(nullptr, false);
    });
    sim.Run(0.5s);
    for (Screen* follower : {&B(), &C()}) {
        const std::vector<std::string> heard = follower->Heard();
        ASSERT_EQ(heard.size(), 3u);
        // Skips the word play and its blank, five characters, so "play 10.04" gives 10.04. The
        // master sent 10; the rest is the time on the way, which must show in hundredths.
        const float played = std::stof(heard[0].substr(5));
        EXPECT_GT(played, 10.0f);
        EXPECT_LT(played, 10.1f);
        EXPECT_EQ(heard[1], "pause 12.00");
        EXPECT_EQ(heard[2], "media none false");
    }
    EXPECT_THAT(A().Heard(), ElementsAre("media none false"));

    // The whole state to one newcomer; to one who has gone, an error and nothing.
    DisplaySyncState state;
    state.SetMedia(std::make_shared<model::ImageNode>("poster.jpg"));
    state.SetIsPlaying(true);
    state.SetCurrentTimestamp(3.5f);
    const int newcomer = C().Actor();
    master.Ask([&] {
        // C is addressed by its actor number, so B, a follower as well, must hear nothing. The
        // failed call to 99 must leave the first one as it was.
        A().sync->SendStateTo(newcomer, state);
        A().sync->SendStateTo(99, state);
    });
    sim.Run(0.5s);
    EXPECT_THAT(C().Heard(), ElementsAre(state.ToString()));
    EXPECT_THAT(B().Heard(), IsEmpty());
    EXPECT_TRUE(master.log.Has("[PhotonSyncManager] Cannot send state - player 99 not found"));
}

TEST_F(Sync, DecisionsFromAPeerWhoIsNotTheMasterAreRefused) {
    const int b = B().Actor();
    // Forge skips the sender's checks, so the refusal has to come from the receivers. An accepted
    // call would put its own text into the lists below, next to the join and the config.
    B().Forge("RPC_ReceivePlay", 1.0f);
    B().Forge("RPC_ReceiveMediaChange", std::string(R"({"FilePath":"file:///etc/passwd"})"), int(MediaType::Web), true);
    B().Forge("RPC_ReceiveState", DisplaySyncState().ToJson());
    // Anyone may join a group, send the geometry, or say which screen streams.
    guest.Ask([&] {
        B().sync->BroadcastJoinGroup("zone-1", 40);
        B().sync->BroadcastDisplayConfig(R"({"preset":"XL"})");
    });
    sim.Run(0.5s);
    for (Screen* other : {&A(), &C()}) {
        EXPECT_THAT(other->Heard(), ElementsAre(fmt::format("join {} zone-1 40", b), R"(config {"preset":"XL"})"));
    }
    EXPECT_TRUE(third.log.Has(fmt::format("RPC_ReceivePlay from player {}, who is not the master, was refused", b)));
    B().Heard();

    // A page's address comes also from the master of this client's group, and from nobody else.
    third.Ask([&] { C().sync->groupMaster = [b] { return b; }; });
    guest.Ask([&] { B().sync->BroadcastWebUrl("https://example.test/"); });
    sim.Run(0.5s);
    EXPECT_THAT(C().Heard(), ElementsAre("url https://example.test/"));
    EXPECT_THAT(A().Heard(), IsEmpty());
    master.Ask([&] { A().sync->BroadcastWebUrl("https://atrium.test/"); });
    sim.Run(0.5s);
    // B's list was last emptied before it sent its own address, so the single entry also shows
    // that B did not take that address from itself. C still listens to the room's master.
    for (Screen* screen : {&A(), &B(), &C()}) EXPECT_THAT(screen->Heard(), ElementsAre("url https://atrium.test/"));
}

TEST_F(Sync, MediaOfAnotherKindAndStatesThatDoNotReadArriveAsNothing) {
    master.Ask([&] {
        A().sync->BroadcastMediaChange(std::make_shared<model::WebNode>("https://atrium.test/", MediaType::WebStream),
                                       true);
    });
    // These come from the master and pass the check of the sender, so the content decides. An
    // unsuitable kind still arrives as a change, without media and with autoplay kept; the
    // unreadable state and the play with a text for its time raise no event.
    A().Forge("RPC_ReceiveMediaChange", std::string(R"({"FilePath":"chair.glb"})"), int(MediaType::Model), true);
    A().Forge("RPC_ReceiveState", std::string("{not json"));
    A().Forge("RPC_ReceivePlay", std::string("ten"));
    sim.Run(0.5s);
    EXPECT_THAT(B().Heard(), ElementsAre("media https://atrium.test/ true", "media none true"));
    EXPECT_TRUE(guest.log.Has("[PhotonSyncManager] Unknown media type: Model"));
    EXPECT_TRUE(guest.log.Has("[PhotonSyncManager] Failed to deserialize received state"));
}

TEST_F(Sync, AMasterSwitchTellsTheNewMasterAndTheOthersApart) {
    const int b = B().Actor();
    master.Ask([&] {
        const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
        room->SetMaster(*room->FindPlayer(b));
    });
    sim.Run(0.5s);
    EXPECT_THAT(B().Heard(), ElementsAre("became master"));
    EXPECT_THAT(A().Heard(), ElementsAre("master changed"));
    EXPECT_THAT(C().Heard(), ElementsAre("master changed"));

    // The former master's decisions count no more, and a request that reaches it goes unanswered.
    master.Ask([&] { A().sync->BroadcastPause(4); });
    third.Ask([&] { C().sync->RequestPause(); });
    // Goes to B and C alike. C is not the master and stays silent; B reports it, with A as the one
    // who asks.
    A().Forge("RPC_RequestPause");
    sim.Run(0.5s);
    EXPECT_THAT(C().Heard(), IsEmpty());
    EXPECT_THAT(A().Heard(), IsEmpty());
    EXPECT_THAT(B().Heard(), ElementsAre(fmt::format("pause asked by {}", C().Actor()),
                                         fmt::format("pause asked by {}", A().Actor())));
}

TEST(SyncTime, ServerTimeDifferencesWrapAndNeverRunBackwards) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max(), kBottom = std::numeric_limits<int32_t>::min();
    // Server time is a signed 32-bit count of milliseconds that wraps. From kTop - 50 to kBottom +
    // 69 is 50 steps to the top, one across and 69 beyond: 120 ms, or 0.12 s. A now that lies
    // before sent, such as 1000 against 1120, gives 0 and not a negative time.
    const struct {
        int32_t sent, now;
        float seconds;
    } cases[] = {{1000, 1120, 0.12f}, {1120, 1000, 0}, {kTop - 50, kBottom + 69, 0.12f}, {5, 4, 0}, {-10, 10, 0.02f}};
    for (const auto& each : cases) EXPECT_FLOAT_EQ(ServerSecondsSince(each.sent, each.now), each.seconds) << each.sent;
}

TEST(SyncState, TravelsAsOneJsonRecordAndReadsBadPartsAsNone) {
    DisplaySyncState state;
    // Compares the whole text, so a field that is renamed, moved or dropped fails here. A fresh
    // state writes its unset fields too.
    EXPECT_EQ(state.ToJson(), R"({"mediaJson":"","mediaType":1,"state":0,"timestamp":0.0,"volume":0.0,)"
                              R"("isLooping":false,"triggerContext":0,"triggerId":"","syncMode":0,)"
                              R"("displayConfigJson":"","serverTimestamp":0})");
    EXPECT_FALSE(state.Media());

    auto video = std::make_shared<model::VideoNode>("clock.mp4");
    video->posterPath = "poster.jpg";
    state.SetMedia(video);
    state.SetCurrentState(DisplayState::Playing);
    state.SetIsPlaying(false);
    EXPECT_EQ(state.CurrentState(), DisplayState::Playing) << "writing false leaves the state";
    state.SetVolume(0.25f);
    state.SetCurrentTriggerContext(TriggerContext::InsideGroup);
    state.SetCurrentTriggerId("zone");
    state.SetServerTimestamp(-7);
    state.SetDisplayConfiguration(DisplayConfiguration{.preset = "XL", .aspect = 1.5f});

    // The node's unset texts travel as empty ones, not as null.
    const Value node = ParseJson(ParseJson(state.ToJson())["mediaJson"].AsText());
    for (const char* key : {"Uid", "ThumbPath", "fullPosterPath"}) EXPECT_EQ(node[key], Value(std::string())) << key;
    EXPECT_EQ(node["posterPath"], Value(std::string("poster.jpg")));

    const std::optional<DisplaySyncState> read = DisplaySyncState::FromJson(state.ToJson());
    ASSERT_TRUE(read);
    // Media returns the base type, so the cast shows that the kind of node survived the trip as
    // well as its fields.
    auto media = std::dynamic_pointer_cast<model::VideoNode>(read->Media());
    ASSERT_TRUE(media);
    EXPECT_EQ(media->FilePath, "clock.mp4");
    EXPECT_EQ(media->posterPath, "poster.jpg");
    EXPECT_EQ(read->GetDisplayConfiguration()->preset, "XL");
    EXPECT_EQ(read->ToString(),
              "DisplaySyncState(Media=Video, State=Playing, Timestamp=0.00, Volume=0.25, "
              "Looping=false, Trigger=InsideGroup/zone, SyncMode=Synchronized, ServerTs=-7)");

    // The setter takes the text unread; it is the getter that finds it broken and returns nothing.
    state.SetDisplayConfigJson("{broken");
    EXPECT_FALSE(state.GetDisplayConfiguration());
    // No text, an array instead of a record, and a word where state wants a number: each makes the
    // whole record unreadable, rather than leaving a default in place of the bad part.
    for (const char* bad : {"", "[]", "{\"state\":\"playing\"}"}) EXPECT_FALSE(DisplaySyncState::FromJson(bad)) << bad;
}

}  // namespace
}  // namespace atrium::display

/*
 * Tests workspace loading, config refreshes and session stamps against a scripted back end and a
 * relay server on a virtual network. The fixture first loads a workspace asked for as "short",
 * which the back end names "w". A test then scripts a reply, awaits the call and looks at the
 * shared loaded workspace. Tests that need a room open one through the fixture, which makes the
 * client the one who created it.
 */
#include "foundation/api/tests/ScriptedBackEnd.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/relay/Login.h"
#include "server/relay/Relay.h"
#include "tests/network/VirtualNetwork.h"

namespace atrium::session {
namespace {

using namespace test;

struct OpenDoor : server::IAdmission {
    std::optional<server::RelayLogin> FindLogin(const std::string&) override {
        // The key is made from the same text that `OpenRoom` sets as the client's token; change
        // the two together.
        return {{"u1", relay::LoginKey("token")}};
    }
    server::Access Admit(const std::string&, const std::string&) override { return server::Access::Host; }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}
};

/// A base, so that it outlives the app.
struct RoomService {
    // The order matters: the door exists before the relay that is built on it, and the network,
    // which serves the relay, is destroyed first.
    OpenDoor door;
    server::Relay relay{door};
    std::optional<VirtualNetwork> network;
};

class Session : protected RoomService, public GatewayTest {
protected:
    Session() {
        // The tests compare with these values: the title "Old" and a restricted limit of 20 show
        // what a later call left alone.
        backEnd->Succeed("/app/workspace/short/data", R"({"id":"w","portals":[{}],"legals":[{}],
            "config":{"title":"Old","restrictToMaxUsers":true,"numMaxUsers":20}})");
        EXPECT_EQ(stage.Await(workspace.GetWorkspace(false)), "");
    }

    // Takes the inside of a JSON object: `"title":"New"` is sent as `{"config":{"title":"New"}}`,
    // since doubled braces stand for single ones. The reference points into the loaded workspace,
    // and a test may hold it across a second refresh, so the refresh has to update that object in
    // place.
    const model::WorkspaceConfigObject& Refresh(std::string_view config) {
        backEnd->Succeed("/app/workspace/w/data/config/refresh", fmt::format(R"({{"config":{{{}}}}})", config));
        EXPECT_EQ(stage.Await(workspace.GetWorkspaceConfigUpdate()).error, "");
        return Workspace::Loaded().Config.value();
    }

    relay::Room& OpenRoom(relay::RoomOptions options = {}) {
        network.emplace(stage.clock, 1).ServeRelay("relay.test", relay);
        network->Attach();
        // Provided after the network is attached, so that HTTP requests go to the scripted back
        // end, whatever attaching has set up.
        Provide<net::IHttp>(backEnd);
        relay::Client& client = relay::Client::Current();
        client.settings = {.server = "relay.test:5055", .token = "token"};
        client.Connect();
        // A room can only be created once the client is ready, and the room is only there to
        // return once it has been joined.
        stage.RunUntil([&] { return client.IsReady(); });
        client.CreateRoom("w", std::move(options));
        stage.RunUntil([&] { return client.InRoom(); });
        return *client.CurrentRoom();
    }

    Workspace workspace{"short"};
};

TEST_F(Session, TheWorkspaceTakesTheBackEndsIdAndAFailureStoresNothing) {
    EXPECT_EQ(Workspace::Loaded().Config->id, "w");
    backEnd->Refuse("", 403, "Locked");
    EXPECT_EQ(stage.Await(workspace.GetWorkspace(false)), "Locked");
    EXPECT_EQ(Workspace::Loaded().Config->title, "Old");

    // An empty object is no workspace: it throws, where a refusal comes back as an error text.
    backEnd->Succeed("", "{}");
    EXPECT_THROW(stage.Await(workspace.GetWorkspace(false)), ValueError);

    // Disposing drops the legals, but the portals stay loaded.
    Workspace::Dispose();
    EXPECT_TRUE(Workspace::Loaded().Legals.empty());
    EXPECT_EQ(Workspace::Loaded().Portals.size(), 1u);

    // An answer without an id keeps the one asked for.
    Workspace own{"own"};
    // The id inside the config does not count either; it is overruled by the workspace's own.
    backEnd->Succeed("", R"({"config":{"id":"other"}})");
    EXPECT_EQ(stage.Await(own.GetWorkspace(false)), "");
    EXPECT_EQ(own.WorkspaceId(), "own");
    EXPECT_EQ(Workspace::Loaded().Config->id, "own");
}

TEST_F(Session, OnlyTheMasterTakesMoreThanTitleAndDebugFlagsFromARefresh) {
    constexpr const char* kChanged =
        R"("title":"New","debugUi":true,"saveState":true,"toolEditMode":true,"chairs":true)";
    const model::WorkspaceConfigObject& config = Refresh(kChanged);
    // The reply does not mention `restrictToMaxUsers`, so its old value true shows that the rest
    // of the reply was passed over.
    EXPECT_TRUE(config.title == "New" && config.debugUi && config.restrictToMaxUsers);
    EXPECT_FALSE(config.saveState || config.toolEditMode);

    OpenRoom();
    Refresh(kChanged);
    // Having created the room, the client is now its master, and the same reply counts for more.
    // `restrictToMaxUsers` falls to false because the reply leaves it out, while `chairs` stays
    // false although the reply sets it.
    EXPECT_TRUE(config.saveState && config.toolEditMode);
    EXPECT_FALSE(config.chairs || config.restrictToMaxUsers);
}

TEST_F(Session, TheRoomsLimitFollowsTheRefresh) {
    SessionManager::Current().QualitySettings = {.clientLimit = 12};
    const relay::Room& room = OpenRoom();
    // Each case holds the restriction, the number sent and the room limit expected. A restricted
    // 300 is capped at 255, while a restricted 0 and an unrestricted 40 both fall back to the
    // client limit of 12. The last case shows that the limit can rise again.
    const std::tuple<bool, int, int> cases[] = {
        {true, 30, 30}, {true, 300, 255}, {true, 0, 12}, {true, 256, 255}, {false, 40, 12}, {true, 40, 40},
    };
    for (const auto& [restricted, wanted, limit] : cases) {
        const auto& held = Refresh(fmt::format(R"("restrictToMaxUsers":{},"numMaxUsers":{})", restricted, wanted));
        EXPECT_EQ(room.MaxPlayers(), limit) << wanted;
        // The config keeps the number as sent, even where the room's limit differs: with 300 it
        // holds 300 and the room 255. Only without a restriction is it replaced by 12.
        EXPECT_EQ(held.numMaxUsers, restricted ? wanted : 12) << wanted;
    }
}

TEST_F(Session, AMissingSlideshowIsNoError) {
    // Both replies have the status 404, so it is the description that decides, whatever its case.
    for (const char* description : {"Slideshow NOT FOUND", "Bad Request"}) {
        backEnd->Refuse("", 404, description);
        told += stage.Await(workspace.GetSlideShow("s")).error + ";";
    }
    EXPECT_EQ(told, ";Bad Request;");
}

TEST_F(Session, AShelfWithoutIdIsNotAskedFor) {
    // Clears the calls made by the fixture; otherwise the check for no calls would fail on those.
    backEnd->TakeCalls();
    EXPECT_FALSE(stage.Await(workspace.GetBloxSet("")));
    EXPECT_EQ(backEnd->TakeCalls(), "");
    backEnd->Succeed("", R"({"groups":[{"uid":"s1"}]})");
    EXPECT_EQ(stage.Await(workspace.GetBloxSet("s1")).value().uid, "s1");
    EXPECT_EQ(WriteJson(ParseJson(backEnd->requests.back().body)), R"({"id":"w","groups":["s1"]})");
}

TEST_F(Session, AReadEndsWithTheWorkspaceThatAsked) {
    // The delay keeps the read under way while its workspace is destroyed.
    backEnd->delay = 1;
    auto dropped = std::make_unique<Workspace>("w");
    const Task<api::Result<model::SlideshowsResult>> read = dropped->GetSlideShows();
    dropped.reset();
    EXPECT_TRUE(read.WasCancelled());
}

TEST_F(Session, StampsNameTheRoomsSessionAndTheMinute) {
    SessionManager& session = SessionManager::Current();
    EXPECT_EQ(SessionManager::CurrentSessionTimeStamp(), "");
    // The room holds the id as a floating-point number; the stamp must show all 13 digits, without
    // fraction or exponent.
    OpenRoom({.properties = {{"SID", 1772443800123.0}}});
    EXPECT_EQ(SessionManager::CurrentSessionTimeStamp(), "1772443800123");

    session.Open();
    const int64_t first = std::stoll(session.CurrentHistoryTimeStamp);
    const auto advanceAfter = [&](Duration time) {
        stage.Run(time);
        return double(std::stoll(session.CurrentHistoryTimeStamp) - first);
    };
    // The stamp stands still at 59 s and has moved by about 60,000 ms at 61 s. After closing,
    // another 120 s change nothing.
    EXPECT_EQ(advanceAfter(59s), 0);
    EXPECT_NEAR(advanceAfter(2s), 60'000, 100);
    session.Close();
    EXPECT_NEAR(advanceAfter(120s), 60'000, 100);
}

TEST_F(Session, AWorkspacesDebugOutputEndsWithItsSession) {
    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum::Production);
    SessionManager::Current().SetSessionConfig(model::SessionConfig{.Debug = true});
    // Shows that the config did turn debugging on; without this the last check would prove
    // nothing.
    EXPECT_TRUE(core::IsDebug());
    SessionManager::Current().Dispose();
    EXPECT_FALSE(SessionManager::IsDebug());
}

}  // namespace
}  // namespace atrium::session

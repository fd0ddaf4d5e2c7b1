// Every call of the gateway against the real back end with the demo site: both sides must mean the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/api/Legal.h"
#include "foundation/api/User.h"
#include "foundation/api/harness/APIV2Test.h"
#include "foundation/api/harness/ApiRequest.h"
#include "foundation/api/harness/PutJsonTest.h"
#include "foundation/core/encryption/AES.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Texture.h"
#include "tests/harness/Simulation.h"

namespace atrium::api {
namespace {

using namespace test;
using namespace model;
using Filter = MediaSourceFilterEnum;

// An offline device sends no login at all, so the simulated one has to count as connected.
struct Online : IConnectivity {
    bool IsConnected() override { return true; }
};

// Runs the gateway as one device of a simulation that also holds the demo site. `told` collects
// error texts and is not cleared, so finding it empty late in a test speaks for all earlier calls
// that were given onError.
class RealBackEnd : public testing::Test {
protected:
    RealBackEnd() { Start(); }

    // Serves as first start and as restart. The device is put in use before the connectivity and
    // the gateway are set up, and the gateway is a new object, so a login seen afterwards comes
    // from storage.
    void Start() {
        device = &sim.Launch("device",
                             {.scene = "Empty", .prepare = [] { scene::RegisterScene("Empty", [](scene::Node&) {}); }});
        device->Use();
        Provide<IConnectivity>(std::make_shared<Online>());
        ApiV2::Current() = std::make_shared<ApiV2>();
        sim.Run(1s);
    }
    // The PIN is enciphered before it is handed over. Success is silent, because no success
    // callback is given; a failure adds its text to `told`.
    void LogInWith(const std::string& pin) {
        sim.Await(Gateway().AuthUser("cookie", core::AES().EncryptString(pin), "PC", true, {}, onError));
    }
    void LogIn(const std::string& user) { LogInWith(sim.PinOf(user)); }

    /// The value of a read that must succeed.
    template <class T>
    T Read(Task<Result<T>> read) {
        // The expectation reports the error text but lets the test go on; value() then throws on a
        // missing value, so no test works with an empty one.
        auto [value, error] = sim.Await(read);
        EXPECT_EQ(error, "");
        return value.value();
    }
    ApiWorkspaceDataResponseData Listing() { return sim.Await(Gateway().GetWorkspaceListing(true)).value(); }
    // Gives 0 when there is no picture, so one comparison covers both its presence and its size.
    int PictureWidth(const std::string& path, int width, ImageCompressionEnum compression) {
        const auto texture = sim.Await(ApiV2::GetStorageImage(path, width, compression, "0"));
        return texture ? texture->Width() : 0;
    }

    Simulation sim;
    Client* device = nullptr;
    std::string told;
    OnError onError = [this](const std::string& text) { told += text; };
    // Its width of 32 is how later tests recognise this picture when it comes back from the
    // storage.
    const Bytes jpeg = graphics::Image::Filled(32, 16, kRed).EncodeJpeg();
};

TEST_F(RealBackEnd, ALoginOutlastsARestartUntilItsTokenIsRefused) {
    LogInWith("0001");
    EXPECT_EQ(told, "The PIN is not valid.");
    LogIn("host");
    // Launches the device again without logging in, so the user below can only come from what the
    // first login stored.
    Start();
    EXPECT_EQ(ApiV2::GetUserData().value().user, "host");
    EXPECT_TRUE(sim.Await(Gateway().AuthValidate("cookie")));
    EXPECT_EQ(sim.Await(Gateway().GetWorkspaceTeam("studio")), "atrium");

    // 400 days take the clock past the life of the token, even though AuthValidate has just
    // renewed it. The refused listing then ends the login on the device as well.
    sim.clock->Advance(400 * 86400.0);
    EXPECT_FALSE(sim.Await(Gateway().GetWorkspaceListing(false)));
    EXPECT_FALSE(ApiV2::IsAuthorized());
    EXPECT_EQ(ApiV2::GetLoggedInUserName(), "");
}

TEST_F(RealBackEnd, ThePublicFaceNeedsNoLogin) {
    // Both settings are planted here, so the reads below have known values to find: the title
    // Hello and the port 12201.
    sim.EditSystem({{"status", ParseJson(R"([{"type":2,"title":"Hello"}])")},
                    {"logging", ParseJson(R"({"primary":{"host":"logs","port":12201}})")}});
    EXPECT_EQ(Read(Gateway().GetStatusMessages("1", "")).at(0).title, "Hello");
    EXPECT_EQ(Read(Gateway().GetLogConfig()).primary.value().port, 12201);
    EXPECT_GT(Read(Gateway().GetMinimumAppVersion()).MinimumVersion, 0);
    EXPECT_NE(Read(Gateway().GetNetworkRegion()).region, "");
    EXPECT_TRUE(sim.Await(Gateway().GetThreedDependencies()));
    EXPECT_FALSE(Read(Gateway().GetDisplayPresets("")).empty());
    for (const auto& tiles : {Read(Gateway().GetCityWorkspaces()), Read(Gateway().GetTrialWorkspaces())}) {
        // Goes from the entry in the list to the workspace and on to its tile picture, which shows
        // that the storage too serves these without a login.
        const Workspace entry = Read(Gateway().GetWorkspace(tiles.at(0).workspace)).GetWorkspaceObject(nullptr);
        EXPECT_GT(PictureWidth(entry.images.tile->path, 0, ImageCompressionEnum::none), 0);
    }
}

TEST_F(RealBackEnd, InvitationsLogInAndChangeTheListing) {
    sim.EditSystem({{"legals", ParseJson(R"([{"id":"privacy","version":"1"}])")}});
    // The code alone logs the device in: no PIN is used before the reads that follow.
    sim.Await(Gateway().InviteJoin("cookie", sim.Site()->invitations.at(0).code, "PC", true, {}, onError));
    const LegalObject privacy = Read(Gateway().GetLegalStartup()).legals.at(0);
    // An empty text means that the state was saved.
    EXPECT_EQ(sim.Await(Legal::SaveAppLegalState({.id = privacy.id, .state = true})), "");
    const Team team = Listing().teamSlotsWithWorkspaceList.at(0);
    // Joins two parts of the listing: the role in the team entry must exist in the table of roles
    // that is sent along.
    EXPECT_NE(Listing().luts.value().userRoles.GetRole(team.userEntry.value().role).backgroundColor, "");

    LogIn("invitee");
    // Copied before anything is answered, because the listing has no invitations left afterwards
    // and the codes and workspaces are still needed. The user must start with at least two.
    const std::vector<Invitation> open = Listing().invitations;
    sim.Await(Gateway().InviteReject(open.at(0).inviteCode, {}, onError));
    sim.Await(Gateway().InviteAccept("cookie", open.at(1).inviteCode, "PC", {}, onError));
    EXPECT_EQ(told, "");
    EXPECT_TRUE(Listing().invitations.empty());
    // The rejected invitation leaves its workspace without a team for this user, while the
    // accepted one opens it.
    EXPECT_FALSE(sim.Await(Gateway().GetWorkspaceTeam(open[0].workspace)));
    EXPECT_TRUE(sim.Await(Gateway().GetWorkspaceTeam(open[1].workspace)));
}

TEST_F(RealBackEnd, TheOldAvatarRecordIsReadAndWritten) {
    LogIn("veteran");
    ApiUserAvatarObject record = sim.Await(User::UserAvatarGet()).value();
    record.avatar.value().currentAvatarStyle = 3;
    EXPECT_TRUE(sim.Await(Gateway().UserAvatarSet(record)));
    // Comparing the whole record as JSON also catches a field that was lost on the way, not just
    // the changed style.
    EXPECT_EQ(ToJson(sim.Await(User::UserAvatarGet())), ToJson(record));
}

TEST_F(RealBackEnd, AGuestMeetsTermsAndAMissingHostAtTheDoor) {
    LogIn("visitor");
    EXPECT_NE(sim.Await(Gateway().GetWorkspaceSessionState("lab-host")).error, "");
    // The same call is made again after the terms are accepted and then yields the guest role, so
    // the missing consent was what stood in the way.
    EXPECT_FALSE(sim.Await(Gateway().ValidateWorkspaceAccess("lab-terms", "")).granted);
    const LegalObject terms = sim.Await(Legal::GetLegalWorkspace("lab-terms", "visitor")).value();
    // The id, version and timestamp go back just as they were received, so the consent refers to
    // the very terms that were read.
    sim.Await(Legal::SaveWorkspaceLegalState({"visitor", terms.id, terms.version, terms.timestamp, true, "lab-terms"}));
    EXPECT_EQ(sim.Await(Gateway().ValidateWorkspaceAccess("lab-terms", "")).info.value().role, "guest");
    EXPECT_TRUE(sim.Await(Gateway().ValidateWorkspaceAccess("partner-room", "visitor", true)).info.value().whitelisted);

    // The title is changed behind the gateway's back. Both reads below must show it, so neither
    // may answer from an older copy.
    sim.EditConfig("lab-terms", {{"title", "Renamed"}});
    EXPECT_EQ(Read(Gateway().GetWorkspaceRefresh("lab-terms")).config.value().title, "Renamed");
    EXPECT_EQ(Read(Gateway().GetWorkspaceConfig("lab-terms")).title, "Renamed");
}

TEST_F(RealBackEnd, ASavedRoomComesBack) {
    LogIn("tester");
    const std::string room = "lab-bare";
    // Shows that the room starts with nothing saved, so what is read back later was written by
    // this test.
    EXPECT_THAT(sim.Await(Gateway().GetSaveStateStaticTools(room)).error, testing::HasSubstr("not found"));

    // The texts are made from the client's own types. Reading parses the answer into these types
    // and ToJson writes it again, so a field that either side drops or renames shows as a
    // difference. The 0.1f checks that fractions keep their digits.
    const std::string tools = ToJson(ToolConfig{{std::make_shared<ToolConfigItem>(ToolConfigItem{"slot", 4})}});
    const std::string spawned = ToJson(std::vector{SpawnInfo{"IconBase", {0.1f, 2, 3}}});
    const std::string lines = ToJson(LineInformationList{{{.lineId = 5, .linePositions = {{0.1f, 0, 1}}}}});
    const std::string bookmarks = ToJson(std::vector{CameraBookmark{.KeyCode = 2}});
    sim.Await(Gateway().UploadSaveStateStaticTools(room, tools, "1", "2", true));
    sim.Await(Gateway().UploadSaveStateSpawnedTools(room, spawned, "1", "2", false));
    sim.Await(Gateway().UploadSaveStateLines(room, lines, "1", "2", false));
    sim.Await(Gateway().UploadSaveStateBookmarks(room, bookmarks, "1", "2", false));
    EXPECT_EQ(ToJson(Read(Gateway().GetSaveStateStaticTools(room))), tools);
    EXPECT_EQ(ToJson(Read(Gateway().GetSaveStateSpawnedTools(room))), spawned);
    EXPECT_EQ(ToJson(Read(Gateway().GetSaveStateLines(room))), lines);
    EXPECT_EQ(ToJson(Read(Gateway().GetSaveStateBookmarks(room))), bookmarks);

    // The demo's room that was furnished but never saved, of every kind.
    const std::string furnished = "partner-room";
    // Nothing was uploaded for this room, so these values come from the demo site's own furnishing
    // and change with it.
    EXPECT_EQ(Read(Gateway().GetSaveStateStaticTools(furnished)).toolLocations.size(), 2u);
    EXPECT_EQ(Read(Gateway().GetSaveStateSpawnedTools(furnished)).at(0).tool, "PrimitiveBase");
    EXPECT_EQ(Read(Gateway().GetSaveStateLines(furnished)).dataList.at(0).linePositions.size(), 3u);
    EXPECT_EQ(Read(Gateway().GetSaveStateBookmarks(furnished)).at(0).KeyCode, 1);
}

TEST_F(RealBackEnd, MediaAreListedFoundAndAddedTo) {
    LogIn("host");
    // Each filter is asked for by itself, so one value that the back end does not understand
    // cannot hide behind the others.
    for (const Filter filter :
         {Filter::All, Filter::User, Filter::All_User, Filter::All_Except_User, Filter::Public, Filter::Team}) {
        EXPECT_FALSE(Read(Gateway().GetWorkspaceImages("studio", filter)).MediaNodes.empty());
    }
    const auto video = Read(Gateway().GetWorkspaceVideos("studio", Filter::All)).MediaNodes.at(0);
    EXPECT_GT(PictureWidth(video->FullThumbPath, 0, ImageCompressionEnum::none), 0);
    // The search gets only the room and the uid, so the type must come from the answer.
    EXPECT_EQ(sim.Await(Gateway().SearchMediaNode("studio", video->Uid)).value->MediaType, MediaType::Video);
    EXPECT_EQ(Read(Gateway().SearchMediaNodes("studio", {video->Uid})).at(0)->FullFilePath, video->FullFilePath);

    const auto photos = Read(Gateway().GetWorkspacePhotos("studio", Filter::All)).MediaNodes;
    // Both parameters together: the storage has to scale to 240 and still deliver a file that the
    // client can load.
    EXPECT_EQ(PictureWidth(photos.at(0)->FullFilePath, 240, ImageCompressionEnum::astc), 240);
    sim.Await(Gateway().UploadPhoto("studio", jpeg));
    sim.Await(Gateway().UploadBrowserStream("studio", jpeg, "frame.jpg"));
    // Two files were uploaded but the list grows by one: the frame of the browser stream is not
    // listed among the photos.
    EXPECT_EQ(Read(Gateway().GetWorkspacePhotos("studio", Filter::All)).MediaNodes.size(), photos.size() + 1);

    // The characters that have a meaning in addresses must survive encoding here and decoding
    // there. A width of 32 shows that this very file came back.
    sim.Store("/Teams/atrium/images/R&D #1 + 5%.jpg", jpeg);
    EXPECT_EQ(PictureWidth("/Teams/atrium/images/R&D #1 + 5%.jpg", 0, ImageCompressionEnum::none), 32);
}

TEST_F(RealBackEnd, ListsShowSmallCompressedThumbnails) {
    LogIn("host");
    const auto video = Read(Gateway().GetWorkspaceVideos("studio", Filter::All)).MediaNodes.at(0);
    const auto photos = Read(Gateway().GetWorkspacePhotos("studio", Filter::All)).MediaNodes;
    MediaNode bare = *video;
    bare.ThumbPath = bare.FullThumbPath = bare.FullFilePath = "";
    // A video's own file is no picture.
    MediaNode posterless = *video;
    // FullFilePath stays set and leads to the video, so this case shows that it is not used in
    // place of a missing thumbnail.
    posterless.ThumbPath = posterless.FullThumbPath = "";
    const std::pair<const MediaNode*, std::string> cases[] = {
        {video.get(), PercentEncode(video->FullThumbPath, "/")},
        {photos.at(0).get(), ""},
        {&bare, "path=/404.jpg"},
        {&posterless, "path=/404.jpg"},
    };
    for (const auto& [node, asked] : cases) {
        const auto texture = sim.Await(ApiV2::GetThumbnail(*node));
        // Looks at the request that the device really sent, since the texture does not tell which
        // path was asked for.
        const std::string url = device->Requests("/app/storage/image").back().url;
        EXPECT_TRUE(url.ends_with("&compression=astc&width=240")) << url;
        EXPECT_TRUE(Contains(url, asked)) << url;
        // The storage has a picture for what has none.
        const int width = texture ? texture->Width() : 0;
        // At most 240 rather than exactly 240, so a picture that comes back narrower passes too.
        EXPECT_TRUE(width > 0 && width <= 240) << width;
    }
}

TEST_F(RealBackEnd, TheStorageHarnessNeedsALoginAndARoomOfItsOwn) {
    harness::ApiRequest request(ApiV2::Current()->ApiUri);
    const auto tokenStatus = [&](const char* room, const char* user) {
        return sim.Await(request.GetToken(room, user)).statusCode;
    };
    // The order matters: the first request needs the device to be logged out. After the login, a
    // foreign user name and a foreign room are each refused with 403, and only the last call
    // leaves token data to work with.
    EXPECT_EQ(tokenStatus("studio", "host"), 401);
    LogIn("host");
    EXPECT_EQ(tokenStatus("studio", "user"), 403);
    EXPECT_EQ(tokenStatus("lab-debug", "host"), 403);
    EXPECT_EQ(tokenStatus("studio", "host"), 200);
    EXPECT_EQ(request.tokenData.value().name, "Hana");
    const auto own = [&] { return sim.Await(request.GetUserScreenshots("*")).data.value().files; };
    // Counted beforehand, so the check below holds however many screenshots the demo site brings
    // along.
    const size_t before = own().size();

    scene::Node& node = scene::Node::Create("Harness");
    auto& test = node.Add<harness::APIV2Test>();
    test.apiBaseUrl = ApiV2::Current()->ApiUri;
    test.roomId = "studio";
    test.userId = "host";
    test.quad = node.Add<graphics::MeshRenderer>();
    node.Add<harness::PutJsonTest>();
    // Both components run side by side, so the test waits until both texts are in the log. If they
    // do not come, the logged errors are printed.
    ASSERT_TRUE(sim.RunUntil([&] { return device->log.Has("TEST success!") && device->log.Has("Load: "); }))
        << testing::PrintToString(device->log.Errors());
    EXPECT_GT(test.quad->GetPropertyBlock().GetTexture("_MainTex")->Width(), 1);
    EXPECT_FALSE(device->log.Has(request.tokenData->token));
    // The upload is among the uploader's own screenshots, and the other room's are out of reach.
    EXPECT_EQ(own().size(), before + 1);
    EXPECT_TRUE(own().back().path.starts_with("/Workspaces/studio/users/host/screenshots/"));
    // Ends with an empty name, which the two calls below fill in. Without the login's headers the
    // answer is 401; with them, the name of two dots is still refused with 400.
    const std::string put = ApiV2::Current()->ApiUri + "/storage?action=put/json&id=1478&path=test&name=";
    EXPECT_EQ(sim.Await(net::Send({.method = "POST", .url = put + "x", .body = "{}"})).status, 401);
    EXPECT_EQ(
        sim.Await(
               net::Send({.method = "POST", .url = put + "..", .headers = ApiV2::GetBrowserAuthToken(), .body = "{}"}))
            .status,
        400);
    harness::ApiMediaNode elsewhere{.path = "/Workspaces/lab-debug/tile.jpg"};
    // The token was issued for studio, so a path in another room is answered as not found.
    EXPECT_EQ(sim.Await(request.GetImage(elsewhere)).statusCode, 404);
}

TEST_F(RealBackEnd, ToolsGetTheirContent) {
    LogIn("host");
    std::string shelf;
    // The sets arrive through the callback, not as a result. Awaiting the call is what makes sure
    // that `shelf` is filled before the next line uses it.
    sim.Await(Gateway().GetAllBloxSets("studio", [&](const auto& all) { shelf = all.templates.value().at(0).uid; }));
    EXPECT_FALSE(sim.Await(Gateway().GetBloxSet("studio", shelf)).value().CubeGroups.empty());
    EXPECT_FALSE(Read(Gateway().GetMusicStation("studio")).empty());
    EXPECT_FALSE(Read(Gateway().GetBillboards("studio")).at(0).items.empty());
    const std::string slideshow = Read(Gateway().GetSlideShows("studio")).slideshows.at(0).id;
    EXPECT_FALSE(Read(Gateway().GetSlideShow("studio", slideshow)).pages.empty());
    // Lower case on both sides, so the check does not depend on how the back end capitalises its
    // message.
    EXPECT_THAT(ToLower(sim.Await(Gateway().GetSlideShow("studio", "gone")).error), testing::HasSubstr("not found"));
    // Sent past the gateway, as a browser would open the address, so the login's headers have to
    // be added by hand.
    EXPECT_TRUE(sim.Await(net::Send({.url = ApiV2::GetSlideShowUrl("studio"), .headers = ApiV2::GetBrowserAuthToken()}))
                    .IsSuccess());

    // Stored before the catalogue is read, which must then list it. The content is no real bundle;
    // only the address is checked.
    sim.Store("/Workspaces/studio/threed/symbols/A/arrow.bundle", AsBytes("bundle"));
    const std::string uid = sim.Await(Gateway().GetThreeDCatalog("studio")).at(0).items.at(0).uid;
    const auto item = sim.Await(Gateway().GetThreeDQueryItems("studio", {uid})).at(0).ToMediaNode();
    // The cast to a reference throws if the item became another kind of node, so the test fails
    // there and not on a wrong address.
    EXPECT_EQ(dynamic_cast<ThreeDNode&>(*item).GetUrl(), "/Workspaces/studio/threed/symbols/A/arrow.bundle");
}

TEST_F(RealBackEnd, AWormholesChangesReachOthersAndStrangersAreRefused) {
    // Only administrators change a wormhole.
    LogIn("steward");
    std::string stamp = Read(Gateway().WormholeGet("lab-passage")).updated_at;
    // Ports take a record over only when its stamp has changed.
    const auto changed = [&] {
        // The exchange keeps the new stamp and compares the previous one with it, so each call
        // asks whether anything changed since the last. The first covers the settings, the second
        // the uploaded image.
        const WormholeConfig wormhole = Read(Gateway().WormholeGet("lab-passage"));
        EXPECT_NE(std::exchange(stamp, wormhole.updated_at), wormhole.updated_at);
        return wormhole;
    };
    WormholePortalConfig port;
    port.geoLocation->position = {1, 0, 2.5f};
    EXPECT_EQ(sim.Await(Gateway().WormholeUpdate("lab-passage", "port_a_settings", ToValue(port))).error, "");
    changed();
    sim.Await(Gateway().WormholePortImageUpload("lab-passage", "lab-edit", jpeg));

    LogIn("colleague");
    // Read by another user than the one who made the changes, so it shows what the back end holds
    // and not what the first login remembers.
    const WormholeConfig seen = changed();
    EXPECT_EQ(seen.port_a_settings.geoLocation->position, port.geoLocation->position);
    EXPECT_EQ(PictureWidth(seen.port_a_images.gate.poster.value().path, 0, ImageCompressionEnum::none), 32);
    EXPECT_EQ(Read(Gateway().GetWorkspaceConfigPortal("lab-debug")).GetWorkspaceObject(nullptr).uuid, "lab-debug");
    // Asks for whoever is logged in at the moment of the call, so the same check serves the
    // colleague and the host.
    const auto pass = [&] {
        return sim.Await(Gateway().ValidateWormholeAccess("lab-passage", "lab-debug", "", false));
    };
    EXPECT_TRUE(pass().granted);
    // The colleague may pass through the wormhole but not change it; the refusal comes back as a
    // text in the result.
    EXPECT_EQ(sim.Await(Gateway().WormholeUpdate("lab-passage", "active", false)).error,
              "Only administrators change wormholes.");
    LogIn("steward");
    sim.Await(Gateway().WormholeUpdate("lab-passage", "active", false));
    LogIn("colleague");
    // The same user was let through before, so it is the closing that now keeps them out, and the
    // reason is told.
    EXPECT_EQ(pass().error, "This wormhole is closed.");

    LogIn("host");
    EXPECT_FALSE(pass().granted);
    // Only the presence of an error is checked here, not its wording.
    EXPECT_NE(sim.Await(Gateway().WormholeUpdate("lab-passage", "active", true)).error, "");
}

}  // namespace
}  // namespace atrium::api

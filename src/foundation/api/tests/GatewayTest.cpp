#include "foundation/api/Core.h"
#include "foundation/api/Legal.h"
#include "foundation/api/harness/ApiRequest.h"
#include "foundation/api/tests/ScriptedBackEnd.h"

namespace atrium::api {
namespace {

using namespace test;

TEST_F(GatewayTest, OnlyASuccessHasAnEmptyErrorText) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"statusCode":200})", ""},
        {R"({"statusCode":399,"data":null})", ""},
        {R"({"statusCode":400,"error":{"description":"No"},"data":{}})", "No"},
        {R"({"statusCode":503,"error":{"description":""}})", "General Error: 503"},
        {R"({"statusCode":404})", "Error while parsing data"},
        {R"({"data":{}})", "Error while parsing data"},
        {"[]", "Error while parsing data"},
        {"<html>", "Error while parsing data"},
        {R"({"statusCode":200,"data":{"MinimumVersion":[]}})",
         "Exception while parsing json from: /app/system/version"},
    };
    for (const auto& [body, expected] : cases) {
        backEnd->Answer("", 200, body);
        const auto [value, error] = stage.Await(Gateway().GetMinimumAppVersion());
        EXPECT_EQ(error, expected) << body;
        EXPECT_FALSE(value) << body;
    }
    EXPECT_TRUE(stage.log.Has("Error while parsing json from: /app/system/version\n<html>"));

    backEnd->Drop("");
    EXPECT_THROW(stage.Await(Core::GetVersionConfig()), std::exception);
    EXPECT_EQ(told, "");
}

TEST_F(GatewayTest, AnswersThatHoldSecretsAreNeverLogged) {
    for (const char* body : {R"({"data":"s3cret)", R"({"statusCode":200,"data":[{"maxUsers":"s3cret"}]})"}) {
        backEnd->Answer("", 200, body);
        stage.Await(Gateway().AuthValidate("cookie"));
        stage.Await(Gateway().GetTrialWorkspaces());
        stage.Await(Gateway().GetCityWorkspaces());
        EXPECT_THROW(stage.Await(Gateway().AuthUser("c", "p", "PC", false, {}, {})), ValueError);
    }
    EXPECT_EQ(stage.log.Errors().size(), 10u);
    EXPECT_FALSE(stage.log.Has("s3cret"));
}

TEST_F(GatewayTest, CallsGoToTheirRoutes) {
    ApiV2& api = Gateway();
    EXPECT_EQ(CallsOf(api.GetWorkspaceConfigPortal("w", true)), "GET /app/workspace/w/portal-data/true");
    EXPECT_EQ(CallsOf(api.ValidateWorkspaceAccess("w", "", true)), "GET /app/workspace/w/access/check");
    EXPECT_EQ(CallsOf(api.ValidateWormholeAccess("p", "w", "u", true)),
              "GET /app/workspace/w/access/check/portal/p/u/true");
    EXPECT_EQ(CallsOf(api.UploadSaveStateLines("w", "{}", "1", "2", true)),
              "POST /app/workspace/w/savestate/lines/edit/1/2 {}");
    EXPECT_EQ(CallsOf(api.UploadSaveStateSpawnedTools("w", "[]", "", "2", false)),
              "POST /app/workspace/w/savestate/tools/session//2 []");
    EXPECT_EQ(CallsOf(api.GetWorkspacePhotos("w", MediaSourceFilterEnum::All_Except_User)),
              "GET /app/workspace/w/screenshots/get/all-except-user");
    EXPECT_EQ(CallsOf(api.GetSlideShow("w", "s")), "GET /app/workspace/w/slideshow/get/s/true");
    EXPECT_EQ(CallsOf(api.GetBillboards("")), "GET /app/tools/billboards");
    EXPECT_EQ(CallsOf(api.GetAllBloxSets("a\"b", {})), R"(POST /app/blox/groups {"id": "a\"b","includeItems": true})");
    EXPECT_EQ(CallsOf(Legal::SaveWorkspaceLegalState({"u", "doc9", "1", 5, true, "w"})),
              "GET /datetime\nPOST /app/legal/workspace/confirm "
              R"({"uid":"u","id":"w","version":"1","timestamp":5,"state":true,"workspace":"w"})");
    // The team's search is an action of its own, which reads the server's time before it asks for the listing.
    EXPECT_EQ(CallsOf(api.GetWorkspaceTeam("w")),
              "GET /datetime\nGET /datetime\n"
              R"(POST /app/data {"includeWhitelistData":false})");
    backEnd->isOnline = false;
    EXPECT_EQ(CallsOf(api.GetWorkspaceTeam("w")), "");
    backEnd->isOnline = true;

    stage.Await(api.WormholeUpdate("p", "position", Vec3(1.23456f, 0, 0)));
    EXPECT_EQ(WriteJson(ParseJson(backEnd->requests.back().body)),
              R"({"id":"p","position":{"x":1.2345,"y":0.0,"z":0.0}})");
}

TEST_F(GatewayTest, AnIdCannotRedirectARequest) {
    EXPECT_EQ(CallsOf(Gateway().GetWorkspace("../a b?x#y")), "GET /app/workspace/..%2Fa%20b%3Fx%23y/data");
    EXPECT_THROW(stage.Await(Gateway().WormholeGet("..")), std::invalid_argument);
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateLines("w", "{}", ".", "2", false)), std::invalid_argument);
    EXPECT_EQ(backEnd->TakeCalls(), "");
}

TEST_F(GatewayTest, AccessNeedsAnAnswerThatDoesNotSayNo) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"success":true})", ""},
        {R"({"info":{"role":"host"}})", ""},
        {R"({"success":false,"message":"Full"})", "Full"},
        {R"({"success":false})", "Unauthorized"},
        {"null", "Unauthorized"},
    };
    const OnDetailedError tell = [&](auto type, const std::string& text, int) { told += text + ";"; };
    for (const auto& [data, expected] : cases) {
        backEnd->Succeed("", data);
        for (const auto& check : {Gateway().ValidateWorkspaceAccess("w", "u"),
                                  Gateway().ValidateWormholeAccess("p", "w", "u", false, tell)}) {
            const AccessResult result = stage.Await(check);
            EXPECT_EQ(result.error, expected) << data;
            EXPECT_EQ(result.granted, result.error.empty()) << data;
        }
    }
    EXPECT_EQ(told, "Full;Unauthorized;Unauthorized;");
}

TEST_F(GatewayTest, RefusedWritesAreReported) {
    backEnd->Refuse("", 403, "Read only");
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateBookmarks("w", "[]", "1", "2", false)), UploadRefused);
    EXPECT_THROW(stage.Await(Gateway().UploadPhoto("w", AsBytes("jpeg"))), UploadRefused);
    EXPECT_EQ(stage.Await(Gateway().WormholeUpdate("p", "active", true)).error, "Read only");
    EXPECT_FALSE(stage.Await(Gateway().UserAvatarSet({}, onSuccess, onError)));
    EXPECT_EQ(stage.Await(Legal::SaveAppLegalState({})), "Failed to save legals");
    EXPECT_EQ(told, "Read only;");
    EXPECT_EQ(stage.log.Count("API Error: Forbidden\nT: Read only"), 5);

    backEnd->Answer("", 502, "<html>");
    EXPECT_EQ(stage.Await(Gateway().WormholeCreate()).error, "General Error: 502");
    backEnd->Drop("");
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateLines("w", "{}", "1", "2", false)), RequestFailure);
}

TEST_F(GatewayTest, AnUploadOutlivesItsGateway) {
    const Task<> upload = Gateway().UploadPhoto("w", AsBytes("jpeg"));
    ApiV2::Current().reset();
    stage.Await(upload);
    const net::FormPart part = net::ParseMultipartBody(backEnd->requests.back()).value().at(0);
    EXPECT_EQ(std::tie(part.name, part.fileName, part.contentType, part.content),
              std::tuple("ufile", "image.jpg", "image/jpeg", "jpeg"));
}

TEST_F(GatewayTest, LinesComeBareOrWrapped) {
    const std::tuple<const char*, size_t, const char*> cases[] = {
        {R"([{"lineId":1},{"lineId":2}])", 2, ""},
        {R"({"dataList":[{"lineId":1},{"lineId":2}]})", 2, ""},
        {"null", 0, ""},
        {R"("lines")", 0, "Exception while parsing lines json"},
    };
    for (const auto& [data, count, expected] : cases) {
        backEnd->Succeed("", data);
        const auto [lines, error] = stage.Await(Gateway().GetSaveStateLines("w"));
        EXPECT_EQ(std::pair(lines.value().dataList.size(), error), std::pair(count, std::string(expected)));
    }
}

TEST_F(GatewayTest, TheCatalogueIsFetchedInSequenceAndSkipsWhatFails) {
    for (const std::string kind : {"symbols", "locations"}) {
        backEnd->Succeed("/app/threed/groups/" + kind, R"({"groups":[{"uid":")" + kind + R"("}]})");
    }
    backEnd->Refuse("/app/threed/groups/models", 500, "broken");
    backEnd->Drop("/app/threed/groups/scenes");
    backEnd->delay = 1;
    backEnd->requests.clear();

    const auto catalogue = Gateway().GetThreeDCatalog("w");
    stage.Run(2500ms);
    EXPECT_EQ(backEnd->requests.size(), 3u);
    const auto groups = stage.Await(catalogue);
    EXPECT_EQ(backEnd->requests.size(), 10u);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].uid + groups[1].uid, "symbolslocations");
}

TEST_F(GatewayTest, MissingListsAreNotTakenForEmptyOnes) {
    EXPECT_THROW(stage.Await(Legal::GetLegal()), ValueError);
    backEnd->Succeed("", R"({"ImageNodes":[]})");
    EXPECT_TRUE(stage.Await(Gateway().GetWorkspaceImages("w", MediaSourceFilterEnum::All)).value);
    EXPECT_THROW(stage.Await(Gateway().GetWorkspaceVideos("w", MediaSourceFilterEnum::All)), ValueError);
}

TEST_F(GatewayTest, TheLogConfigurationWaitsForAGateway) {
    ApiV2::Current().reset();
    const Task<Result<model::ApiLogServerConfig>> waiting = Core::GetLogServerConfig();
    stage.Run(1s);
    EXPECT_TRUE(waiting.IsRunning());
    Restart();
    EXPECT_TRUE(stage.Await(waiting).error.empty());
}

TEST(StorageHarness, BodiesStartWithTheRoomAndAskForAWidthOnlyWhenOneIsGiven) {
    EXPECT_EQ(harness::Serialize(harness::ApiStorageImageContent("r", "a.png", -5)),
              R"({"id":"r","path":"a.png","width":0})");
    EXPECT_EQ(harness::Serialize(harness::ApiStorageImageContent("r", "a.png", 64)),
              R"({"id":"r","path":"a.png","width":64})");
    harness::ApiStorageUploadContent upload;
    upload.id = "r", upload.username = "ada", upload.path = "screenshot";
    EXPECT_EQ(harness::Serialize(upload), R"({"id":"r","username":"ada","path":"screenshot"})");
    upload.Clear();
    EXPECT_EQ(harness::Serialize(upload), R"({"id":"","username":"","path":""})");
}

}  // namespace
}  // namespace atrium::api

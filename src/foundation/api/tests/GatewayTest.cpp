/*
 * Drives the API gateway, Legal and Core against a scripted back end, checking which requests they
 * send and how answers become values, error texts, exceptions and log entries. A test scripts an
 * answer, awaits the call on the stage, and then looks at the result or at the requests the back
 * end recorded. CallsOf does this in one step and gives the requests as text: method, path and
 * body. `told` gathers what error callbacks were given. The last test needs no back end and checks
 * only how storage bodies are written.
 */
#include "foundation/api/Core.h"
#include "foundation/api/Legal.h"
#include "foundation/api/harness/ApiRequest.h"
#include "foundation/api/tests/ScriptedBackEnd.h"

namespace atrium::api {
namespace {

using namespace test;

TEST_F(GatewayTest, OnlyASuccessHasAnEmptyErrorText) {
    // The HTTP status is 200 for all of these, so the outcome rests on the statusCode in the body:
    // 399 still passes, 400 gives its description, and 503 falls back to "General Error: 503". A
    // 404 without an error object counts as unreadable, just like a body that is no JSON object.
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
        // Even the successes have no value, because their data is absent or null.
        EXPECT_FALSE(value) << body;
    }
    // Here the raw body is part of the log entry, which the next test forbids for calls whose
    // answers hold secrets.
    EXPECT_TRUE(stage.log.Has("Error while parsing json from: /app/system/version\n<html>"));

    // A dropped request surfaces as an exception from the task and not as an error text, and no
    // callback hears of it.
    backEnd->Drop("");
    EXPECT_THROW(stage.Await(Core::GetVersionConfig()), std::exception);
    EXPECT_EQ(told, "");
}

TEST_F(GatewayTest, AnswersThatHoldSecretsAreNeverLogged) {
    // The first body is cut off, so parsing fails; the second is well-formed but has text and a
    // list where they don't fit. Both failures could tempt a log entry to quote the body.
    for (const char* body : {R"({"data":"s3cret)", R"({"statusCode":200,"data":[{"maxUsers":"s3cret"}]})"}) {
        backEnd->Answer("", 200, body);
        stage.Await(Gateway().AuthValidate("cookie"));
        stage.Await(Gateway().GetTrialWorkspaces());
        stage.Await(Gateway().GetCityWorkspaces());
        EXPECT_THROW(stage.Await(Gateway().AuthUser("c", "p", "PC", false, {}, {})), ValueError);
    }
    // The count proves that the failures were logged at all, so that the check below can't pass
    // through silence. Four calls for each of two bodies make eight, so ten entries mean that some
    // call logs more than once.
    EXPECT_EQ(stage.log.Errors().size(), 10u);
    EXPECT_FALSE(stage.log.Has("s3cret"));
}

// Each expectation pins the whole request as text, including the order of fields and the spacing
// of the body, so a change in how a body is written shows up here too.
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
    // The quote inside the id has to arrive escaped, and this body has a space after each colon,
    // unlike the others here.
    EXPECT_EQ(CallsOf(api.GetAllBloxSets("a\"b", {})), R"(POST /app/blox/groups {"id": "a\"b","includeItems": true})");
    // The server's time is read first, yet the timestamp sent is the 5 that was passed in. The
    // workspace "w" replaces "doc9" as the id.
    EXPECT_EQ(CallsOf(Legal::SaveWorkspaceLegalState({"u", "doc9", "1", 5, true, "w"})),
              "GET /datetime\nPOST /app/legal/workspace/confirm "
              R"({"uid":"u","id":"w","version":"1","timestamp":5,"state":true,"workspace":"w"})");
    // The team's search is an action of its own, which reads the server's time before it asks for the listing.
    EXPECT_EQ(CallsOf(api.GetWorkspaceTeam("w")),
              "GET /datetime\nGET /datetime\n"
              R"(POST /app/data {"includeWhitelistData":false})");
    // Offline, the call must end without sending even the request for the time. The flag is set
    // back because the update below has to reach the back end.
    backEnd->isOnline = false;
    EXPECT_EQ(CallsOf(api.GetWorkspaceTeam("w")), "");
    backEnd->isOnline = true;

    // Coordinates are cut to four decimals, not rounded: 1.23456 goes out as 1.2345, where
    // rounding would give 1.2346. Parsing and rewriting the body keeps its layout out of the
    // comparison.
    stage.Await(api.WormholeUpdate("p", "position", Vec3(1.23456f, 0, 0)));
    EXPECT_EQ(WriteJson(ParseJson(backEnd->requests.back().body)),
              R"({"id":"p","position":{"x":1.2345,"y":0.0,"z":0.0}})");
}

// An id has to stay a single path segment. The slash becomes %2F, the space %20, the question mark
// %3F and the hash %23, so none of them can start a new segment, a query or a fragment. Encoding
// leaves dots as they are, so "." and ".." are refused with an exception instead.
TEST_F(GatewayTest, AnIdCannotRedirectARequest) {
    EXPECT_EQ(CallsOf(Gateway().GetWorkspace("../a b?x#y")), "GET /app/workspace/..%2Fa%20b%3Fx%23y/data");
    EXPECT_THROW(stage.Await(Gateway().WormholeGet("..")), std::invalid_argument);
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateLines("w", "{}", ".", "2", false)), std::invalid_argument);
    // The refusals happen before anything is sent.
    EXPECT_EQ(backEnd->TakeCalls(), "");
}

// Access is granted unless the data is null or says `"success":false`; an answer that leaves
// `success` out, such as the one with only a role, still grants it. A refusal takes its text from
// the message, or "Unauthorized" where there is none.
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
        // Both tasks are made before either is awaited, and only the second is given the callback.
        for (const auto& check : {Gateway().ValidateWorkspaceAccess("w", "u"),
                                  Gateway().ValidateWormholeAccess("p", "w", "u", false, tell)}) {
            const AccessResult result = stage.Await(check);
            EXPECT_EQ(result.error, expected) << data;
            EXPECT_EQ(result.granted, result.error.empty()) << data;
        }
    }
    // Three of the five cases refuse, and only the wormhole check reports to `tell`, so there are
    // three entries for six refused results.
    EXPECT_EQ(told, "Full;Unauthorized;Unauthorized;");
}

// One refusal reaches callers in different forms: uploads throw UploadRefused, the wormhole update
// returns the server's text, the avatar call returns false and tells its callback, and the legal
// call returns a fixed text of its own.
TEST_F(GatewayTest, RefusedWritesAreReported) {
    backEnd->Refuse("", 403, "Read only");
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateBookmarks("w", "[]", "1", "2", false)), UploadRefused);
    EXPECT_THROW(stage.Await(Gateway().UploadPhoto("w", AsBytes("jpeg"))), UploadRefused);
    EXPECT_EQ(stage.Await(Gateway().WormholeUpdate("p", "active", true)).error, "Read only");
    EXPECT_FALSE(stage.Await(Gateway().UserAvatarSet({}, onSuccess, onError)));
    EXPECT_EQ(stage.Await(Legal::SaveAppLegalState({})), "Failed to save legals");
    EXPECT_EQ(told, "Read only;");
    // One entry for each of the five calls above, so the server's reason is in the log even where
    // the caller gets another text.
    EXPECT_EQ(stage.log.Count("API Error: Forbidden\nT: Read only"), 5);

    // With an unreadable body, the HTTP status supplies the error. The same body under status 200
    // gives "Error while parsing data" in the first test.
    backEnd->Answer("", 502, "<html>");
    EXPECT_EQ(stage.Await(Gateway().WormholeCreate()).error, "General Error: 502");
    // A request that gets no answer ends in RequestFailure, where the refused uploads above ended
    // in UploadRefused.
    backEnd->Drop("");
    EXPECT_THROW(stage.Await(Gateway().UploadSaveStateLines("w", "{}", "1", "2", false)), RequestFailure);
}

TEST_F(GatewayTest, AnUploadOutlivesItsGateway) {
    const auto partOf = [&](const net::Request& request) { return net::ParseMultipartBody(request).value().at(0); };
    stage.Await(Gateway().UploadBrowserStream("w", AsBytes("frame"), "frame7.jpg"));
    stage.Await(Gateway().UploadBrowserStream("w", AsBytes("frame"), ""));
    // Counted from the end: the next to last request is the one with a file name of its own, and
    // the last falls back to "image.jpg".
    EXPECT_EQ(partOf(backEnd->requests.end()[-2]).fileName, "frame7.jpg");
    EXPECT_EQ(partOf(backEnd->requests.back()).fileName, "image.jpg");
    EXPECT_EQ(backEnd->TakeCalls(), "POST /app/workspace/w/browser/stream\nPOST /app/workspace/w/browser/stream");

    // The gateway is gone before the task is awaited, so the upload has to hold for itself
    // whatever it needs to finish.
    const Task<> upload = Gateway().UploadPhoto("w", AsBytes("jpeg"));
    ApiV2::Current().reset();
    stage.Await(upload);
    const net::FormPart part = partOf(backEnd->requests.back());
    EXPECT_EQ(std::tie(part.name, part.fileName, part.contentType, part.content),
              std::tuple("ufile", "image.jpg", "image/jpeg", "jpeg"));
}

// A bare array and one wrapped in `dataList` must give the same lines, and null stands for no
// lines without being an error.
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
        // value() is called for the failing case as well, so even data of the wrong type has to
        // yield a list, with no lines in it, beside the error text.
        EXPECT_EQ(std::pair(lines.value().dataList.size(), error), std::pair(count, std::string(expected)));
    }
}

TEST_F(GatewayTest, TheCatalogueIsFetchedInSequenceAndSkipsWhatFails) {
    for (const std::string kind : {"symbols", "locations"}) {
        backEnd->Succeed("/app/threed/groups/" + kind, R"({"groups":[{"uid":")" + kind + R"("}]})");
    }
    // Two ways to fail, a refusal and a dropped request. Neither may end the catalogue or leave an
    // entry in it.
    backEnd->Refuse("/app/threed/groups/models", 500, "broken");
    backEnd->Drop("/app/threed/groups/scenes");
    backEnd->delay = 1;
    // Cleared so that the counts below start from zero.
    backEnd->requests.clear();

    const auto catalogue = Gateway().GetThreeDCatalog("w");
    // With a delay of one second, requests go out at 0, 1 and 2 seconds, so three are recorded
    // after 2.5. Sent all together, the ten would be there already.
    stage.Run(2500ms);
    EXPECT_EQ(backEnd->requests.size(), 3u);
    const auto groups = stage.Await(catalogue);
    EXPECT_EQ(backEnd->requests.size(), 10u);
    ASSERT_EQ(groups.size(), 2u);
    // Also pins the order of the result, with symbols ahead of locations.
    EXPECT_EQ(groups[0].uid + groups[1].uid, "symbolslocations");
}

TEST_F(GatewayTest, MissingListsAreNotTakenForEmptyOnes) {
    EXPECT_THROW(stage.Await(Legal::GetLegal()), ValueError);
    // The same data serves both calls: it has an image list, though an empty one, so images
    // succeed, while the video list is absent and that call throws.
    backEnd->Succeed("", R"({"ImageNodes":[]})");
    EXPECT_TRUE(stage.Await(Gateway().GetWorkspaceImages("w", MediaSourceFilterEnum::All)).value);
    EXPECT_THROW(stage.Await(Gateway().GetWorkspaceVideos("w", MediaSourceFilterEnum::All)), ValueError);
}

TEST_F(GatewayTest, ContentCallsGoToTheirRoutes) {
    ApiV2& api = Gateway();
    EXPECT_EQ(CallsOf(api.GetMusicStation("")), "GET /app/tools/musicstation/playlist");
    EXPECT_EQ(CallsOf(api.GetMusicStation("w1")), "GET /app/tools/musicstation/playlist/w1");
    EXPECT_EQ(CallsOf(api.GetDisplayPresets("")), "GET /app/tools/display/presets");
    EXPECT_EQ(CallsOf(api.GetBillboards("w1")), "GET /app/tools/billboards/w1");
    EXPECT_EQ(CallsOf(api.GetWorkspaceImages("w1", MediaSourceFilterEnum::All_Except_User)),
              "GET /app/workspace/w1/images/get/all-except-user");
    EXPECT_EQ(CallsOf(api.GetWorkspaceVideos("w1", MediaSourceFilterEnum::Team)),
              "GET /app/workspace/w1/videos/get/team");
    // A filter value without a name goes into the path as its number.
    EXPECT_EQ(CallsOf(api.GetWorkspaceImages("w1", MediaSourceFilterEnum(9))), "GET /app/workspace/w1/images/get/9");
    EXPECT_EQ(CallsOf(api.ValidateWormholeAccess("p", "w", "", true)), "GET /app/workspace/w/access/check/portal/p");
    // The ids keep the order they were given in, here "b" before "a", and are not sorted.
    EXPECT_EQ(CallsOf(api.SearchMediaNodes("w", {"b", "a"})), R"(POST /app/media/search {"id":"w","uids":["b","a"]})");
    EXPECT_EQ(CallsOf(api.GetThreeDQueryItems("w", {})),
              "GET /datetime\n"
              R"(POST /app/threed/items {"id":"w","items":[]})");
    EXPECT_EQ(CallsOf(api.GetThreedDependencies()), "GET /app/threed/dependencies/directories");
    EXPECT_EQ(CallsOf(api.WormholeCreate()), "POST /app/wormholes/portal/create ");

    // The shelves' selection and a portal's change are written indented, in the order that they are named.
    stage.Await(api.GetBloxSets("w", {"b", "a"}));
    stage.Await(api.WormholeUpdate("p", "active", true));
    const std::string shelves = backEnd->requests.end()[-2].body, change = backEnd->requests.back().body;
    // Rewriting drops the indentation, so these two compare names, order and values, and the
    // searches for a line break cover the layout.
    EXPECT_EQ(WriteJson(ParseJson(shelves)), R"({"id":"w","groups":["b","a"]})");
    EXPECT_EQ(WriteJson(ParseJson(change)), R"({"id":"p","active":true})");
    EXPECT_NE(shelves.find('\n'), std::string::npos);
    EXPECT_NE(change.find('\n'), std::string::npos);
    // Empties the record, so that the offline check below sees only what follows.
    backEnd->TakeCalls();

    // Each call has its own quiet outcome offline: no requests, an empty list or the fixed error
    // text. None of them throws.
    backEnd->isOnline = false;
    EXPECT_EQ(CallsOf(api.GetThreeDCatalog("w")), "");
    EXPECT_TRUE(stage.Await(api.GetThreeDQueryItems("w", {"a"})).empty());
    EXPECT_EQ(stage.Await(Legal::SaveAppLegalState({})), "Failed to save legals");
    EXPECT_EQ(backEnd->TakeCalls(), "");
    backEnd->isOnline = true;
    // Here "doc9" is sent as the id and the workspace is null, whereas the record with workspace
    // "w" in the earlier route test sent "w" as the id.
    EXPECT_EQ(CallsOf(Legal::SaveWorkspaceLegalState({"u", "doc9", "1", 5, true, ""})),
              "GET /datetime\nPOST /app/legal/workspace/confirm "
              R"({"uid":"u","id":"doc9","version":"1","timestamp":5,"state":true,"workspace":null})");
}

TEST_F(GatewayTest, ShelvesReachTheirCallbackOnceWhateverCame) {
    int calls = 0;
    // Hides the fixture's `told` within this test. Staying without a value after a call means that
    // the callback was given no list, which differs from an empty one.
    std::optional<std::vector<model::CubeShelf>> told;
    const Action<const model::BloxTemplatesResponse&> tell = [&](const auto& all) { ++calls, told = all.templates; };
    backEnd->Refuse("", 500, "broken");
    stage.Await(Gateway().GetAllBloxSets("w", tell));
    EXPECT_EQ(std::pair(calls, told.has_value()), std::pair(1, false));
    backEnd->Succeed("", R"({"groups":[{"uid":"s1"}]})");
    stage.Await(Gateway().GetAllBloxSets("w", tell));
    EXPECT_EQ(told.value().at(0).uid, "s1");

    std::vector<bool> found;
    // The callback and the task's result have to agree: a shelf and true when the id is found, no
    // shelf and false when the answer holds no groups.
    const OnResult<model::CubeShelf> findOne = [&](const auto& shelf) { found.push_back(shelf.has_value()); };
    EXPECT_TRUE(stage.Await(Gateway().GetBloxSet("w", "s1", findOne)));
    backEnd->Succeed("", R"({"groups":[]})");
    EXPECT_FALSE(stage.Await(Gateway().GetBloxSet("w", "s1", findOne)));
    EXPECT_EQ(found, std::vector({true, false}));
}

// Keeps three outcomes apart: a list that is empty, a success without any data, and an error.
// Callers can tell them by whether there is a value and whether there is an error text.
TEST_F(GatewayTest, ListsTellNothingFromEmptyAndErrorsFromData) {
    // Photos come as pictures, whatever else the answer holds.
    backEnd->Succeed("", R"({"ImageNodes":[{"uid":"i1"},{"uid":"i2"}],"VideoNodes":[{"uid":"v1"}]})");
    const auto photos = stage.Await(Gateway().GetWorkspacePhotos("w", MediaSourceFilterEnum::All));
    // Two and not three: the entry under VideoNodes is left out.
    ASSERT_EQ(photos.value.value().MediaNodes.size(), 2u);
    EXPECT_EQ(photos.value->MediaNodes[1]->Uid, "i2");
    EXPECT_EQ(photos.value->MediaNodes[1]->MediaType, model::MediaType::Image);

    backEnd->Succeed("", R"({"ImageNodes":[]})");
    const auto empty = stage.Await(Gateway().GetWorkspaceImages("w", MediaSourceFilterEnum::All));
    EXPECT_TRUE(empty.value && empty.value->MediaNodes.empty() && empty.error.empty());
    backEnd->Succeed("", "[]");
    EXPECT_TRUE(stage.Await(Gateway().GetBillboards("")).value.value().empty());
    EXPECT_TRUE(stage.Await(Gateway().GetDisplayPresets("w")).value.value().empty());

    // Success without data gives neither a value nor an error, whereas the empty lists above did
    // give a value.
    backEnd->Answer("", 200, R"({"statusCode":200})");
    const auto none = stage.Await(Gateway().GetWorkspaceVideos("w", MediaSourceFilterEnum::All));
    EXPECT_TRUE(!none.value && none.error.empty());
    EXPECT_FALSE(stage.Await(Gateway().SearchMediaNode("w", "m")).value);

    // The second node has no description, which must not make the list fail. The joined text below
    // is "b", "Second", "Two" and then "a", so it also pins the order of the answer.
    backEnd->Succeed("", R"([{"Uid":"b","title":"Second","description":"Two"},{"Uid":"a","title":"First"}])");
    const auto nodes = stage.Await(Gateway().SearchMediaNodes("w", {"b", "a"})).value.value();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->Uid + nodes[0]->title + nodes[0]->description + nodes[1]->Uid, "bSecondTwoa");

    // An error with data is an error all the same.
    backEnd->Answer("", 400, R"({"statusCode":400,"error":{"description":"No"},"data":{"uid":"m","id":"d"}})");
    const MediaNodeResult node = stage.Await(Gateway().SearchMediaNode("w", "m"));
    EXPECT_EQ(std::pair(node.value == nullptr, node.error), std::pair(true, std::string("No")));
    EXPECT_FALSE(stage.Await(Legal::GetLegalWorkspace("w", "u")));
    EXPECT_FALSE(stage.Await(Gateway().GetThreedDependencies()));
    EXPECT_EQ(stage.Await(Legal::GetLegal()).error, "No");

    // Only scenes has a group. The other kinds answer with an object that lacks the list, which
    // adds nothing and doesn't throw here, unlike the image and video lists.
    backEnd->Succeed("/app/threed/groups/scenes", R"({"groups":[{"uid":"s"}]})");
    backEnd->Succeed("", "{}");
    const auto catalogue = stage.Await(Gateway().GetThreeDCatalog("w"));
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue[0].uid, "s");
}

// The call is made while no gateway exists and is still running a second later. It finishes once
// Restart has run, so an early caller needs no retry of its own.
TEST_F(GatewayTest, TheLogConfigurationWaitsForAGateway) {
    ApiV2::Current().reset();
    const Task<Result<model::ApiLogServerConfig>> waiting = Core::GetLogServerConfig();
    stage.Run(1s);
    EXPECT_TRUE(waiting.IsRunning());
    Restart();
    EXPECT_TRUE(stage.Await(waiting).error.empty());
}

// A width is written in both cases: -5 is raised to 0, and 64 goes out unchanged. The comparison
// is on exact text, so the order of the fields counts, with the id first.
TEST(StorageHarness, BodiesStartWithTheRoomAndAskForAWidthOnlyWhenOneIsGiven) {
    EXPECT_EQ(harness::Serialize(harness::ApiStorageImageContent("r", "a.png", -5)),
              R"({"id":"r","path":"a.png","width":0})");
    EXPECT_EQ(harness::Serialize(harness::ApiStorageImageContent("r", "a.png", 64)),
              R"({"id":"r","path":"a.png","width":64})");
    harness::ApiStorageUploadContent upload;
    upload.id = "r", upload.username = "ada", upload.path = "screenshot";
    EXPECT_EQ(harness::Serialize(upload), R"({"id":"r","username":"ada","path":"screenshot"})");
    // Clearing empties the values, but the fields themselves stay in the body.
    upload.Clear();
    EXPECT_EQ(harness::Serialize(upload), R"({"id":"","username":"","path":""})");
}

}  // namespace
}  // namespace atrium::api

/*
 * Runs the avatar facade against the simulated back end and compares what it returns with the
 * requests that the fixture's hook recorded on the way. Most tests log in first, which hands the
 * facade its token, then await one call after another. A scripted answer replaces the back end's
 * for exactly one route and stays in force until the same route is scripted again. The last test
 * sends nothing: it only works out an address from the environment and the chosen branch.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/model/config/AppConfig.h"
#include "people/avatar_api/api/AvatarApiRoutes.h"
#include "people/avatar_api/tests/AvatarApiFixture.h"
#include "platform/base/App.h"
#include "platform/base/Preferences.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar_api::test {
namespace {

using testing::HasSubstr;

// Eight by eight pixels are enough, as the upload test looks at the part's name, file name and
// content type and not at the picture.
std::shared_ptr<graphics::Texture> Picture() {
    return std::make_shared<graphics::Texture>(graphics::Image::Filled(8, 8, kRed));
}

TEST_F(AvatarBackEnd, TheLookAndThePresetsComeWithTheLoginsToken) {
    LogIn("host");
    const model::AvatarPreset look = sim.Await(AvatarApiFacade::GetCurrent()).value();
    EXPECT_EQ(look.name, "Hana");
    EXPECT_FALSE(look.head.hairElements.hairString.empty());
    EXPECT_FALSE(look.head.accessoriesList.value().shade.n.empty());
    const model::AvatarPresets presets = sim.Await(AvatarApiFacade::GetPresetsAll()).value();
    EXPECT_GE(presets.presets.size(), 8u);
    // The comparison is exact, so it also shows that LogIn's own request is not recorded: the hook
    // keeps only routes that start with /avatar, /lists or /auth.
    EXPECT_EQ(TakeCalls(), "GET /avatar/current\nGET /avatar/presets");
    EXPECT_EQ(requests.size(), 0u);

    // The token is the main back end's, and a second request object keeps sending it.
    AvatarApiFacade::Init();
    sim.Await(AvatarApiFacade::GetCurrent());
    EXPECT_TRUE(sim.Await(AvatarApiFacade::ValidateToken()));
    // Without a token GetCurrent comes back empty instead of throwing, so a refusal can be told
    // apart from an answer that cannot be used.
    AvatarApiFacade::ResetToken();
    EXPECT_FALSE(sim.Await(AvatarApiFacade::ValidateToken()));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::GetCurrent()));
}

TEST_F(AvatarBackEnd, TheStandAloneLoginKeepsItsTokenProtected) {
    AvatarApiFacade::Init();
    // Login reports by text: an empty string is success, anything else is the message for the
    // user.
    EXPECT_EQ(sim.Await(AvatarApiFacade::Login("hana@atrium.example", "wrong")), "Login failed");
    EXPECT_FALSE(AvatarApiFacade::StoredToken());
    EXPECT_EQ(sim.Await(AvatarApiFacade::Login("hana@atrium.example", "demo-hana")), "");
    EXPECT_EQ(AvatarApiFacade::TokenSettingKey(), "AvatarApiToken_Production");
    const std::string token = AvatarApiFacade::StoredToken().value();
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetCurrent()).value().name, "Hana");

    // Nothing has cleared the record so far, so the front is the very first request, the login
    // with the wrong password. It must go out without a token.
    const auto login = requests.front();
    EXPECT_FALSE(login.headers.Has("Authorization"));
    const auto parts = net::ParseMultipartBody(login).value();
    // Joining both names checks their order too: "email" and then "pass".
    EXPECT_EQ(parts.at(0).name + parts.at(1).name, "emailpass");
    for (const auto& file : std::filesystem::recursive_directory_iterator(App::Current().DataFolder())) {
        if (file.is_regular_file()) EXPECT_THAT(ReadTextFile(file.path()).value_or(""), testing::Not(HasSubstr(token)));
    }

    // The stored token belongs to a user id, so under another id none is found.
    AvatarApiFacade::SetUserId("host");
    EXPECT_FALSE(AvatarApiFacade::StoredToken());
    EXPECT_FALSE(token.empty());
}

TEST_F(AvatarBackEnd, IdentitiesAndStylesAreSavedWithPreviews) {
    LogIn("host");
    const auto before = sim.Await(AvatarApiFacade::GetIdentityAll()).value();
    ASSERT_EQ(before.size(), 2u);
    model::AvatarPreset look = sim.Await(AvatarApiFacade::GetCurrent()).value();
    const model::AvatarPreset identity = sim.Await(AvatarApiFacade::NewIdentity(look)).value();
    EXPECT_FALSE(identity.uid.empty());
    // The address that the upload returns is compared further down with the one the identity then
    // carries.
    const auto preview = sim.Await(AvatarApiFacade::UploadImgIdentity(identity.uid, Picture())).value();
    const model::AvatarPreset style = sim.Await(AvatarApiFacade::NewStyle(look, identity.uid)).value();
    sim.Await(AvatarApiFacade::UploadImgStyle(identity.uid, style.uid, Picture()));
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetStyleAll(identity.uid)).value().at(0).uid, style.uid);
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetIdentity(identity.uid)).value().previewUrl, preview.url);

    // Requests without a multipart body parse to nothing, so parts is tested before its size is
    // read. The two matches are the identity's preview and the style's.
    const auto uploads = std::ranges::count_if(requests, [](const net::Request& request) {
        const auto parts = net::ParseMultipartBody(request);
        return request.method == "POST" && parts && parts->size() == 1 && parts->at(0).name == "img" &&
               parts->at(0).fileName == "preview.png" && parts->at(0).contentType == "image/png";
    });
    EXPECT_EQ(uploads, 2);

    // The two identities from the start go, which leaves the new one as the last.
    for (const auto& each : before) EXPECT_TRUE(sim.Await(AvatarApiFacade::DeleteIdentity(each.uid)));
    TakeCalls();
    EXPECT_FALSE(sim.Await(AvatarApiFacade::DeleteIdentity(identity.uid)));
    EXPECT_TRUE(app->log.Has("Deleting the last Identity is not allowed"));
    // The refusal is decided on this side: the identities are read to count them, and no DELETE
    // follows.
    EXPECT_EQ(TakeCalls(), "GET /avatar/identities");
}

}  // namespace
}  // namespace atrium::avatar_api::test

namespace atrium::avatar_api::test {
namespace {

TEST_F(AvatarBackEnd, AnswersAreReadByTheirBodyAndFlaggedByTheirStatus) {
    LogIn("host");
    const auto request = std::make_shared<AvatarApiRequest>("http://elsewhere.test");
    struct Case {
        int status;
        const char* body;
        bool success;
        int statusCode;
    };
    // Success follows the HTTP status, while statusCode follows the body. A 200 whose body says
    // false and 7 reads as true and 7; a 401 whose body gives no statusCode reads as false and 0.
    for (const Case& each : {Case{200, R"({"isSuccessStatusCode":false,"statusCode":7,"data":{}})", true, 7},
                             Case{401, R"({"statusCode":401,"error":{"type":"T","message":"M"}})", false, 401},
                             // A key that differs only in case fills its field too.
                             Case{403, R"({"StatusCode":403,"error":{"message":"M"}})", false, 403},
                             Case{401, R"({"error":{"message":"M"}})", false, 0}}) {
        // Scripting the same route again overwrites the answer of the round before.
        Answer("/avatar/current", each.status, each.body);
        const auto answer = sim.Await(request->Get<AvatarApiAvatarResponse>(Route("/avatar/current"))).value();
        EXPECT_EQ(std::tuple(answer.isSuccessStatusCode, answer.statusCode), std::tuple(each.success, each.statusCode));
    }
    // The last case of the loop is still scripted, and its error text is what arrives here.
    EXPECT_EQ(sim.Await(request->Get<AvatarApiAvatarResponse>(Route("/avatar/current")))->error->message, "M");
    // Another instance's endpoint is ignored: the first one stays.
    EXPECT_TRUE(requests.back().url.starts_with(kBase));

    // The back end's own 401 marker, and the HTTP status alone, both refuse the token.
    EXPECT_FALSE(sim.Await(AvatarApiFacade::ValidateToken()));
    Answer("/avatar/current", 401, R"({"statusCode":401})");
    EXPECT_FALSE(sim.Await(AvatarApiFacade::ValidateToken()));

    // An empty body leaves nothing to read: the bare request gives an empty result, and the facade
    // turns that into AvatarApiFailure.
    Answer("/avatar/current", 204, "");
    EXPECT_FALSE(sim.Await(request->Get<AvatarApiAvatarResponse>(Route("/avatar/current"))));
    EXPECT_THROW(sim.Await(AvatarApiFacade::GetCurrent()), AvatarApiFailure);
    // Text that is not JSON fails in the parser, so the caller sees a ValueError and not an
    // AvatarApiFailure, whatever the status.
    Answer("/avatar/current", 500, "<html>oops</html>");
    EXPECT_THROW(sim.Await(AvatarApiFacade::GetCurrent()), ValueError);
}

TEST_F(AvatarBackEnd, IdsFromPeersStayOneSegmentAndNameNoOtherFile) {
    LogIn("host");
    sim.Await(AvatarApiFacade::GetStyle("../a b", "x?y"));
    // Slash, blank and question mark arrive as %2F, %20 and %3F, so neither id can add a segment
    // or begin a query.
    EXPECT_EQ(TakeCalls(), "GET /avatar/identities/styles/..%2Fa%20b/x%3Fy");
    // Percent encoding leaves dots as they are, and URL handling may resolve "." and ".." as path
    // steps. Such ids therefore throw before anything is sent, as the empty record below shows.
    EXPECT_THROW(sim.Await(AvatarApiFacade::GetIdentity("..")), std::invalid_argument);
    EXPECT_THROW(sim.Await(AvatarApiFacade::DeleteIdentity(".")), std::invalid_argument);
    EXPECT_EQ(TakeCalls(), "");

    // A motive that the back end does not know falls back to a storage path, but only for plain ids.
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("", "m1")), "");
    AvatarApiFacade::SetUserId("host");
    TakeCalls();
    // The empty owner is filled in with the current user for the storage path only; the request
    // keeps its empty segment, as the next check shows.
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("", "m1")), "/Users/host/avatar/upload/cloth/m1.jpg");
    EXPECT_EQ(TakeCalls(), "GET /avatar/media/user//cloth/m1");
    // An id with a slash or backslash gets no storage path at all, while ".." as the owner throws.
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("a/b", "m1")), "");
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("host", "..\\x")), "");
    EXPECT_THROW(sim.Await(AvatarApiFacade::GetMediaUrl("..", "m1")), std::invalid_argument);

    // An answer without its status in the body is not trusted; the user's own motive is found by the back end.
    const std::string own = sim.Await(AvatarApiFacade::GetCurrent()).value().body.cloth.value().motive;
    // The ending tells the source: the back end's answer has .png here, the fallback is built with
    // .jpg.
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("host", own)), "/Users/host/avatar/upload/cloth/" + own + ".png");
    // This answer has status 200 and an imageUrl but no statusCode in its body, so the .jpg
    // fallback must come back and not /elsewhere.png.
    Answer("/avatar/media/user/host/cloth/" + own, 200, R"({"data":{"imageUrl":"/elsewhere.png"}})");
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetMediaUrl("host", own)), "/Users/host/avatar/upload/cloth/" + own + ".jpg");
}

TEST_F(AvatarBackEnd, MotivesAreFoundAmongThePresetsAndThenTheUsersOwn) {
    LogIn("host");
    const auto presets = sim.Await(AvatarApiFacade::GetPresetsAll()).value();
    const auto setup = sim.Await(AvatarApiFacade::GetSetup()).value();
    const std::string shared = presets.clothImages.at(0).uid, own = setup.user.value().clothImages.at(0).uid;
    // GetClothImage is not awaited. It is asked after the presets and the setup have been loaded,
    // and must find one motive from each.
    EXPECT_EQ(AvatarApiFacade::GetClothImage(shared).value().url, presets.clothImages[0].url);
    EXPECT_EQ(AvatarApiFacade::GetClothImage(own).value().url, setup.user->clothImages[0].url);
    EXPECT_FALSE(AvatarApiFacade::GetClothImage("nothing"));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::GetUiConfig()).value().eyeBrowBlendShapes.empty());
}

TEST_F(AvatarBackEnd, OnlyTheListsOfTheTypeAreDeletedAndARefusedReadIsNoSuccess) {
    LogIn("user");
    sim.Await(AvatarApiFacade::UserListAddItemToNewList("wishlist", "p1"));
    sim.Await(AvatarApiFacade::UserListAddItemToNewList("inventory", "p2"));
    EXPECT_TRUE(sim.Await(AvatarApiFacade::DeleteAllUserListsByType("inventory")));
    const auto left = sim.Await(AvatarApiFacade::GetUserListsAll()).value();
    // Stops the test here if the count is off, since the next line reads the first element.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].type, "wishlist");

    // A 500 leaves it unknown whether lists remain, so the deletion reports failure. The 404 below
    // means there are none, which counts as done.
    Answer("/lists/user", 500, R"({"statusCode":500})");
    EXPECT_FALSE(sim.Await(AvatarApiFacade::DeleteAllUserListsByType("wishlist")));
    Answer("/lists/user", 404, R"({"statusCode":404})");
    EXPECT_TRUE(sim.Await(AvatarApiFacade::DeleteAllUserListsByType("wishlist")));
    // An empty list id throws, just as "." and ".." do for identities.
    EXPECT_THROW(sim.Await(AvatarApiFacade::DeleteUserListEntryById("inventory", "", "e")), std::invalid_argument);
}

}  // namespace
}  // namespace atrium::avatar_api::test

namespace atrium::avatar_api::test {
namespace {

TEST_F(AvatarBackEnd, WhatAUserSavesIsTheirsAlone) {
    LogIn("host");
    // Both ids are taken while logged in as the host and then tried with the other user's token,
    // so they are real ids that must still be refused.
    const std::string list = sim.Await(AvatarApiFacade::GetUserListsByType("inventory")).value().at(0).uid;
    const std::string identity = sim.Await(AvatarApiFacade::GetIdentityAll()).value().at(0).uid;

    LogIn("user");
    EXPECT_FALSE(sim.Await(AvatarApiFacade::GetIdentity(identity)));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::UserListAddItemToListById("inventory", list, "p")));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::DeleteUserListById("inventory", list)));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::UpdateIdentity({}, identity)));

    // A body that is no look is refused, and the look stays as it was.
    const auto request = std::make_shared<AvatarApiRequest>("");
    // The body is valid JSON but an array where an object belongs. The bare request returns the
    // 400 with its answer instead of throwing.
    const auto refused = sim.Await(request->Put<AvatarApiAvatarResponse>(Route("/avatar/current"), "[1]")).value();
    EXPECT_EQ(refused.httpStatus, 400);
    // Still nothing for this user, so the refused body left no look behind.
    EXPECT_FALSE(sim.Await(AvatarApiFacade::GetCurrent()));

    AvatarApiFacade::ResetToken();
    // The request object was made while a token was set, yet it is refused now: it does not hold
    // on to a token of its own.
    EXPECT_EQ(sim.Await(request->Get<AvatarApiUserListsResponse>(Route("/lists/user")))->httpStatus, 401);
}

}  // namespace
}  // namespace atrium::avatar_api::test

namespace atrium::avatar_api::test {
namespace {

TEST(AvatarApiAddress, TheBranchIsASubDomainOfTheHostButForProduction) {
    using model::DevelopmentBranchEnum;
    // The host comes from this environment variable, so the expected addresses do not depend on
    // the machine.
    Stage stage{{.environment = {{"ATRIUM_AVATAR_API_HOST", "avatars.example"}}}};
    const std::pair<DevelopmentBranchEnum, const char*> cases[] = {
        {DevelopmentBranchEnum::Production, "https://avatars.example"},
        {DevelopmentBranchEnum::Staging, "https://staging.avatars.example"},
        {DevelopmentBranchEnum::Localhost, "https://localhost.avatars.example"}};
    // The address is asked for again after each change of branch, so an address kept from the
    // first round would fail the second.
    for (const auto& [branch, address] : cases) {
        model::AppConfig::SetDevelopmentBranch(branch);
        EXPECT_EQ(AvatarApiFacade::BaseAddress(), address);
    }
}

}  // namespace
}  // namespace atrium::avatar_api::test

#include <gmock/gmock.h>

#include <filesystem>

#include "people/avatar_api/api/AvatarApiRoutes.h"
#include "people/avatar_api/tests/AvatarApiFixture.h"
#include "platform/base/App.h"
#include "platform/base/Preferences.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"

namespace atrium::avatar_api::test {
namespace {

using testing::HasSubstr;

std::shared_ptr<graphics::Texture> Picture() {
    return std::make_shared<graphics::Texture>(graphics::Image::Filled(8, 8, kRed));
}

TEST_F(AvatarBackEnd, TheLookAndThePresetsComeWithTheLoginsToken) {
    LogIn("host");
    const model::AvatarPreset look = sim.Await(AvatarApiFacade::GetCurrent()).value();
    EXPECT_EQ(look.name, "Hana");
    EXPECT_FALSE(look.head.hairElements.hairString.empty());
    EXPECT_FALSE(look.head.accessoriesList.shade.n.empty());
    const model::AvatarPresets presets = sim.Await(AvatarApiFacade::GetPresetsAll()).value();
    EXPECT_GE(presets.presets.size(), 8u);
    EXPECT_EQ(TakeCalls(), "GET /avatar/current\nGET /avatar/presets");
    EXPECT_EQ(requests.size(), 0u);

    // The token is the main back end's, and a second request object keeps sending it.
    AvatarApiFacade::Init();
    sim.Await(AvatarApiFacade::GetCurrent());
    EXPECT_TRUE(sim.Await(AvatarApiFacade::ValidateToken()));
    AvatarApiFacade::ResetToken();
    EXPECT_FALSE(sim.Await(AvatarApiFacade::ValidateToken()));
    EXPECT_FALSE(sim.Await(AvatarApiFacade::GetCurrent()));
}

TEST_F(AvatarBackEnd, TheStandAloneLoginKeepsItsTokenProtected) {
    AvatarApiFacade::Init();
    EXPECT_EQ(sim.Await(AvatarApiFacade::Login("hana@atrium.example", "wrong")), "Login failed");
    EXPECT_FALSE(AvatarApiFacade::StoredToken());
    EXPECT_EQ(sim.Await(AvatarApiFacade::Login("hana@atrium.example", "demo-hana")), "");
    EXPECT_EQ(AvatarApiFacade::TokenSettingKey(), "AvatarApiToken_Production");
    const std::string token = AvatarApiFacade::StoredToken().value();
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetCurrent()).value().name, "Hana");

    const auto login = requests.front();
    EXPECT_FALSE(login.headers.Has("Authorization"));
    const auto parts = net::ParseMultipartBody(login).value();
    EXPECT_EQ(parts.at(0).name + parts.at(1).name, "emailpass");
    for (const auto& file : std::filesystem::recursive_directory_iterator(App::Current().DataFolder())) {
        if (file.is_regular_file()) EXPECT_THAT(ReadTextFile(file.path()).value_or(""), testing::Not(HasSubstr(token)));
    }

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
    const auto preview = sim.Await(AvatarApiFacade::UploadImgIdentity(identity.uid, Picture())).value();
    const model::AvatarPreset style = sim.Await(AvatarApiFacade::NewStyle(look, identity.uid)).value();
    sim.Await(AvatarApiFacade::UploadImgStyle(identity.uid, style.uid, Picture()));
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetStyleAll(identity.uid)).value().at(0).uid, style.uid);
    EXPECT_EQ(sim.Await(AvatarApiFacade::GetIdentity(identity.uid)).value().previewUrl, preview.url);

    const auto uploads = std::ranges::count_if(requests, [](const net::Request& request) {
        const auto parts = net::ParseMultipartBody(request);
        return request.method == "POST" && parts && parts->size() == 1 && parts->at(0).name == "img" &&
               parts->at(0).fileName == "preview.png" && parts->at(0).contentType == "image/png";
    });
    EXPECT_EQ(uploads, 2);

    for (const auto& each : before) EXPECT_TRUE(sim.Await(AvatarApiFacade::DeleteIdentity(each.uid)));
    TakeCalls();
    EXPECT_FALSE(sim.Await(AvatarApiFacade::DeleteIdentity(identity.uid)));
    EXPECT_TRUE(app->log.Has("Deleting the last Identity is not allowed"));
    EXPECT_EQ(TakeCalls(), "GET /avatar/identities");
}

}  // namespace
}  // namespace atrium::avatar_api::test

/*
 * Plays login, renewal, invitation and log-out against a scripted back end, then checks the texts
 * given to the callbacks, the requests sent and the keys in the preferences. The fixture scripts a
 * good answer to /app/auth, and the tests replace single answers to provoke their cases. LogIn
 * clears the shared `told` before it starts, while direct calls to the gateway add to it, so some
 * tests expect several answers in one string. Restart separates what was only in memory from what
 * storage brings back.
 */
#include "foundation/api/tests/ScriptedBackEnd.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Preferences.h"

namespace atrium::api {
namespace {

using namespace test;

// Expiries are set against the scripted server's time: a token that ends at kNow is already
// refused, one that ends at kNow + 1 is accepted.
constexpr int kNow = ScriptedBackEnd::kTime;

std::string TokenData(int expiry) {
    return core::AES().EncryptString(fmt::format(R"({{"exp":{},"uuuid":"u1","unick":"Ada"}})", expiry));
}

// The token data is put between the quotes unescaped, so it must hold no quote or backslash.
std::string Issued(std::string_view tokenData) {
    return fmt::format(R"({{"token":"secret-token","tokenData":"{}"}})", tokenData);
}

class Login : public GatewayTest {
protected:
    Login() { backEnd->Succeed("/app/auth", Issued(TokenData(kNow + 1))); }

    // An empty result means that neither callback wrote anything, which is what happens offline.
    std::string LogIn(bool store = true) {
        told.clear();
        stage.Await(Gateway().AuthUser("cookie", "pin", "PC", store, onSuccess, onError));
        return told;
    }
    // Reads the header from a request that also goes out without a login, so it works after a
    // log-out too, where it gives an empty text.
    std::string Bearer() {
        stage.Await(Gateway().GetLogConfig());
        return backEnd->requests.back().headers.Get("Authorization");
    }
    // Counts the keys of the whole preferences, so a single one left behind after a log-out would
    // show.
    static size_t StoredKeys() { return Preferences::Current().Keys().size(); }
};

TEST_F(Login, IsStoredEncipheredAndRestoredForItsBranchOnly) {
    EXPECT_EQ(LogIn(), "ok;");
    EXPECT_EQ(backEnd->TakeCalls(),
              "GET /datetime\n"
              R"(POST /app/auth {"devicecookie":"cookie","pin":"pin","deviceType":"PC"})");
    EXPECT_EQ(backEnd->requests.back().headers.Get("AppAuthorization"), "app-token");
    EXPECT_EQ(Bearer(), "Bearer secret-token");
    EXPECT_EQ(StoredKeys(), 4u);
    EXPECT_EQ(core::AES().DecryptString(Preferences::Current().GetText("APIV2Token_Development")), "secret-token");

    // The key names end in the branch, so Production finds no login while the one for Development
    // stays stored.
    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum::Production);
    Restart();
    EXPECT_EQ(Bearer(), "");

    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum::Development);
    ApiV2::Dispose();
    Restart();
    EXPECT_EQ(Bearer(), "Bearer secret-token");
    EXPECT_EQ(ApiV2::GetUserData()->name, "Ada");

    // A stored token that cannot be deciphered is taken as it stands.
    Preferences::Current().Set("APIV2Token_Development", "stored in the clear");
    Restart();
    EXPECT_EQ(ApiV2::Token(), "stored in the clear");

    // The server's time has now reached the expiry, kNow + 1, so start-up discards the login and
    // its four keys.
    backEnd->Succeed("/datetime", fmt::format(R"({{"time":{}}})", kNow + 1));
    Restart();
    EXPECT_FALSE(ApiV2::IsAuthorized());
    EXPECT_EQ(StoredKeys(), 0u);
}

TEST_F(Login, ThatWasNotStoredEndsWithItsGateway) {
    EXPECT_EQ(LogIn(false), "ok;");
    Restart();
    EXPECT_FALSE(ApiV2::IsAuthorized());
}

TEST_F(Login, StartUpGoesOnWithoutTheBackEndAndKeepsWhatIsStored) {
    LogIn();
    const std::function<void()> troubles[] = {
        [&] { backEnd->Drop("/datetime"); },
        [&] { backEnd->Answer("/datetime", 200, "<html>"); },
        [&] { backEnd->isOnline = false; },
    };
    // The troubles are not undone: the device is still offline after the loop, and the last two
    // checks depend on it.
    for (const auto& trouble : troubles) {
        trouble();
        Restart();
        EXPECT_FALSE(ApiV2::IsAuthorized());
        EXPECT_EQ(StoredKeys(), 4u);
    }
    EXPECT_EQ(LogIn(), "");
    EXPECT_EQ(backEnd->TakeCalls(), "");
}

TEST_F(Login, EveryRefusalIsTold) {
    // For 401 the server's description is told unless it is empty or the stock sentence. Other
    // codes are told by name, or by number where they have none, as with 499.
    const std::tuple<int, const char*, const char*> cases[] = {
        {400, "x", "Bad Request;"},
        {401, "Wrong PIN", "Wrong PIN;"},
        {401, "Unable to handle request", "Unauthorized;"},
        {401, "", "Unauthorized;"},
        {404, "x", "General Error: NotFound;"},
        {499, "x", "General Error: 499;"},
        {500, "x", "General Error: InternalServerError;"},
        {504, "x", "GatewayTimeout;"},
    };
    for (const auto& [status, description, expected] : cases) {
        backEnd->Refuse("/app/auth", status, description);
        EXPECT_EQ(LogIn(), expected);
    }
    backEnd->Drop("/app/auth");
    EXPECT_THROW(LogIn(), RequestFailure);
    // Exactly one entry, so the eight refusals above did not log as exceptions.
    EXPECT_EQ(stage.log.Count("Auth Exception: "), 1);

    backEnd->Answer("/app/auth", 200, "<html>");
    EXPECT_THROW(LogIn(), ValueError);
    EXPECT_TRUE(stage.log.Has("Did not receive proper auth response"));
}

TEST_F(Login, UnsoundTokensAreRefused) {
    const std::pair<std::string, const char*> cases[] = {
        {Issued(TokenData(kNow)), "Received invalid token;"},
        {"null", "Received invalid token;"},
        {Issued("not enciphered"), "Login error;"},
    };
    for (const auto& [data, expected] : cases) {
        backEnd->Succeed("/app/auth", data);
        EXPECT_EQ(LogIn(), expected);
        EXPECT_FALSE(ApiV2::IsAuthorized());
    }
}

TEST_F(Login, WithoutServerTimeEveryExpiryFromZeroOnPasses) {
    backEnd->Refuse("/datetime", 503, "down");
    // A day before the device's own clock. That this passes shows that the clock does not stand in
    // for the missing server time.
    const int longAgo = int(stage.clock->UtcNow().UnixSeconds()) - 86400;
    for (const int expiry : {-1, 0, longAgo}) {
        stage.Await(Gateway().AuthUserToken("t", TokenData(expiry), false, onSuccess, onError));
    }
    EXPECT_EQ(told, "Received invalid token;ok;ok;");
}

TEST_F(Login, ARevokedTokenLogsOutAtTheNextListing) {
    LogIn();
    backEnd->Refuse("/app/data", 401, "revoked");
    EXPECT_FALSE(stage.Await(Gateway().GetWorkspaceListing(false)));
    EXPECT_EQ(Bearer(), "");
    EXPECT_EQ(StoredKeys(), 0u);
}

TEST_F(Login, RenewalIsTrueWhenTokenDataCameAndKeepsTheLoginWhenThatIsUnsound) {
    LogIn();
    const std::pair<std::string, const char*> unsound[] = {{TokenData(kNow), "Received invalid token"},
                                                           {"garbage", "Login error"}};
    for (const auto& [tokenData, logged] : unsound) {
        backEnd->Succeed("/app/auth/validate", Issued(tokenData));
        // True reports only that token data arrived. Whether it was adopted shows in the log and
        // in the expiry that is stored.
        EXPECT_TRUE(stage.Await(Gateway().AuthValidate("cookie")));
        EXPECT_TRUE(stage.log.Has(logged));
        EXPECT_EQ(Bearer(), "Bearer secret-token");
        EXPECT_EQ(StoredKeys(), 4u);
    }
    backEnd->Succeed("/app/auth/validate", Issued(TokenData(kNow + 500)));
    EXPECT_TRUE(stage.Await(Gateway().AuthValidate("cookie")));
    EXPECT_EQ(Preferences::Current().GetInt("APIV2TokenExpireDate_Development"), kNow + 500);

    // Unlike unsound token data, a refusal ends the login and empties the storage.
    backEnd->Refuse("/app/auth/validate", 403, "unknown device");
    EXPECT_FALSE(stage.Await(Gateway().AuthValidate("cookie")));
    EXPECT_EQ(StoredKeys(), 0u);
}

TEST_F(Login, JoiningByInvitationLogsOutFirstAndAcceptingDoesNot) {
    LogIn();
    backEnd->TakeCalls();
    EXPECT_EQ(CallsOf(Gateway().InviteAccept("c", "123", "PC", onSuccess, onError)),
              "GET /datetime\n"
              R"(POST /app/invitation/accept {"devicecookie":"c","code":"123","deviceType":""})");
    EXPECT_TRUE(ApiV2::IsAuthorized());

    backEnd->Refuse("/app/invitation/accept", 400, "used");
    // Nothing clears `told` in this test: the first ok is from LogIn, the second from
    // InviteAccept, and the refusal is from this call.
    stage.Await(Gateway().InviteJoin("c", "123", "PC", true, onSuccess, onError));
    EXPECT_EQ(told, "ok;ok;Bad Request;");
    // The old login was dropped before the request went out, so a failed join leaves the user
    // logged out.
    EXPECT_FALSE(backEnd->requests.back().headers.Has("Authorization"));
    EXPECT_EQ(StoredKeys(), 0u);
}

}  // namespace
}  // namespace atrium::api

// Who gets in: the back end and the relay's admission must agree.

#include <gmock/gmock.h>

#include "platform/base/Json.h"
#include "platform/relay/Login.h"
#include "server/backend/Backend.h"
#include "tests/stage/Process.h"

namespace atrium::server {
namespace {

using testing::HasSubstr;

// Calls the back end directly, without sockets or a running relay, and moves time by a virtual
// clock. One token is tried both at the HTTP routes and at the relay's admission, so that a
// difference between the two shows.
class Door : public testing::Test {
protected:
    Door() {
        test::InstallDemoSite(data.Get());
        backend.emplace(BackendOptions{data / "site.json", data.Get(), clock, Durability::Cached});
    }

    /// A POST when there is a body. Gives the answer's data, or the description of its error.
    Value Ask(const std::string& token, const std::string& path, const Value& body = {}) {
        net::Headers headers{{"AppAuthorization", backend->CurrentSite()->appToken},
                             {"Authorization", "Bearer " + token}};
        Value answer = ParseJson(
            backend->Handle({body.IsNull() ? "GET" : "POST", "http://test" + path, headers, WriteJson(body)}, "here")
                .body);
        // An error's description takes the place of the data, so tests can compare refusals and
        // results in the same way.
        return answer["error"].IsNull() ? answer["data"] : answer["error"]["description"];
    }
    // Each call asks for a new login with the PIN of the current site.
    std::string LogIn(const std::string& user) {
        auto site = backend->CurrentSite();
        return Ask("", "/app/auth", Value::Map{{"pin", Encipher(*site, site->FindUser(user)->pin)}})["token"].AsText();
    }
    Value Listing(const std::string& token) {
        return Ask(token, "/app/data", Value::Map{{"includeWhitelistData", true}});
    }
    Access Admit(const std::string& token, const std::string& room) {
        // The relay knows a login by an id derived from the token's key, so the token is turned
        // into that form first.
        return backend->Admit(relay::TokenId(relay::LoginKey(token)), room);
    }

    test::TemporaryFolder data;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::optional<Backend> backend;
};

TEST_F(Door, GuestsWaitUntilTheRelayReportsAHost) {
    std::string guest = LogIn("visitor");
    EXPECT_EQ(Admit(guest, "lab-host"), Access::Refused);
    EXPECT_EQ(Admit(LogIn("tester"), "lab-host"), Access::Host);
    for (bool hostIsThere : {false, true}) {
        // Each report replaces the picture of the running rooms: first somebody who is no host,
        // then a host.
        backend->OnRoomsChanged({{"lab-host", "1", {{"someone", hostIsThere}}}});
        for (std::string route : {"/access/check", "/session/state"}) {
            // The text is compared as JSON, hence the leading quote. Both routes must say
            // "Waiting" exactly while no host is there.
            EXPECT_EQ(WriteJson(Ask(guest, "/app/workspace/lab-host" + route)).starts_with("\"Waiting for the host"),
                      !hostIsThere);
        }
    }
    EXPECT_EQ(Admit(guest, "lab-host"), Access::Member);
    EXPECT_EQ(Admit(guest, "studio"), Access::Refused);
    // The room still has its host after these 31 days, so the refusal must come from the login,
    // which has run out.
    clock->Advance(31 * 86400);
    EXPECT_EQ(Admit(guest, "lab-host"), Access::Refused);
}

TEST_F(Door, TermsMustBeAcceptedInTheirPresentVersion) {
    std::string token = LogIn("tester");
    // Refusing version 1 and accepting the outdated version 0 must both leave the terms open, as
    // the check at the start of the next round shows. Only the third answer, accepting version 1,
    // opens the room.
    for (auto [version, state] : {std::pair{"1", false}, {"0", true}, {"1", true}}) {
        EXPECT_THAT(Ask(token, "/app/workspace/lab-terms/access/check").AsText(), HasSubstr(" terms"));
        EXPECT_EQ(Admit(token, "lab-terms"), Access::Refused);
        Ask(token, "/app/legal/workspace/confirm",
            Value::Map{{"id", "lab-terms"}, {"version", version}, {"state", state}});
    }
    EXPECT_EQ(Admit(token, "lab-terms"), Access::Host);
}

TEST_F(Door, InvitationsAndAutostartsWorkOnce) {
    std::string invitee = LogIn("invitee");
    Value waiting = Listing(invitee)["invitations"];
    ASSERT_EQ(waiting.Size(), 2u);
    auto code = [&](size_t index) { return Value::Map{{"code", waiting.At(index)["inviteCode"]}}; };
    // Another user's try must fail without using up the code, since the invitee accepts it right
    // after.
    EXPECT_EQ(Ask(LogIn("host"), "/app/invitation/accept", code(0)), Value("The code is not valid."));
    Ask(invitee, "/app/invitation/accept", code(0));
    Ask(invitee, "/app/invitation/reject", code(1));
    Value after = Listing(invitee);
    EXPECT_EQ(after["invitations"].Size(), 0u);
    EXPECT_EQ(after["teamSlotsWithWorkspaceList"].At(1)["slots"].Size(), 1u);
    EXPECT_EQ(Admit(invitee, "partner-lounge"), Access::Refused);

    Value newcomer = Value::Map{{"code", "123-456-789"}};
    // The code alone, without a login, yields a token that admits to the studio. The second use
    // must fail.
    EXPECT_EQ(Admit(Ask("", "/app/invitation/accept", newcomer)["token"].AsText(), "studio"), Access::Member);
    EXPECT_EQ(Ask("", "/app/invitation/accept", newcomer), Value("The code is not valid."));

    std::string commuter = LogIn("commuter");
    // The first listing hands out the autostart and thereby uses it up, so the second has none.
    // Both use the same login.
    EXPECT_EQ(Listing(commuter)["autostartWorkspace"]["workspace"]["uuid"], Value("lab-autostart"));
    EXPECT_TRUE(Listing(commuter)["autostartWorkspace"].IsNull());
}

TEST_F(Door, OnlyAdministratorsChangeAWormhole) {
    const std::string route = "/app/wormholes/portal/update";
    const Value change = Value::Map{{"id", "studio-workshop"}, {"active", false}};
    // These three may read the wormhole but not change it. As `active` is still true in each
    // round, the refused updates had no effect.
    for (const std::string user : {"host", "user", "guest"}) {
        const std::string token = LogIn(user);
        EXPECT_EQ(Ask(token, "/app/wormholes/portal/get/studio-workshop")["active"], Value(true)) << user;
        EXPECT_EQ(Ask(token, route, change), Value("Only administrators change wormholes.")) << user;
    }
    const std::string admin = LogIn("admin");
    const std::string before = Ask(admin, "/app/wormholes/portal/get/studio-workshop")["updated_at"].AsText();
    // Moves the virtual clock on, so that the time of the change can differ from `before`.
    clock->Advance(1);
    EXPECT_EQ(Ask(admin, route, change)["active"], Value(false));
    // Read by another user, to show that the change holds for everyone and not just in the
    // administrator's answer.
    const Value after = Ask(LogIn("user"), "/app/wormholes/portal/get/studio-workshop");
    EXPECT_EQ(after["active"], Value(false));
    EXPECT_NE(after["updated_at"].AsText(), before);
}

}  // namespace
}  // namespace atrium::server

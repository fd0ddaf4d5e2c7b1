// Logging in, invitations, consent to the app's legal documents, and the avatar record of older apps.

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "server/backend/Call.h"

namespace atrium::server {
namespace {

// The common reply of every way to log in. The claims are also sent enciphered for the site, next
// to the plain token. `token` is empty after a PIN login; validating and accepting an invitation
// pass on the token that came with the request.
Reply Granted(Call& call, const Site::User& user, std::string token = {}) {
    Logins::Grant grant = call.logins.Issue(call.site, user, std::move(token));
    Value::Map claims{
        {"iat", grant.issued}, {"exp", grant.expires}, {"iss", "atrium"}, {"uuuid", user.id}, {"unick", user.nick}};
    return Value::Map{{"token", grant.token}, {"tokenData", Encipher(call.site, WriteJson(claims, JsonLayout::Ascii))}};
}

Reply LogInByPin(Call& call) {
    std::string device = call.Text("devicecookie");
    // A PIN that cannot be deciphered becomes empty and is refused below like a wrong one.
    std::string pin = Decipher(call.site, call.Text("pin")).value_or("");
    const Site::User* user = nullptr;
    call.logins.Throttled(device, call.address, [&] {
        for (const Site::User& each : call.site.users) {
            // The loop does not stop at a match, so of two users with the same PIN and no device
            // the later one wins.
            if (SecretsEqual(AsBytes(each.pin), AsBytes(pin)) && (each.device.empty() || each.device == device))
                user = &each;
        }
        // Users without a PIN hold an empty string, which an empty request would match; hence the
        // second test. Throwing inside the callback lets `Throttled` see the failure.
        if (!user || pin.empty()) throw Refusal(401, "The PIN is not valid.");
    });
    return Granted(call, *user);
}

/// Answers the open invitation whose code the request holds. Someone who is logged in can answer only their own.
const Site::Invitation& AnswerInvitation(Call& call, const std::string& device, Rights::Answer answer) {
    std::string code = call.Text("code");
    Rights rights = call.GetRights();
    const Site::Invitation* invitation = nullptr;
    call.logins.Throttled(device, call.address, [&] {
        for (const Site::Invitation& each : call.site.invitations) {
            // Someone who is logged out may match any invitation, since the code itself says who
            // they are.
            if (SecretsEqual(AsBytes(each.code), AsBytes(code)) && (!call.user || call.user->id == each.user))
                invitation = &each;
        }
        // An invitation that was already accepted or rejected is refused just like an unknown
        // code.
        if (!invitation || rights.AnswerTo(*invitation) != Rights::Answer::Open)
            throw Refusal(call.user ? 403 : 401, "The code is not valid.");
    });
    // Recorded only once the check has passed, so a refused code leaves no trace in the rights.
    rights.Record(*invitation, answer);
    return *invitation;
}

// Someone who was logged out is logged in by this: the grant is for the user whom the invitation
// names, not for `call.user`, which may be null here.
Reply AcceptInvitation(Call& call) {
    const Site::Invitation& invitation = AnswerInvitation(call, call.Text("devicecookie"), Rights::Answer::Accepted);
    return Granted(call, *call.site.FindUser(invitation.user), call.token);
}

Reply RejectInvitation(Call& call) {
    // The route demands a login, so the user's id can serve as the throttling key in place of the
    // device cookie.
    AnswerInvitation(call, call.user->id, Rights::Answer::Rejected);
    return Value::Map();
}

Reply GetOldAvatar(Call& call) {
    Value stored = call.database.Get("old-avatar", call.user->id);
    // What the user saved goes before what the site file gives them.
    return Value::Map{{"uuid", call.user->id}, {"avatar", stored.IsNull() ? call.user->oldAvatar : stored}};
}

Reply SetOldAvatar(Call& call) {
    call.database.Put("old-avatar", call.user->id, {}, ParseJson(call.Text("avatar")).AsMap());
    return Value::Map();
}

Reply ConfirmAppLegal(Call& call) {
    auto isNamed = [id = Value(call.Text("id"))](const Value& legal) { return legal["id"] == id; };
    // Only documents that the site lists can be confirmed, so no consent is stored under an
    // invented id.
    if (std::ranges::none_of(call.site.system.legals, isNamed)) throw Refusal::NotFound();
    // The whole request body is kept as the record of consent, one per user and document;
    // confirming again replaces it.
    call.database.Put("app-consent", call.user->id, call.Text("id"), call.Json());
    return Value::Map();
}

}  // namespace

// Handlers under `AppTokenAndLogin` use `call.user` without a check. Those under `AppToken` must
// cope without a user, so moving a handler between the two needs a look at its body.
Routes AccountRoutes() {
    using enum Route::Needs;
    return {
        {"POST", "/app/auth", AppToken, LogInByPin},
        {"POST", "/app/auth/validate", AppTokenAndLogin,
         [](Call& call) { return Granted(call, *call.user, call.token); }},
        {"POST", "/app/invitation/accept", AppToken, AcceptInvitation},
        {"POST", "/app/invitation/reject", AppTokenAndLogin, RejectInvitation},
        {"GET", "/app/user/avatar", AppTokenAndLogin, GetOldAvatar},
        {"POST", "/app/user/avatar", AppTokenAndLogin, SetOldAvatar},
        {"GET", "/app/legal/startup", AppToken,
         [](Call& call) -> Reply { return Value::Map{{"legals", call.site.system.legals}}; }},
        {"POST", "/app/legal/confirm", AppTokenAndLogin, ConfirmAppLegal},
    };
}

}  // namespace atrium::server

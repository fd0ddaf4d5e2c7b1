/*
 * Answers access questions from two sources: lists in the site and answers that users left in the
 * database. `StandingOf` tries member, whitelist and public in that order, and membership itself
 * may come from a team's list or from an accepted invitation. Nothing is cached here, so a
 * recorded answer counts from the next question on.
 */
#include "server/backend/Rights.h"

#include <algorithm>

#include "server/backend/Logins.h"

namespace atrium::server {

bool Standing::CanHost() const {
    // Exact names. The "guest" that `StandingOf` gives to whitelisted and public visitors is not
    // among them.
    return role == "host" || role == "admin" || role == "owner" || role == "superadmin";
}

std::optional<Standing> Rights::StandingOf(const Site::User& user, const Site::Workspace& workspace) const {
    const Site::Team* team = _site.TeamOf(workspace);
    // Comes first so that a member of a public or whitelisted workspace keeps their own role
    // instead of becoming a guest.
    if (IsMember(user, workspace)) return Standing{Standing::Tie::Member, user.role};
    if (team && std::ranges::count(team->whitelist, user.id) > 0) return Standing{Standing::Tie::Whitelisted, "guest"};
    if (_site.IsPublic(workspace)) return Standing{Standing::Tie::Public, "guest"};
    return {};
}

bool Rights::IsMember(const Site::User& user, const Site::Team& team) const {
    return std::ranges::count(team.members, user.id) > 0 || _wasInvited(user, &Site::Invitation::team, team.id);
}

bool Rights::IsMember(const Site::User& user, const Site::Workspace& workspace) const {
    // Any team with a slot for the workspace will do, not just the first one, which is where
    // `StandingOf` takes the whitelist from. An accepted invitation to a team thus opens all
    // workspaces in its slots.
    auto seats = [&](const Site::Team& team) {
        return std::ranges::count(team.slots, workspace.id, &Site::Slot::workspace) > 0 && IsMember(user, team);
    };
    return std::ranges::any_of(_site.teams, seats) || _wasInvited(user, &Site::Invitation::workspace, workspace.id);
}

bool Rights::_wasInvited(const Site::User& user, std::string Site::Invitation::* target, const std::string& id) const {
    return std::ranges::any_of(_site.invitations, [&](const Site::Invitation& invitation) {
        // `target` selects whether the team or the workspace is compared. The database is asked
        // last, for matching invitations only.
        return invitation.user == user.id && invitation.*target == id && AnswerTo(invitation) == Answer::Accepted;
    });
}

Rights::Answer Rights::AnswerTo(const Site::Invitation& invitation) const {
    Value accepted = _database.Get("invitation", invitation.user, Fingerprint(_site, invitation.code));
    // The stored document is a bare boolean: none means open, true accepted, false rejected.
    return accepted.IsNull() ? Answer::Open : accepted.AsBool() ? Answer::Accepted : Answer::Rejected;
}

void Rights::Record(const Site::Invitation& invitation, Answer answer) {
    // Anything but Accepted is stored as false, so Open would read back as Rejected.
    _database.Put("invitation", invitation.user, Fingerprint(_site, invitation.code), answer == Answer::Accepted);
}

bool Rights::HasAcceptedTerms(const Site::User& user, const Site::Workspace& workspace) const {
    if (workspace.terms.IsNull()) return true;
    Value consent = _database.Get("workspace-consent", user.id, workspace.id);
    // Consent holds for one version: once the terms move from "1" to "2", a stored "1" no longer
    // counts.
    return consent["state"] == Value(true) &&
           FromValue<std::string>(consent["version"]) == FromValue<std::string>(workspace.terms["version"]);
}

}  // namespace atrium::server

// A user's teams, workspaces and invitations.

#include <algorithm>

#include "server/backend/routes/Owners.h"

namespace atrium::server {
namespace {

// Answers one request with all that a user sees at the start: teams with their slots, open
// invitations, a workspace to start in, and lookup tables. GetListing gathers the parts; Teams
// asks TeamEntry for each team, which asks WorkspaceEntry for each slot, and a null from below
// means that there is nothing to show. The team pass runs twice, once for ordinary access and once
// for teams that have the user on their whitelist. Most of this only reads, but TakeAutostart also
// writes to the database, so asking for the listing changes what the next one holds.
constexpr std::pair<const char*, const char*> kRoleColors[] = {
    {"superadmin", "#7A3E9D"}, {"support", "#3A6EA5"}, {"billinguser", "#5C6B73"}, {"owner", "#0F5C5C"},
    {"admin", "#2A7F7F"},      {"host", "#C9851F"},    {"user", "#3D4A52"},        {"guest", "#7C8A91"},
};
constexpr std::pair<const char*, const char*> kPlans[] = {
    {"try", "Trial"},     {"fre", "Free"},   {"pro", "Pro"},     {"biz", "Business"}, {"npo", "Non-profit"},
    {"edu", "Education"}, {"cus", "Custom"}, {"par", "Partner"}, {"agt", "Agency"},   {"int", "Internal"},
};

// Both tables are keyed by the code that other records carry, so a client finds a role's colours
// under "userRoles" and a licence's label under "slotLicences": "biz" gives "Business".
Value LookupTables() {
    Value::Map roles, plans;
    for (auto [name, color] : kRoleColors)
        roles[name] = Value::Map{{"name", name}, {"color", "#FFFFFF"}, {"backgroundColor", color}};
    for (auto [code, label] : kPlans) plans[code] = label;
    return Value::Map{{"userRoles", roles}, {"slotLicences", plans}};
}

Value UserEntry(const Site::User& user, const std::string& role) {
    return Value::Map{{"uuid", user.id}, {"nickname", user.nick}, {"role", role}};
}

/// Null for a workspace that the user may not enter.
Value WorkspaceEntry(const Call& call, const Site::Workspace* workspace) {
    // A missing workspace and one without a standing for this user end the same way, so callers
    // may pass the result of FindWorkspace without checking it.
    std::optional<Standing> standing = workspace ? call.GetRights().StandingOf(*call.user, *workspace) : std::nullopt;
    if (!standing) return {};
    // A workspace may have no team; it is then sent with no members and an empty "teamUuid".
    const Site::Team* team = call.site.TeamOf(*workspace);
    Value config = call.site.ConfigOf(*workspace);
    return Value::Map{{"uuid", workspace->id},
                      {"name", workspace->name},
                      {"short_id", workspace->id},
                      {"isTemplate", config["isTemplate"] == Value(true)},
                      {"description", config["description"]},
                      {"numMembers", team ? int(team->members.size()) : 0},
                      {"userEntry", UserEntry(*call.user, standing->role)},
                      {"config", config},
                      {"teamUuid", team ? team->id : ""},
                      {"images", PicturesOf(call, OwnerOf(*workspace), {"tile", "poster"})}};
}

/// Members see all of a team's slots; others only those they may enter.
Value TeamEntry(const Call& call, const Site::Team& team, bool throughWhitelist) {
    Rights rights = call.GetRights();
    bool isMember = rights.IsMember(*call.user, team);
    Value::Array slots;
    // The number belongs to the slot's place in the team, so it must advance before a slot is
    // skipped. If the second of three slots is hidden, the others are still "<team>-1" and
    // "<team>-3", the same ids that a member sees.
    for (int number = 1; const Site::Slot& slot : team.slots) {
        const Site::Workspace* workspace = call.site.FindWorkspace(slot.workspace);
        std::string id = team.id + "-" + std::to_string(number++);
        // For someone outside the team a slot needs a workspace that exists, and either the
        // whitelist pass or membership of that workspace. Empty slots are therefore shown to
        // members only.
        if (!isMember && !(workspace && (throughWhitelist || rights.IsMember(*call.user, *workspace)))) continue;
        // The slot's own name and licence win over those of the workspace and the team.
        // "workspace" is null where the slot is empty or the user may not enter, so a member can
        // see a slot without its content.
        slots.push_back(Value::Map{{"uuid", id},
                                   {"name", slot.name.empty() && workspace ? workspace->name : slot.name},
                                   {"license", slot.license.empty() ? team.license : slot.license},
                                   {"workspace", WorkspaceEntry(call, workspace)}});
    }
    // Tells Teams to leave the team out. A member's team stays even when it has no slots.
    if (!isMember && slots.empty()) return {};

    Value pictures = PicturesOf(call, OwnerOf(team), {"logo", "poster"});
    // Here "userEntry" carries the user's general role, or "guest" in the whitelist pass; the role
    // within a workspace is in that workspace's own entry.
    return Value::Map{
        {"uuid", team.id},          {"license", team.license},
        {"name", team.name},        {"description", team.description},
        {"company", team.company},  {"logo", pictures["logo"]["path"]},
        {"color", team.color},      {"numMembers", int(team.members.size())},
        {"isUserMember", isMember}, {"userEntry", UserEntry(*call.user, throughWhitelist ? "guest" : call.user->role)},
        {"slots", slots},           {"images", pictures}};
}

Value::Array Teams(const Call& call, bool throughWhitelist) {
    Value::Array teams;
    for (const Site::Team& team : call.site.teams) {
        // The ordinary pass has no such filter and leaves the choice to TeamEntry. A member who is
        // also on the whitelist gets the team in both lists.
        if (throughWhitelist && std::ranges::count(team.whitelist, call.user->id) == 0) continue;
        if (Value entry = TeamEntry(call, team, throughWhitelist); !entry.IsNull()) teams.push_back(entry);
    }
    return teams;
}

Value::Array Invitations(const Call& call) {
    Value::Array open;
    for (const Site::Invitation& invitation : call.site.invitations) {
        const Site::Workspace* workspace = call.site.FindWorkspace(invitation.workspace);
        // A workspace that is found decides the team; the invitation's own team counts only
        // without one.
        const Site::Team* team = workspace ? call.site.TeamOf(*workspace) : call.site.FindTeam(invitation.team);
        // Invitations are dropped when they are for someone else, lead to nothing that exists, or
        // have been answered already.
        if (invitation.user != call.user->id || (!workspace && !team) ||
            call.GetRights().AnswerTo(invitation) != Rights::Answer::Open)
            continue;

        // "iat" is the time of the site data and not of the request, so it stays the same from one
        // listing to the next until that data changes.
        Value::Map entry{{"iat", call.site.modified},           {"inviteCode", invitation.code},
                         {"nickname", call.user->nick},         {"workspace", invitation.workspace},
                         {"team", team ? team->id : ""},        {"invitedByUser", invitation.invitedBy},
                         {"inviteToTeam", !workspace},          {"user", call.user->id},
                         {"userNickname", invitation.invitedBy}};
        if (workspace)
            entry["workspaceData"] = Value::Map{
                {"uuid", workspace->id}, {"name", workspace->name}, {"config", call.site.ConfigOf(*workspace)}};
        // An invitation to a workspace carries its team's data as well, if it has one; an
        // invitation to a team has only this part.
        if (team)
            entry["teamData"] = Value::Map{{"uuid", team->id},
                                           {"name", team->name},
                                           {"description", team->description},
                                           {"company", team->company}};
        open.push_back(entry);
    }
    return open;
}

/// Handed out once; naming another workspace in the site file, or none for a while, arms it again.
Value TakeAutostart(const Call& call) {
    const Site::User& user = *call.user;
    // The database holds the last name handed out. With "w1" in the site file the first listing
    // sends it and stores "w1", and the second finds them equal and sends null. Changing to "w2"
    // makes them differ again.
    if (FromValue<std::string>(call.database.Get("autostart", user.id)) == user.autostart) return {};
    // Stored before the workspace is looked up, so that an emptied setting is remembered too. That
    // is what lets "w1" be sent again later, provided a listing was asked for while the setting
    // was empty.
    call.database.Put("autostart", user.id, {}, user.autostart);
    const Site::Workspace* workspace = call.site.FindWorkspace(user.autostart);
    if (!workspace) return {};

    // It is sent even where the user may not enter: the refusal then tells them why nothing started.
    std::optional<Standing> standing = call.GetRights().StandingOf(user, *workspace);
    Value entry = standing ? WorkspaceEntry(call, workspace) : Value::Map{{"uuid", workspace->id}};
    return Value::Map{{"workspace", entry},
                      {"user", user.id},
                      {"iat", call.clock.UtcNow().UnixSeconds()},
                      {"whitelisted", standing && standing->tie == Standing::Tie::Whitelisted}};
}

Reply GetListing(Call& call) {
    bool wantsWhitelist = call.Json()["includeWhitelistData"] == Value(true);
    Value teams = Teams(call, false);
    // The same list goes out under two keys. TakeAutostart uses up the autostart here, so call it
    // once per listing.
    Value::Map listing{{"teamSlotsWithWorkspaceList", teams},
                       {"teams", teams},
                       {"invitations", Invitations(call)},
                       {"autostartWorkspace", TakeAutostart(call)},
                       {"luts", LookupTables()}};
    // The "whitelist" entry appears only if the pass finds something, and tells the client that
    // guest access exists; the slots themselves follow only on request.
    if (Value::Array whitelisted = Teams(call, true); !whitelisted.empty()) {
        listing["whitelist"] = Value::Map{{"uuid", "whitelist"},
                                          {"name", "Guest access"},
                                          {"role", "guest"},
                                          {"userEntry", UserEntry(*call.user, "guest")}};
        if (wantsWhitelist) listing["whitelistedTeamSlotsWithWorkspaceList"] = whitelisted;
    }
    return listing;
}

}  // namespace

// The login is a precondition: the functions above dereference call.user without checking it.
Routes ListingRoutes() {
    return {{"POST", "/app/data", Route::Needs::AppTokenAndLogin, GetListing}};
}

}  // namespace atrium::server

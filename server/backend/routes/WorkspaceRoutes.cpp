// A workspace's configuration, the checks at its door, its saved room and its wormholes.

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "server/backend/routes/Owners.h"

namespace atrium::server {
namespace {

// SaveKind accepts only these, both for reading and for writing, so a new kind has to be added
// here first.
constexpr std::string_view kSaveKinds[] = {"tools", "toolconfig", "lines", "bookmarks"};

// Wormholes.

bool Touches(const Value& wormhole, const Site::Workspace& workspace) {
    // A wormhole has no direction: either end makes it one of the workspace's own.
    return wormhole["workspace_a_id"] == Value(workspace.id) || wormhole["workspace_b_id"] == Value(workspace.id);
}

/// Those of the site file, with the changes that users have made to them.
Value::Array WormholesOf(const Call& call, const Site::Workspace& workspace) {
    Value::Array wormholes;
    for (const Value& wormhole : call.site.wormholes) {
        const std::string& id = wormhole["id"].AsText();
        // Removal is a marker in the database, and only a null one lets the wormhole of the site
        // file through.
        if (!Touches(wormhole, workspace) || !call.database.Get("removed-wormhole", id).IsNull()) continue;
        wormholes.push_back(Overlaid(wormhole, call.database.Get("wormhole", id)));
    }
    return wormholes;
}

/// A wormhole that matches, and of whose ends the caller may enter at least one.
Value FindWormhole(const Call& call, const std::function<bool(const Value&)>& matches, bool asMember = false) {
    // Goes through the workspaces the caller has a standing in and searches the wormholes of each.
    // One that joins two such workspaces is met twice, and the first meeting decides.
    for (const Site::Workspace& workspace : call.site.workspaces) {
        std::optional<Standing> standing = call.GetRights().StandingOf(*call.user, workspace);
        // With asMember, a standing by whitelist is not enough; the lookups before a change or
        // removal ask for this.
        if (!standing || (asMember && standing->tie != Standing::Tie::Member)) continue;
        for (const Value& wormhole : WormholesOf(call, workspace)) {
            if (matches(wormhole)) return wormhole;
        }
    }
    // An unknown id ends here as well, so it gives the same answer as a wormhole the caller may
    // not see.
    throw Refusal(403, "You have no access to this wormhole.");
}

Value WormholeById(const Call& call, const std::string& id, bool asMember = false) {
    return FindWormhole(call, [&](const Value& wormhole) { return wormhole["id"] == Value(id); }, asMember);
}

/// Roles from administrator upwards, the ones that may change a wormhole.
bool IsAdministrator(const std::string& role) {
    return role == "admin" || role == "owner" || role == "billinguser" || role == "support" || role == "superadmin";
}

// Takes the changes by value because it adds the time to them. It returns the wormhole as it is
// after the change, while the database receives only what differs from the site file.
Reply ChangeWormhole(const Call& call, const std::string& id, Value::Map changes) {
    // Being a member at one end is enough, but the role is required in addition.
    Value wormhole = WormholeById(call, id, true);
    if (!IsAdministrator(call.user->role)) throw Refusal(403, "Only administrators change wormholes.");
    for (const auto& [key, value] : changes) {
        // The ends decide in Touches who reaches a wormhole, so they stay as the site file has
        // them. One such key refuses the whole request before anything is stored.
        if (key.starts_with("workspace_")) throw Refusal(403, "That setting cannot be changed.");
    }
    // Set after the checks, so it replaces any "updated_at" the caller sent.
    changes["updated_at"] = call.clock.UtcNow().ToIso();  // apps take a record over only when this differs
    // Laid over the changes stored earlier, so that setting one key does not lose another set
    // before.
    call.database.Put("wormhole", id, {}, Overlaid(call.database.Get("wormhole", id), changes));
    return Overlaid(wormhole, changes);
}

Reply UploadPortPicture(Call& call) {
    const Site::Workspace& workspace = call.Workspace();
    std::string id = call.Parameter("wormhole");
    // ChangeWormhole repeats the check of membership and role, but only after the picture is
    // written. Checking here keeps a refused upload from leaving a file behind.
    Value wormhole = WormholeById(call, id, true);
    if (!IsAdministrator(call.user->role)) throw Refusal(403, "Only administrators change wormholes.");
    if (!Touches(wormhole, workspace)) throw Refusal::Malformed();
    std::string path = fmt::format("{}/wormholes/{}.jpg", OwnerOf(workspace).folder, UidOf(id));
    call.storage.Write(path, AsBytes(call.UploadedPicture("ufile").content));
    // Each end has its own picture. For the workspace at end b the change is stored under
    // "port_b_images", with the file item at gate and poster.
    char port = wormhole["workspace_a_id"] == Value(workspace.id) ? 'a' : 'b';
    Value gate = Value::Map{{"poster", call.storage.FileItem(path)}};
    return ChangeWormhole(call, id, {{fmt::format("port_{}_images", port), Value::Map{{"gate", gate}}}});
}

Reply DeleteWormhole(Call& call) {
    // The lookup runs before the marker is written, so a refused call stores nothing. The record
    // in the site file stays, and WormholesOf passes over it from now on.
    call.database.Put("removed-wormhole", WormholeById(call, call.Text("id"), true)["id"].AsText(), {}, true);
    return Value::Map();
}

// Configuration.

Value UserInfo(const Call& call, const Site::Workspace& workspace) {
    // The data route can be called without a login, so the user may be null. That case, like a
    // user without a standing, gives a null value.
    std::optional<Standing> standing = call.user ? call.GetRights().StandingOf(*call.user, workspace) : std::nullopt;
    if (!standing) return {};
    return Value::Map{{"userId", call.user->id},
                      {"role", standing->role},
                      {"nickname", call.user->nick},
                      {"whitelisted", standing->tie == Standing::Tie::Whitelisted},
                      {"alienAccessAllowed", call.site.IsPublic(workspace)},
                      {"assigned", standing->tie == Standing::Tie::Member}};
}

/// What a tile shows of a workspace.
Value::Map Summary(const Call& call, const Site::Workspace& workspace) {
    // Thrown for every route that answers with a summary, so the rest can rely on a configuration
    // being there.
    if (workspace.config.IsNull()) throw Refusal(409, "This workspace is not configured yet.");
    const Site::Location& location = call.site.locations.at(workspace.location);
    return {{"id", workspace.id},
            {"short_id", workspace.id},
            {"config", call.site.ConfigOf(workspace)},
            {"location", Overlaid(Value::Map{{"id", workspace.location}}, location.info)},
            {"locationVariant", location.variant},
            {"quality", workspace.quality.empty() ? Value::Map() : call.site.qualities.at(workspace.quality)},
            {"demoContent", workspace.demoContent},
            {"images", PicturesOf(call, OwnerOf(workspace), {"tile", "poster"})},
            {"user", UserInfo(call, workspace)}};
}

/// An open invitation shows its workspace before it is answered; entering it still needs the answer.
const Site::Workspace& Invited(const Call& call) {
    // The lookup itself checks no rights, so its result is returned only once an open invitation
    // is found.
    const Site::Workspace* workspace = call.site.FindWorkspace(call.Parameter("workspace"));
    const auto isOpen = [&](const Site::Invitation& invitation) {
        return invitation.user == call.user->id && invitation.workspace == workspace->id &&
               call.GetRights().AnswerTo(invitation) == Rights::Answer::Open;
    };
    // The order of the tests matters: isOpen dereferences both the workspace and the user, so both
    // are tested before it can run.
    if (workspace && call.user && std::ranges::any_of(call.site.invitations, isOpen)) return *workspace;
    // Without an open invitation the usual check of the workspace decides.
    return call.Workspace();
}

Reply GetData(Call& call) {
    const Site::Workspace& workspace = Invited(call);
    Value::Map data = Summary(call, workspace);
    // The terms are sent as a list that has one entry, or none when the workspace has no terms.
    data["legals"] = workspace.terms.IsNull() ? Value::Array() : Value::Array(1, workspace.terms);
    data["toolDefinition"] = workspace.toolDefinition;
    data["portals"] = WormholesOf(call, workspace);
    return data;
}

/// The far end of a wormhole shows its tile even to those who may not go there.
Reply GetPortalData(Call& call) {
    const Site::Workspace* workspace = call.site.FindWorkspace(call.Parameter("workspace"));
    if (!workspace) throw Refusal::NotAssigned();
    // Called only for the refusal it throws; the result is not needed. Someone with a standing in
    // A but not in B may see B's tile if a wormhole joins the two, because the search through A
    // finds one that touches B.
    if (!call.GetRights().StandingOf(*call.user, *workspace))
        FindWormhole(call, [&](const Value& wormhole) { return Touches(wormhole, *workspace); });
    return Summary(call, *workspace);
}

// The door.

void ExpectHost(const Call& call, const Site::Workspace& workspace) {
    // Both callers pass the result of call.Workspace(), since the standing is dereferenced here
    // without a test. Someone who can host never waits, otherwise the first host could not get in.
    if (call.site.ConfigOf(workspace)["waitForHost"] != Value(true) ||
        call.GetRights().StandingOf(*call.user, workspace)->CanHost())
        return;
    // Rooms carry the workspace id as their name. If no room is reported for the workspace, there
    // is no host in it and the caller waits.
    for (const RoomReport& room : call.rooms) {
        if (room.name == workspace.id && std::ranges::any_of(room.occupants, &RoomReport::Occupant::isHost)) return;
    }
    throw Refusal(403, "Waiting for the host to start the session.");
}

Reply GetSessionState(Call& call) {
    // The summary is given only once the caller need not wait for a host.
    ExpectHost(call, call.Workspace());
    return Summary(call, call.Workspace());
}

Reply CheckAccess(Call& call) {
    const Site::Workspace& workspace = call.Workspace();
    // The user in the path is optional. If given, it has to be the caller, so nobody can ask on
    // behalf of another.
    if (std::string named = call.Parameter("user"); !named.empty() && named != call.user->id)
        throw Refusal::NotAssigned();
    ExpectHost(call, workspace);
    // Checked after the host, so a caller who lacks both is told about the host first.
    if (!call.GetRights().HasAcceptedTerms(*call.user, workspace))
        throw Refusal(403, "Please accept the terms of this workspace first.");
    return Value::Map{{"success", true}, {"info", UserInfo(call, workspace)}};
}

Reply CheckWormholeAccess(Call& call) {
    const Site::Workspace& destination = call.Workspace();
    // Found without asMember, so whitelisted guests can use a wormhole too.
    Value wormhole = WormholeById(call, call.Parameter("wormhole"));
    // The wormhole has to lead to this very workspace, and "active" must be exactly true: a
    // missing value counts as closed.
    if (!Touches(wormhole, destination) || wormhole["active"] != Value(true))
        throw Refusal(403, "This wormhole is closed.");
    // A wormhole is no way around the door: the rules on host and terms hold at the destination as
    // well.
    return CheckAccess(call);
}

Reply GetTerms(Call& call) {
    // The id comes from the body here, not from the path as in most handlers below.
    const Value& terms = call.Workspace(call.Text("id")).terms;
    if (terms.IsNull()) throw Refusal::NotFound();
    return terms;
}

Reply ConfirmTerms(Call& call) {
    // Kept per user and workspace, with the body of the request as the record. The workspace is
    // looked up before the write, so a refusal there stores no consent.
    call.database.Put("workspace-consent", call.user->id, call.Workspace(call.Text("id")).id, call.Json());
    return Value::Map();
}

// The saved room.

std::string SaveKind(const Call& call) {
    // The kind becomes part of a file path in GetSave, so only the listed names get through.
    if (std::ranges::count(kSaveKinds, call.Parameter("kind")) == 0) throw Refusal::Malformed();
    return call.Parameter("kind");
}

Reply GetSave(Call& call) {
    const Site::Workspace& workspace = call.Workspace();
    // The lookup takes no slot, although PutSave records one. The furnished file is read only when
    // this gives null.
    if (Value saved = call.database.LastSave(workspace.id, SaveKind(call)); !saved.IsNull()) return saved;
    // Until its first save, a room is as the operator furnished it.
    Value furnished =
        call.storage.ReadJson(fmt::format("{}/config/saved/{}.json", OwnerOf(workspace).folder, SaveKind(call)));
    if (furnished.IsNull()) throw Refusal(404, "A saved state was not found.");
    return furnished;
}

Reply PutSave(Call& call) {
    const Site::Workspace& workspace = call.Workspace();
    std::string slot = call.Parameter("slot");
    // Tested before the write, so an unknown slot stores nothing.
    if (slot != "edit" && slot != "session") throw Refusal::Malformed();
    if (call.Json().IsNull()) throw Refusal::Malformed();  // a damaged document must not hide the last good one
    // The body is stored as it was sent; parsing it above served only as a test.
    call.database.PutSave({workspace.id, SaveKind(call), slot, call.Parameter("session"), call.Parameter("history")},
                          call.request.body);
    return Value::Map();
}

}  // namespace

Routes WorkspaceRoutes() {
    // Most routes here need a login. The data route asks only for the app token, and Invited and
    // UserInfo allow for a missing user.
    constexpr auto kLogin = Route::Needs::AppTokenAndLogin;
    const std::string workspace = "/app/workspace/:workspace", wormholes = "/app/wormholes/portal";
    auto getSummary = [](Call& call) -> Reply { return Summary(call, call.Workspace()); };
    // The check for portals stands ahead of the plain one, whose optional :user and :whitelist
    // could also fit "portal" and a wormhole id.
    return {
        {"GET", workspace + "/data", Route::Needs::AppToken, GetData},
        {"GET", workspace + "/data/config", kLogin,
         [](Call& call) -> Reply { return Summary(call, call.Workspace())["config"]; }},
        {"GET", workspace + "/data/config/refresh", kLogin, getSummary},
        {"GET", workspace + "/data/config+user+images+quality", kLogin, getSummary},
        {"GET", workspace + "/portal-data/:whitelist?", kLogin, GetPortalData},
        {"GET", workspace + "/session/state", kLogin, GetSessionState},
        {"GET", workspace + "/access/check/portal/:wormhole/:user?/:whitelist?", kLogin, CheckWormholeAccess},
        {"GET", workspace + "/access/check/:user?/:whitelist?", kLogin, CheckAccess},
        {"GET", workspace + "/savestate/:kind", kLogin, GetSave},
        {"POST", workspace + "/savestate/:kind/:slot/:session/:history", kLogin, PutSave},
        {"POST", "/app/legal/workspace/get", kLogin, GetTerms},
        {"POST", "/app/legal/workspace/confirm", kLogin, ConfirmTerms},
        {"GET", wormholes + "/get/:wormhole", kLogin,
         [](Call& call) -> Reply { return WormholeById(call, call.Parameter("wormhole")); }},
        {"POST", wormholes + "/create", kLogin,
         [](Call&) -> Reply { throw Refusal(403, "Wormholes are made in the site file."); }},
        {"POST", wormholes + "/update", kLogin,
         [](Call& call) { return ChangeWormhole(call, call.Text("id"), call.Json().AsMap()); }},
        {"POST", wormholes + "/upload/:wormhole/:workspace", kLogin, UploadPortPicture},
        {"POST", wormholes + "/delete", kLogin, DeleteWormhole},
    };
}

}  // namespace atrium::server

/*
 * Turns the site's JSON into a checked, read-only Site and keeps it up to date. `Site::Parse`
 * fills in missing user ids and then checks the whole, so later code can rely on ids being unique
 * and on the checked references leading somewhere. `SiteFile` compares the file's time and size at
 * each `Current` call and swaps in a new Site when they differ. Callers that still hold the
 * earlier one keep it unchanged through their shared pointer.
 */
#include "server/backend/Site.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::server {
namespace {

template <class T>
const T* FindById(const std::vector<T>& list, std::string_view id) {
    // A linear search for the first match. The pointer leads into the list and holds while the
    // list is neither changed nor destroyed.
    auto found = std::ranges::find(list, id, &T::id);
    return found == list.end() ? nullptr : &*found;
}

void Expect(bool holds, std::string_view fault) {
    if (!holds) throw ValueError(std::string(fault));
}

/// Runs a check on each item, and names the item at fault as the field reader does.
template <class T>
void CheckEach(std::string_view key, const std::vector<T>& list, auto check) {
    // Nested checks build the path as the error rises. An unknown member is first "there is no
    // user 'bob'", then "members: 2: there is no user 'bob'", and finally "teams: 0: members: 2:
    // there is no user 'bob'".
    for (size_t index = 0; index < list.size(); ++index) {
        try {
            check(list[index]);
            // Decided at compile time: item types without an `id` field, such as the plain strings
            // in `members`, skip this part.
            if constexpr (requires { list[index].id; }) {
                const std::string& id = list[index].id;
                // An id must come through percent-encoding unchanged, so that it can stand in a
                // URL as it is. The test for a leading dot also rules out "." and "..".
                Expect(!id.empty() && !id.starts_with('.') && PercentEncode(id) == id,
                       "id: expected letters, digits, '-' and '_'");
                // The search returns the first item with this id. If items 0 and 3 are both
                // "anna", item 3 finds item 0 instead of itself and fails.
                Expect(FindById(list, id) == &list[index], "id: it is used twice");
            }
        } catch (const ValueError& error) {
            throw ValueError(fmt::format("{}: {}: {}", key, index, error.what()));
        }
    }
}

void ExpectMap(const Value& value, std::string_view key) {
    // Null passes, so these maps may be left out.
    Expect(value.IsNull() || value.Is(Value::Kind::Map), fmt::format("{}: expected a map", key));
}

void CheckWhole(const Site& site) {
    auto expectUser = [&](const std::string& id) {
        Expect(site.FindUser(id), fmt::format("there is no user '{}'", id));
    };
    auto expectWorkspace = [&](const std::string& id) {
        Expect(site.FindWorkspace(id), fmt::format("there is no workspace '{}'", id));
    };

    Expect(site.passphrase.size() == 16 &&
               std::ranges::all_of(site.passphrase, [](char c) { return c >= ' ' && c <= '~'; }),
           "passphrase: expected 16 printable ASCII characters");
    Expect(!site.appToken.empty(), "appToken: it is missing");
    ExpectMap(site.defaults, "defaults");

    // PINs and invitation codes share one set, so a code may not equal a PIN either. Users are
    // checked first, so such a clash is reported at the invitation.
    std::set<std::string> secrets;
    CheckEach("users", site.users, [&](const Site::User& user) {
        // Several users may go without a PIN; `insert` tells through `second` whether a given one
        // is new.
        Expect(user.pin.empty() || secrets.insert(user.pin).second, "pin: another user has the same");
        if (!user.autostart.empty()) expectWorkspace(user.autostart);
    });
    CheckEach("teams", site.teams, [&](const Site::Team& team) {
        CheckEach("members", team.members, expectUser);
        CheckEach("whitelist", team.whitelist, expectUser);
        CheckEach("slots", team.slots, [&](const Site::Slot& slot) {
            // A slot may stand empty, without a workspace.
            if (!slot.workspace.empty()) expectWorkspace(slot.workspace);
        });
    });
    CheckEach("workspaces", site.workspaces, [&](const Site::Workspace& workspace) {
        ExpectMap(workspace.config, "config");
        ExpectMap(workspace.terms, "terms");
        // The location matters only for a workspace with a config; without one, any name passes.
        Expect(workspace.config.IsNull() || site.locations.contains(workspace.location),
               "location: there is none of that name");
        Expect(workspace.quality.empty() || site.qualities.contains(workspace.quality),
               "quality: there is none of that name");
    });
    CheckEach("invitations", site.invitations, [&](const Site::Invitation& invitation) {
        Expect(!invitation.code.empty() && secrets.insert(invitation.code).second, "code: it is missing or used twice");
        expectUser(invitation.user);
        Expect(invitation.team.empty() || site.FindTeam(invitation.team), "team: there is none of that name");
        if (!invitation.workspace.empty()) expectWorkspace(invitation.workspace);
    });
    for (auto [key, entries] : {std::pair{"trials", &site.trials}, {"cities", &site.cities}}) {
        CheckEach(key, *entries, [&](const Site::PublicEntry& entry) {
            expectUser(entry.user);
            expectWorkspace(entry.workspace);
            ExpectMap(entry.tile, "tile");
        });
    }
    // Wormholes stay raw Values without a type of their own, so their shape is checked here.
    CheckEach("wormholes", site.wormholes, [&](const Value& wormhole) {
        Expect(wormhole["id"].Is(Value::Kind::Text), "id: it is missing");
        for (const char* end : {"workspace_a_id", "workspace_b_id"}) expectWorkspace(wormhole[end].AsText());
    });
}

}  // namespace

void Site::User::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, nick, role, pin, device, email, password, autostart, oldAvatar);
}
void Site::Slot::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, license, workspace);
}
void Site::Team::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, name, description, company, color, license, members, whitelist, slots);
}
void Site::Workspace::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, name, location, quality, config, terms, toolDefinition, demoContent);
}
void Site::Invitation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(code, user, team, workspace, invitedBy);
}
void Site::PublicEntry::ListFields(Fields& fields) {
    ATRIUM_FIELDS(workspace, user, tile);
}
void Site::Location::ListFields(Fields& fields) {
    ATRIUM_FIELDS(info, variant);
}
void Site::System::ListFields(Fields& fields) {
    ATRIUM_FIELDS(minimumVersion, status, legals, logging, network, geolocation, dependencyDirectories);
}

void Site::ListFields(Fields& fields) {
    ATRIUM_FIELDS(passphrase, appToken, speechKey, speechRegion, editorAccount, users, teams, workspaces, defaults,
                  locations, qualities, invitations, trials, cities, wormholes, system);
}

Site Site::Parse(std::string_view json) {
    auto site = FromJson<Site>(json);
    for (User& user : site.users) {
        // "Anna Lee" becomes "anna-lee". This precedes the check because teams and invitations may
        // refer to the derived id, and because two equal nicks must show up as an id used twice.
        if (user.id.empty()) user.id = ToLower(Replace(user.nick, " ", "-"));
    }
    CheckWhole(site);
    return site;
}

const Site::User* Site::FindUser(std::string_view id) const {
    return FindById(users, id);
}
const Site::Team* Site::FindTeam(std::string_view id) const {
    return FindById(teams, id);
}
const Site::Workspace* Site::FindWorkspace(std::string_view id) const {
    return FindById(workspaces, id);
}

const Site::Team* Site::TeamOf(const Workspace& workspace) const {
    // With slots in several teams, the first team in the file's order wins; null means that no
    // team has the workspace.
    for (const Team& team : teams) {
        if (std::ranges::count(team.slots, workspace.id, &Slot::workspace) > 0) return &team;
    }
    return nullptr;
}

bool Site::IsPublic(const Workspace& workspace) const {
    return std::ranges::count(trials, workspace.id, &PublicEntry::workspace) +
               std::ranges::count(cities, workspace.id, &PublicEntry::workspace) >
           0;
}

Value Site::ConfigOf(const Workspace& workspace) const {
    // A workspace without a config gets a null Value, even when the site has defaults.
    if (workspace.config.IsNull()) return {};
    Value facts = Value::Map{{"id", workspace.id},
                             {"title", workspace.name},
                             {"location", workspace.location},
                             {"quality", workspace.quality},
                             {"publicAccess", IsPublic(workspace)},
                             {"_updated", modified}};
    // Later layers win: the defaults replace facts, and the workspace's config replaces both. If
    // the name is "Studio", a default title "Room" yields "Room", and a config title "Lab" yields
    // "Lab". Values are replaced whole, so nested maps are not merged.
    return Overlaid(Overlaid(facts, defaults), workspace.config);
}

bool Site::SharesSecretsWith(const Site& other) const {
    auto isKnown = [&](const User& user) {
        // Empty PINs and passwords are passed over, or two sites that each have a user without one
        // would seem to share it. The other secrets need no such test, since parsing refuses a
        // site where they are empty.
        return (!user.pin.empty() && std::ranges::count(other.users, user.pin, &User::pin) > 0) ||
               (!user.password.empty() && std::ranges::count(other.users, user.password, &User::password) > 0);
    };
    auto isKnownCode = [&](const Invitation& each) {
        return std::ranges::count(other.invitations, each.code, &Invitation::code) > 0;
    };
    return passphrase == other.passphrase || appToken == other.appToken || std::ranges::any_of(users, isKnown) ||
           std::ranges::any_of(invitations, isKnownCode);
}

SiteFile::SiteFile(Path path, Check check) : _path(std::move(path)), _check(std::move(check)) {
    // Reads at once and lets errors out, so a SiteFile that exists has a site and `Current` does
    // not return null.
    _read();
}

std::shared_ptr<const Site> SiteFile::Current() {
    try {
        if (_versionOnDisk() != _version) _read();
    } catch (const std::runtime_error& error) {
        // `_read` has noted the new version before it fails, so a faulty file is logged once
        // rather than at every call, and is tried again after its next change.
        Log::Error("{}. The site stays as it was.", error.what());
    }
    return _site;
}

SiteFile::Version SiteFile::_versionOnDisk() const {
    std::error_code missing;
    // The overloads with an error code do not throw for a missing file but return fixed values.
    // Absence is thus a version of its own, and the file's return shows up as a change.
    return {std::filesystem::last_write_time(_path, missing), std::filesystem::file_size(_path, missing)};
}

void SiteFile::_read() {
    // Taken before the text is read: if the file is written in between, the version on disk no
    // longer matches and the next `Current` reads again. Taken afterwards, that change could go
    // unnoticed.
    _version = _versionOnDisk();
    try {
        std::optional<std::string> text = ReadTextFile(_path);
        Expect(text.has_value(), "it cannot be read");
        Site site = Site::Parse(*text);
        if (_check) _check(site);
        // Rises with every successful read, even when the file's time does not. A second edit
        // within second 100 gives max(100, 100 + 1) = 101, so `_updated` in the configs changes as
        // well.
        site.modified = std::max(ModifiedSeconds(_path), _site ? _site->modified + 1 : 0);
        // Assigned last, so a throw from the parser or from `_check` leaves the previous site in
        // place.
        _site = std::make_shared<const Site>(std::move(site));
    } catch (const ValueError& error) {
        // Puts the file's name in front of the path that the checks have built, and changes the
        // type to the one `Current` catches.
        throw std::runtime_error(fmt::format("{}: {}", _path.string(), error.what()));
    }
}

Value Overlaid(Value base, const Value& changes) {
    if (changes.IsNull()) return base;
    // `base` is a copy, so the caller's map stays as it was. Keys that `changes` does not mention
    // survive.
    for (const auto& [key, value] : changes.AsMap()) base.EditMap()[key] = value;
    return base;
}

int64_t ModifiedSeconds(const Path& file) {
    std::error_code missing;
    auto time = std::filesystem::last_write_time(file, missing);
    // A file that is missing or cannot be examined counts as 0, the start of the Unix epoch.
    return missing ? 0 : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
}

}  // namespace atrium::server

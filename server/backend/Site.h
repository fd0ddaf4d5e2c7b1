#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/base/Fields.h"
#include "platform/base/Files.h"

namespace atrium::server {

/// What the operator describes in the site file (see docs/hosting.md). A `Value` field goes to the app as it stands.
struct Site {
    struct User {
        std::string id, nick, role = "user";
        /// A user without one comes in by an invitation or a pairing code.
        std::string pin;
        /// When set, the PIN works with this device cookie only.
        std::string device;
        /// For the stand-alone avatar editor.
        std::string email, password;
        /// A workspace that the user is sent into, once.
        std::string autostart;
        Value oldAvatar;
        void ListFields(Fields& fields);
    };
    struct Slot {
        std::string name, license;
        /// Empty for an empty slot.
        std::string workspace;
        void ListFields(Fields& fields);
    };
    struct Team {
        std::string id, name, description, company, color, license;
        std::vector<std::string> members;
        /// Outsiders who may visit the team's workspaces as guests.
        std::vector<std::string> whitelist;
        std::vector<Slot> slots;
        void ListFields(Fields& fields);
    };
    struct Workspace {
        std::string id, name, location, quality;
        /// Laid over the site's `defaults`. Null for a workspace that is not configured yet.
        Value config;
        /// A legal document that each user must accept before entering.
        Value terms;
        Value toolDefinition, demoContent;
        void ListFields(Fields& fields);
    };
    /// Gives `user` a team or one workspace. Typed while logged out it also logs that user in; with neither a team
    /// nor a workspace it is a pairing code. Each works once.
    struct Invitation {
        std::string code, user, team, workspace, invitedBy;
        void ListFields(Fields& fields);
    };
    /// A workspace that anyone may enter; those who are not logged in enter as `user`.
    struct PublicEntry {
        std::string workspace, user;
        Value tile;
        void ListFields(Fields& fields);
    };
    struct Location {
        Value info, variant;
        void ListFields(Fields& fields);
    };
    struct System {
        int minimumVersion = 0;
        std::vector<Value> status, legals;
        Value logging, network, geolocation;
        std::vector<std::string> dependencyDirectories;
        void ListFields(Fields& fields);
    };

    std::string passphrase, appToken;
    /// The key that apps show to the speech and translation services, and the region that they name.
    std::string speechKey, speechRegion;
    /// The user whose account the editor's product tools sign in with; none leaves their login form empty.
    std::string editorAccount;
    std::vector<User> users;
    std::vector<Team> teams;
    std::vector<Workspace> workspaces;
    Value defaults;
    std::map<std::string, Location> locations;
    std::map<std::string, Value> qualities;
    std::vector<Invitation> invitations;
    std::vector<PublicEntry> trials, cities;
    std::vector<Value> wormholes;
    System system;
    void ListFields(Fields& fields);

    /// When it was last changed, in seconds.
    int64_t modified = 0;

    /// Throws `ValueError`, with the place of the fault.
    static Site Parse(std::string_view json);

    // Null when there is none.
    const User* FindUser(std::string_view id) const;
    const Team* FindTeam(std::string_view id) const;
    const Workspace* FindWorkspace(std::string_view id) const;
    const Team* TeamOf(const Workspace& workspace) const;

    bool IsPublic(const Workspace& workspace) const;
    /// The workspace's whole configuration.
    Value ConfigOf(const Workspace& workspace) const;
    /// Whether a passphrase, app token or PIN of this site is also one of the other's.
    bool SharesSecretsWith(const Site& other) const;
};

/// A site file that is read again whenever it has changed.
class SiteFile {
public:
    /// Refuses a site by throwing `ValueError`.
    using Check = std::function<void(const Site&)>;

    /// Throws when the file is missing or faulty.
    explicit SiteFile(Path path, Check check = {});

    /// A faulty change is logged, and the site stays as it was.
    std::shared_ptr<const Site> Current();

private:
    using Version = std::pair<std::filesystem::file_time_type, uintmax_t>;

    Version _versionOnDisk() const;
    void _read();

    Path _path;
    Check _check;
    Version _version;
    std::shared_ptr<const Site> _site;
};

/// `base` with the entries of `changes` put over it. Either may be null.
Value Overlaid(Value base, const Value& changes);

/// When a file was last written, in seconds; 0 when there is none.
int64_t ModifiedSeconds(const Path& file);

}  // namespace atrium::server

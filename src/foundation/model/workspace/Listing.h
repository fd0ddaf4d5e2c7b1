#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/user/UserRole.h"
#include "foundation/model/workspace/Workspace.h"

// The answer to "which teams, workspaces and invitations do I have?"
namespace atrium::model {

struct TeamImages {
    std::optional<FileItem> logo, poster;
    void ListFields(Fields& fields);
};

struct Team {
    /// A place for one workspace.
    struct Slot {
        std::string uuid, name, license;
        std::optional<Workspace> workspace;
        void ListFields(Fields& fields);
    };

    std::string uuid, license, name, description, company, logo, color;
    int numMembers = 0;
    bool isUserMember = false;
    std::optional<UserEntry> userEntry;
    std::vector<Slot> slots;
    TeamImages images;
    void ListFields(Fields& fields);
};
/// A team as the listing gives it, with its slots and their workspaces.
using TeamSlotsWithWorkspaceList = Team;

struct Whitelist {
    std::string uuid, name, description, role;
    std::optional<UserEntry> userEntry;
    void ListFields(Fields& fields);
};

struct Invitation {
    struct Config {
        bool isTemplate = false;
        std::string title, description, location;
        void ListFields(Fields& fields);
    };
    struct WorkspaceData {
        std::string uuid, name;
        Config config;
        void ListFields(Fields& fields);
    };
    struct TeamData {
        std::string uuid, name, description, company;
        void ListFields(Fields& fields);
    };

    /// Issued and expires, in seconds.
    int iat = 0, exp = 0;
    std::string inviteCode, nickname, workspace, team, invitedByUser;
    bool inviteToTeam = false;
    std::string user, userNickname;
    std::optional<WorkspaceData> workspaceData;
    std::optional<TeamData> teamData;
    void ListFields(Fields& fields);
};

/// The label of each plan.
struct SlotLicences {
    std::string try_;
    std::string fre, pro, biz, npo, edu, cus, par, agt;
    std::string int_;
    void ListFields(Fields& fields);
};

/// Look-up tables.
struct Luts {
    UserRoles userRoles;
    SlotLicences slotLicences;
    void ListFields(Fields& fields);
};

struct ApiAutostartWorkspaceObject {
    std::optional<Workspace> workspace;
    std::string user;
    int iat = 0;
    bool whitelisted = false;
    void ListFields(Fields& fields);
};

struct ApiWorkspaceDataResponseData {
    std::vector<TeamSlotsWithWorkspaceList> teamSlotsWithWorkspaceList;
    std::vector<Team> teams;
    std::optional<Whitelist> whitelist;
    std::optional<std::vector<TeamSlotsWithWorkspaceList>> whitelistedTeamSlotsWithWorkspaceList;
    std::vector<Invitation> invitations;
    std::optional<ApiAutostartWorkspaceObject> autostartWorkspace;
    std::optional<Luts> luts;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

#include "foundation/model/workspace/Listing.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void TeamImages::ListFields(Fields& fields) {
    ATRIUM_FIELDS(logo, poster);
}

void Team::Slot::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, name, license, workspace);
}

void Team::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, license, name, description, company, logo, color, numMembers, isUserMember, userEntry, slots,
                  images);
}

void Whitelist::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, name, description, role, userEntry);
}

void Invitation::Config::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isTemplate, title, description, location);
}

void Invitation::WorkspaceData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, name, config);
}

void Invitation::TeamData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, name, description, company);
}

void Invitation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(iat, exp, inviteCode, nickname, workspace, team, invitedByUser, inviteToTeam, user, userNickname,
                  workspaceData, teamData);
}

void SlotLicences::ListFields(Fields& fields) {
    fields("try", try_);
    ATRIUM_FIELDS(fre, pro, biz, npo, edu, cus, par, agt);
    fields("int", int_);
}

void Luts::ListFields(Fields& fields) {
    ATRIUM_FIELDS(userRoles, slotLicences);
}

void ApiAutostartWorkspaceObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(workspace, user, iat, whitelisted);
}

void ApiWorkspaceDataResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(teamSlotsWithWorkspaceList, teams, whitelist, whitelistedTeamSlotsWithWorkspaceList, invitations,
                  autostartWorkspace, luts);
}

}  // namespace atrium::model

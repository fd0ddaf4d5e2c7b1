#include "foundation/model/workspace/WorkspaceResponseObject.h"

#include "foundation/model/user/UserObject.h"
#include "platform/base/Fields.h"

namespace atrium::model {

Workspace WorkspaceResponseObject::GetWorkspaceObject(const UserObject* loggedIn) const {
    if (!config || !images.tile || !images.poster) throw ValueError("The workspace lacks its config, tile or poster");

    Workspace entry{.uuid = id, .short_id = short_id};
    entry.images.tile = FileItem{.path = images.tile->path, .lastModified = images.tile->lastModified};
    entry.images.poster = FileItem{.path = images.poster->path, .lastModified = images.poster->lastModified};
    entry.userEntry = user       ? UserEntry{user->userId, user->nickname, user->role}
                      : loggedIn ? UserEntry{.nickname = loggedIn->name, .role = loggedIn->role.name}
                                 : UserEntry{.role = "guest"};
    entry.config = config->ToListing(quality ? quality->clientLimit : 0);
    return entry;
}

void BaseResponseObject::Error::ListFields(Fields& fields) {
    ATRIUM_FIELDS(statusCode, message);
}

void BaseResponseObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(errorMessage, errorDescription, error);
}

void UserInfo::ListFields(Fields& fields) {
    ATRIUM_FIELDS(userId, role, nickname, whitelisted, alienAccessAllowed, assigned);
}

void WorkspaceUpdateResponseObject::ListFields(Fields& fields) {
    BaseResponseObject::ListFields(fields);
    ATRIUM_FIELDS(config, location, locationVariant, quality, demoContent);
}

void WorkspaceResponseObject::ListFields(Fields& fields) {
    WorkspaceUpdateResponseObject::ListFields(fields);
    ATRIUM_FIELDS(id, org_uuid, short_id, legals, toolDefinition, images, portals, user);
}

void WorkspaceAccessResponseObject::ListFields(Fields& fields) {
    BaseResponseObject::ListFields(fields);
    ATRIUM_FIELDS(success, message, info);
}

void LegalResponseObject::ListFields(Fields& fields) {
    BaseResponseObject::ListFields(fields);
    ATRIUM_FIELDS(legals);
}

}  // namespace atrium::model

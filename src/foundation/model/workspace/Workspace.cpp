#include "foundation/model/workspace/Workspace.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void FileItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(path, url, lastModified);
}

void WorkspaceImages::ListFields(Fields& fields) {
    ATRIUM_FIELDS(tile, poster);
}

void UserEntry::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, nickname, role);
}

void Workspace::Config::ListFields(Fields& fields) {
    ATRIUM_FIELDS(templateTeam, templateCreator, isPublicTemplate, isPublishedTemplate, isTemplate, title, description,
                  location, quality, browser, speechToTextLocale, startDate, endDate, startTime, endTime, days,
                  waitForHost, publicAccess, restrictToMaxUsers, numMaxUsers, ageRestriction, requireMinimumVersion,
                  _updated, lastModified);
}

void Workspace::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, name, short_id, isTemplate, description, numMembers, userEntry, config, teamUuid, images);
}

}  // namespace atrium::model

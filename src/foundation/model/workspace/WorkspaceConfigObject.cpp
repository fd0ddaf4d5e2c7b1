#include "foundation/model/workspace/WorkspaceConfigObject.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void WorkspaceConfigObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, org_uuid, title, description, location, quality, iconSets, primitives, archive, toolBoxes,
                  garbageBins, ladders, games, chairs, browser, webBrowser, weatherStation, musicStation,
                  musicStationMinimumVolume, woolKnot, browserStartUrl, workspacePoster, gameStreamAccess, toolEditMode,
                  hideEmptyToolSpawner, speechToTextLocale, muteMicrophoneOnStart, startDate, endDate, startTime,
                  endTime, days, waitForHost, publicAccess, sessionTimeout, sessionTimeoutAfterMinutes, disconnectUsers,
                  disconnectAfterMinutes, restrictToMaxUsers, numMaxUsers, ageRestriction, saveState, keepHistory,
                  numHistories, requireMinimumVersion, debug, debugAudio, debugUi, demoContent, joinSolo, _updated,
                  _created);
}

Workspace::Config WorkspaceConfigObject::ToListing(int clientLimit) const {
    return {
        .title = title,
        .description = description,
        .speechToTextLocale = speechToTextLocale,
        .startDate = startDate,
        .endDate = endDate,
        .startTime = startTime,
        .endTime = endTime,
        .days = days,
        .publicAccess = publicAccess,
        .numMaxUsers = restrictToMaxUsers ? numMaxUsers : clientLimit,
        .ageRestriction = ageRestriction,
        .lastModified = _updated,
    };
}

void DemoContentObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(weatherStation, taskDesks, musicStation, spread3D, woolKnot, conferenceBrowser, gameA, gameB, gameC,
                  gameD, platoes, flowgraph, dashboard, archive, socialSphere, persona);
}

}  // namespace atrium::model

#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/workspace/Workspace.h"

namespace atrium::model {

/// A workspace's settings as the back end sends them. `SessionConfig` is derived from it.
struct WorkspaceConfigObject {
    std::string id, org_uuid, title, description, location, quality;

    // What stands in the room.
    bool iconSets = false, primitives = false, archive = true, toolBoxes = false, garbageBins = false;
    bool ladders = false, games = false, chairs = false, browser = true, webBrowser = true;
    bool weatherStation = false, musicStation = false;
    float musicStationMinimumVolume = 0.08f;
    bool woolKnot = false;
    std::string browserStartUrl;
    bool workspacePoster = false, gameStreamAccess = false, toolEditMode = false, hideEmptyToolSpawner = true;
    std::string speechToTextLocale;
    bool muteMicrophoneOnStart = false;

    // When it is open, and to whom.
    std::string startDate, endDate, startTime, endTime;
    std::vector<std::string> days;
    bool waitForHost = false, publicAccess = false, sessionTimeout = false;
    int sessionTimeoutAfterMinutes = 0;
    bool disconnectUsers = false;
    int disconnectAfterMinutes = 0;
    bool restrictToMaxUsers = false;
    int numMaxUsers = 0;
    std::string ageRestriction;

    bool saveState = false, keepHistory = false;
    int numHistories = 0;
    bool requireMinimumVersion = false, debug = false, debugAudio = false, debugUi = false;
    bool demoContent = false, joinSolo = false;
    int _updated = 0, _created = 0;
    void ListFields(Fields& fields);

    /// The summary that a listing shows. Without a limit of its own, a workspace lets in `clientLimit`, its quality's.
    Workspace::Config ToListing(int clientLimit) const;
};

/// Which of the showpieces a demo workspace has.
struct DemoContentObject {
    bool weatherStation = false, taskDesks = false, musicStation = false, spread3D = false, woolKnot = false;
    bool conferenceBrowser = false, gameA = false, gameB = false, gameC = false, gameD = false;
    bool platoes = false, flowgraph = false, dashboard = false, archive = false, socialSphere = false, persona = false;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

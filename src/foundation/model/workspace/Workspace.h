#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"

namespace atrium::model {

/// A stored picture; `lastModified` keys its cached copy.
struct FileItem {
    std::string path, url;
    int lastModified = 0;
    void ListFields(Fields& fields);
};

struct WorkspaceImages {
    std::optional<FileItem> tile, poster;
    void ListFields(Fields& fields);
};

/// A user's membership in a team or workspace.
struct UserEntry {
    std::string uuid, nickname, role;
    void ListFields(Fields& fields);
};

/// A workspace as the listing shows it.
struct Workspace {
    /// A summary of its settings.
    struct Config {
        std::string templateTeam, templateCreator;
        bool isPublicTemplate = false, isPublishedTemplate = false, isTemplate = false;
        std::string title, description, location, quality;
        bool browser = false;
        std::string speechToTextLocale, startDate, endDate, startTime, endTime;
        std::vector<std::string> days;
        bool waitForHost = false, publicAccess = false, restrictToMaxUsers = false;
        int numMaxUsers = 0;
        std::string ageRestriction;
        bool requireMinimumVersion = false;
        int _updated = 0, lastModified = 0;
        void ListFields(Fields& fields);

        int LastModified() const { return lastModified != 0 ? lastModified : _updated; }
    };

    std::string uuid, name, short_id;
    bool isTemplate = false;
    std::string description;
    int numMembers = 0;
    std::optional<UserEntry> userEntry;
    Config config;
    std::string teamUuid;
    WorkspaceImages images;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

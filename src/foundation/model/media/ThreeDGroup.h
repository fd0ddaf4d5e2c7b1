/*
 * Describes a book with its cover images and the stored files it contains. Its `items` are held by
 * value as file records, which become media nodes only when `ToMediaNode` is called on them.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/ZarnPictureInformationData.h"

namespace atrium::model {

/// A book of the 3D catalogue.
struct ThreeDGroup {
    /// Flags.
    enum class SourceEnum {
        // With -1 every bit is set, so a bitwise test against any other non-zero flag succeeds. As
        // the enum is scoped, such a test needs casts to int.
        All = -1,
        None = 0,
        GlobalResources = 2,
        SampleContent = 4,
        Team = 16,
        Template = 32,
        Workspace = 64
    };
    struct Images {
        std::string coverFront, coverFrontFullPath, coverFrontSmall, coverFrontSmallFullPath;
        std::string coverBack, coverBackFullPath, coverBackSmall, coverBackSmallFullPath;
        void ListFields(Fields& fields);
    };

    std::string uid, type;
    int created = 0;
    std::string createdByUser, title, description, version;
    bool active = false;
    std::string source;
    // Read as a field of its own and not derived from `items`, so the two can differ.
    int numItems = 0, lastModified = 0;
    Images images;
    std::vector<ZarnPictureInformationDataObject> items;
    void ListFields(Fields& fields);

    /// `source` in any case; `None` when it names none.
    SourceEnum GetSource() const;
};

}  // namespace atrium::model

/*
 * Lists the fields of a catalogue book and turns its `source` text into an enum value on request.
 * The text itself stays in the record, so a name the table doesn't know is not lost.
 */
#include "foundation/model/media/ThreeDGroup.h"

#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {

ThreeDGroup::SourceEnum ThreeDGroup::GetSource() const {
    using enum SourceEnum;
    // A name missing here makes `GetSource` return `None`, so a new `SourceEnum` value needs a row
    // too.
    constexpr std::pair<std::string_view, SourceEnum> kNames[] = {
        {"GlobalResources", GlobalResources},
        {"SampleContent", SampleContent},
        {"Team", Team},
        {"Template", Template},
        {"Workspace", Workspace},
        {"All", All},
    };
    // The whole name must match, apart from case: "globalresources" gives `GlobalResources`, while
    // "Global" gives `None`, as does an empty `source`.
    for (const auto& [name, value] : kNames) {
        if (EqualsIgnoringCase(source, name)) return value;
    }
    return None;
}

void ThreeDGroup::Images::ListFields(Fields& fields) {
    ATRIUM_FIELDS(coverFront, coverFrontFullPath, coverFrontSmall, coverFrontSmallFullPath, coverBack,
                  coverBackFullPath, coverBackSmall, coverBackSmallFullPath);
}

void ThreeDGroup::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, type, created, createdByUser, title, description, version, active, source, numItems,
                  lastModified, images, items);
}

}  // namespace atrium::model

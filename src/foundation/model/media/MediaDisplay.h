#pragma once

#include "platform/base/EnumNames.h"

namespace atrium::model {

struct MediaContainer;

/// How media that a trigger or a list hands over is shared: with the whole room, a group, or only here.
enum class SyncOption { SyncAll = 0, SyncGroup = 1, SyncIndividual = 2 };
ATRIUM_ENUM_NAMES(SyncOption, SyncAll, SyncGroup, SyncIndividual)

/// Anything that can show a media container: a screen, a sticky note's display. Media lists hand media over
/// through it.
class IMediaDisplay {
public:
    virtual ~IMediaDisplay() = default;

    /// Shows the container's first media. `setAsGlobal` makes it the room's media, beyond any zone.
    virtual void SetMediaToDisplay(const MediaContainer& container, SyncOption option, bool playInstant,
                                   bool setAsGlobal) = 0;
    virtual void RemoveMediaContainer() = 0;
    virtual void ShowMedia() = 0;
    virtual void HideMedia() = 0;
    virtual bool IsMediaVisible() const = 0;
};

}  // namespace atrium::model

#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "tools/display/config/DisplayMediaSetter.h"

namespace atrium::display {

/// The face of a screen, on which its control puts the current media.
class IMediaDisplay {
public:
    virtual ~IMediaDisplay() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
};

/// What plays a screen's media. It sits on the screen's node, beside the face.
class IDisplayControl {
public:
    virtual ~IDisplayControl() = default;

    /// `Single` repeats the current item.
    virtual void SetLoopMode(model::LoopModeEnum mode) = 0;
    virtual model::LoopModeEnum LoopMode() const = 0;
    /// Stops the screen for everyone who shares it: a synchronised screen with play controls asks the master client,
    /// any other stops here.
    virtual void SetOrRequestStopViaNetwork() = 0;
};

}  // namespace atrium::display

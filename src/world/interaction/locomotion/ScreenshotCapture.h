#pragma once

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// A developer's camera: saves what the user sees as a picture, named by the time of day.
class ScreenshotCapture : public scene::Component {
public:
    enum class OversampleEnum { Normal = 1, Medium, High, SuperHigh };

    std::string namePrefix = "Screenshot_";
    /// Times the screen's resolution.
    OversampleEnum overSample = OversampleEnum::Normal;

    /// The folder is the setting "screenshotFolder", else "Screenshots" in the data folder. False when no camera
    /// draws or the picture cannot be written.
    bool TakeScreenshot(bool createCam);
    /// An empty node where the camera is, to find the view again.
    scene::Node& SaveCameraView();
    /// Where the last picture went.
    std::string lastPath;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(namePrefix, overSample); }
};

ATRIUM_ENUM_NAMES(ScreenshotCapture::OversampleEnum, Normal, Medium, High, SuperHigh)

}  // namespace atrium::interaction

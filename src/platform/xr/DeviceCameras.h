#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"

namespace atrium::xr {

/// A camera that is open for as long as this is held.
class ICameraFeed {
public:
    virtual ~ICameraFeed() = default;
    virtual bool IsPlaying() const = 0;
    virtual bool DidUpdateThisFrame() const = 0;
    /// The latest picture, at the size that the device chose.
    virtual std::shared_ptr<graphics::Texture> Picture() const = 0;
};

/// The port to the headset's outward cameras. A device without any provides none.
class IDeviceCameras {
public:
    virtual ~IDeviceCameras() = default;
    virtual std::vector<std::string> Names() const = 0;
    virtual std::shared_ptr<ICameraFeed> Open(const std::string& name, int width, int height, int framesPerSecond) = 0;
};

/// The simulated headset's cameras, which all show one picture.
class SimulatedCameras final : public IDeviceCameras {
public:
    explicit SimulatedCameras(graphics::Image image)
        : picture(std::make_shared<graphics::Texture>(std::move(image), false)) {}

    std::vector<std::string> Names() const override { return names; }
    std::shared_ptr<ICameraFeed> Open(const std::string& name, int width, int height, int framesPerSecond) override;

    std::vector<std::string> names{"Left", "Right"};
    std::shared_ptr<graphics::Texture> picture;
    /// How long a camera takes to start.
    float startSeconds = 0;
};

}  // namespace atrium::xr

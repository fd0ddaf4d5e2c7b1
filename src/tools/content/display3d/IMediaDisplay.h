#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Geometry.h"

namespace atrium::model {
struct MediaNode;
struct MediaContainer;
}  // namespace atrium::model

namespace atrium::content {

/// A display that a cover-flow list sends its items to: the 3D display, or the avatar store's try-on. It reports the
/// id that it shows, so that the list can mark that item.
class IMediaDisplay {
public:
    /// Not used by the displays of this module.
    using OnPlaced = std::function<void(Vec3)>;

    virtual ~IMediaDisplay() = default;

    /// With the id now shown; empty when nothing is.
    Event<const std::string&> OnMediaLoaded;
    Event<const std::string&> OnError;
    Event<float> OnProgress;

    virtual IMediaDisplay& ShowMediaNode(const model::MediaNode& node, OnPlaced onPlaced = {}) = 0;
    virtual IMediaDisplay& ShowMediaContainer(const model::MediaContainer& container, OnPlaced onPlaced = {}) = 0;
    virtual void UpdateTexture() = 0;
    virtual IMediaDisplay& Remove(const model::MediaNode& node) = 0;
    /// The tool instance id that a list keeps to find the display again.
    virtual int GetId() const = 0;
};

}  // namespace atrium::content

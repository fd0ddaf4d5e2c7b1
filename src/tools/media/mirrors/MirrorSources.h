#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/base/Ref.h"

namespace atrium::browser {
class WebSurface;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::media {

/// A browser panel, as mirrors see it: it stands on a networked object, and shows its page on a surface.
class IWebViewPanel {
public:
    virtual ~IWebViewPanel() = default;
    /// Empty until the panel has made it.
    virtual Ref<browser::WebSurface> MainSurface() const = 0;
};

/// The frames that a panel's stream brings, above the panel's surface.
class IWebviewStreamFrames {
public:
    virtual ~IWebviewStreamFrames() = default;
    Event<const std::shared_ptr<graphics::Texture>&> OnStreamReceived;
};

}  // namespace atrium::media

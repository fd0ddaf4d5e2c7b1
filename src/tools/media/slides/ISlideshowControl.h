#pragma once

#include <memory>
#include <vector>

#include "platform/base/Action.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::media {

/// What the owner of a slide control may hear of it, by setting these.
struct SlideshowCallbacks {
    /// With the slide's index.
    Action<int> OnSlideActivated;
    Action<> OnTransitionFinished;
    Action<> OnTransitionStarted;
    /// From 0 to 1.
    Action<float> OnTransitionProgress;
    /// From 1 to 0 as the content hides, and from 0 to 1 as it shows again.
    Action<float> OnContentFadeProgress;
    Action<> OnContentHide;
    Action<> OnContentShow;
};

/// Slides that a tool steps through, such as a billboard's. It finds the control among its children.
class ISlideshowControl {
public:
    virtual ~ISlideshowControl() = default;

    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void SetScreen(int index) = 0;
    /// The control owns them from now on.
    virtual void SetSlideShowTextures(std::vector<std::shared_ptr<graphics::Texture>> textures) = 0;
    virtual SlideshowCallbacks& Callbacks() = 0;
};

}  // namespace atrium::media

#pragma once

#include <string>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

namespace atrium::browser {
class IWebPage;
}
namespace atrium::scene {
class Node;
}

namespace atrium::media {

/// The browser panel, as the slideshow mode on its object drives it; the panel fills it in. Its buttons and its
/// main surface take pointer presses through a `canvas::PointerTrigger` each.
class ISlideshowPanel {
public:
    virtual ~ISlideshowPanel() = default;

    /// The start page.
    virtual std::string DefaultUrl() const = 0;
    /// None while it has none.
    virtual Ref<scene::Node> SlideshowButton() const = 0;
    virtual Ref<scene::Node> HomeButton() const = 0;
    virtual void TintSlideshowButton(Color color) = 0;
    /// The main browser surface; none before it is built.
    virtual Ref<scene::Node> MainWebViewPrefab() const = 0;
    /// The surface's page; null before it exists.
    virtual browser::IWebPage* MainWebView() const = 0;
    /// The screen it serves, or none.
    virtual Ref<scene::Node> TargetDisplay() const = 0;
};

}  // namespace atrium::media

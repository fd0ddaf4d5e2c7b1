#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

class WebDisplay;

/// A screen's slideshow, beside its web face: the screen's slideshow button loads it, and presses it away again.
/// Enabling the loader loads the slideshow; disabling it stops it.
class TempSlideShowLoader : public scene::Component {
public:
    /// The workspace's slideshow page, as the last `LoadSlideShow` found it.
    std::string slideShowPageUrl;
    /// With the page to show, or the poster once it stops, for the screen's control.
    Event<const std::shared_ptr<model::MediaNode>&> OnShowMedia;

    /// Marks the web face as showing the slideshow, and hands its page to the screen.
    void LoadSlideShow();
    /// Hands the screen its poster, and switches the loader off.
    void StopSlideShow();
    /// The screen's slideshow button: stops a slideshow that the face shows, else loads one.
    void ToggleSlideShow();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _showPoster();
    /// The web face beside it, if any.
    WebDisplay* _webDisplay() const;

    bool _isStopping = false;
};

}  // namespace atrium::media
